#include "platform/database.h"
#include "platform/names.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Upper and lower case, an apostrophe, accents at the start and at the end, a name that differs only in
// its case: the order a list, a listing and a merged listing all give.
const QStringList kShuffled{"ZETA UGO", "nicolò bruno", "de Santis Anna", "Èrcole Rosa", "D'AMICO LUCA",
                            "NICOLO BRUNO", "ercole rita", "Ercole Rita", "Nicolo Bruno"};
const QStringList kOrdered{"D'AMICO LUCA", "de Santis Anna", "Ercole Rita", "ercole rita", "Èrcole Rosa",
                           "NICOLO BRUNO", "Nicolo Bruno", "nicolò bruno", "ZETA UGO"};

}  // namespace

TEST(NameOrder, CaseAsideAccentsAfterTheLettersTheTextLast)
{
    QStringList names = kShuffled;
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return platform::compareNames(a, b) < 0; });
    EXPECT_EQ(names, kOrdered);
    EXPECT_EQ(platform::compareNames("Rossi", "Rossi"), 0);
}

TEST(NameOrder, SqlOrdersByTheSameRule)
{
    TestDb t(false);
    t.db().exec(QStringLiteral("CREATE TABLE P (name TEXT COLLATE NOCASE)"));
    for (const QString &n : kShuffled)
        t.db().exec(QStringLiteral("INSERT INTO P (name) VALUES (?)"), {n});
    QStringList names;
    for (const QVariantList &r : t.db().rows(QStringLiteral("SELECT name FROM P ORDER BY name COLLATE NAMES")))
        names << r.value(0).toString();
    EXPECT_EQ(names, kOrdered);
}
