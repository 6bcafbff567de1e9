/*
 * Declares the call that makes the register windows known by name.
 */
#pragma once

void registerRegisterBookWindows();
