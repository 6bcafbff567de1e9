/*
 * Declares the call that registers the movement print windows.
 */
#pragma once

void registerMovementPrintWindows();
