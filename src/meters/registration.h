/*
 * Declares the one call that registers the meter windows by name.
 */
#pragma once

void registerMeterWindows();
