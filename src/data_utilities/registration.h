/*
 * Declares the call that registers the data utility windows by name.
 */
#pragma once

void registerDataUtilityWindows();
