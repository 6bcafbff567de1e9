/*
 * Declares the one call that registers the payment windows.
 */
#pragma once

void registerPaymentWindows();
