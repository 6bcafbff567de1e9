/*
 * Declares the call that makes the register windows known to the form factory.
 */
#pragma once

void registerRegisterWindows();
