/*
 * Declares the single call that registers the tax-return windows.
 */
#pragma once

void registerTaxReturnWindows();
