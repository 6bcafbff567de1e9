/*
 * Declares the call that makes the transfer windows known by name.
 */
#pragma once

void registerTransferWindows();
