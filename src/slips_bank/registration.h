/*
 * Declares the function that registers the bank slip window.
 */
#pragma once

void registerBankSlipWindows();
