/*
 * Declares the one call that registers the late-interest windows.
 */
#pragma once

void registerInterestWindows();
