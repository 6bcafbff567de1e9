/*
 * Declares the one call that registers the seven summary windows.
 */
#pragma once

void registerSummaryWindows();
