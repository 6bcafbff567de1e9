/*
 * Declares the one call that registers the movement windows by name.
 */
#pragma once

void registerMovementWindows();
