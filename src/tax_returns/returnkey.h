/*
 * Reduces a window's agent to the fields that select invoices, without the truncation choice.
 */
#pragma once

#include "tax_returns/paidinvoices.h"

#include "forms/returnwindow.h"

namespace tax_returns {

inline ReturnKey keyOf(const ReturnAgent &agent) { return {agent.super, agent.code, agent.year}; }

}  // namespace tax_returns
