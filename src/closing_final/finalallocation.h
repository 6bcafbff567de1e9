#pragma once

#include "finalscope.h"
#include "paidperiod.h"

#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The allocation table of a final-accounts run: one row per allocated account, then the summary rows,
// each with its euro and lire amounts and every unit's value and shares, numbers and aligned texts.
namespace FinalAllocation {

struct Row {
    QString descr;
    QChar kind = QLatin1Char('N');  // 'S' by a millesimal table, 'N' by personal expenses or a summary
    QString decimals = QStringLiteral("0");  // the table's ATB_DECIM as text
    QString measure;
    double divisor = 0.0;
    QString divisorText;
    double amount = 0.0;
    double amountLire = 0.0;
    QString amountText;
    QString amountLireText;
    std::vector<double> values;  // per unit (table rows only)
    std::vector<QString> valueTexts;
    std::vector<double> shares;  // per unit
    std::vector<double> sharesLire;
    std::vector<QString> shareTexts;
    std::vector<QString> shareLireTexts;
};

struct Table {
    std::vector<Row> rows;
    int accountRows = 0;  // the rows before the summary rows
    const Row &last() const { return rows.back(); }
};

// What an account gives to share: its balance in the year's chart (the final accounts), or what was paid
// on it in a period (the deduction run), which leaves out an account without a movement of the period
// and charges the units only the personal expenses of the period's movements.
struct Basis {
    std::optional<PaidInPeriod::Period> paid;  // none: the balances
};

// Shares every account of the year among the units. Reads only; a table without rows is the caller's to
// judge. An information (a table's stored total differs from the sum of its values) goes to `inform` and
// the allocation goes on.
std::optional<Refusal> allocate(platform::Database &db, const FinalScope::Choice &choice,
                                const std::vector<FinalScope::Unit> &units, const Basis &basis, Table &table,
                                const std::function<void(const QString &)> &inform);

}  // namespace FinalAllocation
