/*
 * Declares the call that registers the budget closing window by name.
 */
#pragma once

void registerBudgetClosingWindows();
