/*
 * Declares the call that makes the final closing windows known to the form factory.
 */
#pragma once

void registerFinalClosingWindows();
