#pragma once

#include "shell/funzioni.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The dates every window that writes a date is tried with, as a date box shows them when the save is
// pressed from inside the box (its check on leaving never ran): the same table for every save.
struct DateCase {
    enum Kind { Valid, Bad, Empty };
    QString typed;
    Kind kind;
    QDate date;  // what a valid one stores
};

inline const std::vector<DateCase> &dateCases()
{
    static const std::vector<DateCase> cases{
        {QStringLiteral("05/03/2026"), DateCase::Valid, QDate(2026, 3, 5)},
        {QStringLiteral("05/03/26__"), DateCase::Valid, QDate(2026, 3, 5)},  // a two-digit year
        {QStringLiteral("29/02/2024"), DateCase::Valid, QDate(2024, 2, 29)},
        {QStringLiteral("31/02/2023"), DateCase::Bad, {}},  // impossible
        {QStringLiteral("29/02/2023"), DateCase::Bad, {}},
        {QStringLiteral("32/01/2026"), DateCase::Bad, {}},
        {QStringLiteral("01/13/2026"), DateCase::Bad, {}},
        {QStringLiteral("00/00/0000"), DateCase::Bad, {}},
        {QStringLiteral("01/01/0999"), DateCase::Bad, {}},
        {QStringLiteral("1_/03/2026"), DateCase::Bad, {}},  // partial
        {QStringLiteral("12/__/2026"), DateCase::Bad, {}},
        {QStringLiteral("05/03/202_"), DateCase::Bad, {}},
        {QStringLiteral("__/__/____"), DateCase::Empty, {}},
    };
    return cases;
}

// The same table with the dates that are refused first, for a save that can be done only once: every
// refusal is tried while there is still something to write.
inline std::vector<DateCase> dateCasesRefusedFirst()
{
    std::vector<DateCase> cases;
    for (const bool refused : {true, false})
        for (const DateCase &c : dateCases())
            if ((c.kind != DateCase::Valid) == refused)
                cases.push_back(c);
    return cases;
}

// A check's answer to a date of the table typed into the box the checker numbers `field`: a date that is
// none refused with "Data non corretta !", no icon, naming the box; an empty one refused with the box's
// own message; a date let through. Whether the checker let it through.
inline bool expectDateAnswer(const DateCase &c, const std::optional<Refusal> &refusal, int field)
{
    const std::string what = c.typed.toStdString() + " in box " + std::to_string(field);
    if (c.kind == DateCase::Valid) {
        EXPECT_FALSE(refusal) << what << ": " << messageOf(refusal).toStdString();
        return !refusal;
    }
    EXPECT_TRUE(refusal) << what;
    if (!refusal)
        return true;
    if (c.kind == DateCase::Empty) {
        EXPECT_NE(refusal->message, kBadDate) << what;
        return false;
    }
    EXPECT_EQ(refusal->message, kBadDate) << what;
    EXPECT_EQ(refusal->icon, platform::Icon::None) << what;
    EXPECT_EQ(refusal->field, field) << what;
    return false;
}
