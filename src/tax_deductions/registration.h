/*
 * Declares the call that registers the tax deduction windows.
 */
#pragma once

void registerTaxDeductionWindows();
