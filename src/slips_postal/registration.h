/*
 * Declares the function that registers the postal slip windows.
 */
#pragma once

void registerPostalSlipWindows();
