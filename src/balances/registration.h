/*
 * Declares the call that registers the balance windows for opening by name.
 */
#pragma once

void registerBalanceWindows();
