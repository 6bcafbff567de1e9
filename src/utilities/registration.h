/*
 * Declares the single call that registers the utility windows.
 */
#pragma once

void registerUtilityWindows();
