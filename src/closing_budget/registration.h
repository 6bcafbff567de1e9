/*
 * Declares the one call that registers the budget closing windows.
 */
#pragma once

void registerBudgetClosingWindows();
