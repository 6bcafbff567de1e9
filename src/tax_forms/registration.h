/*
 * Declares the one call that registers the tax form windows.
 */
#pragma once

void registerTaxFormWindows();
