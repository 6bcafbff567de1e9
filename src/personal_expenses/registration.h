/*
 * Declares the call that makes the personal expense windows available.
 */
#pragma once

void registerPersonalExpenseWindows();
