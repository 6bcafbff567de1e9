/*
 * Writes one condominium through rowwriter::write, first as a new row and then over it, and reads
 * the columns back with plain SQL so that Null and '' can be told apart. load() is checked on the
 * row the second write left, so the order of the two writes matters. The declared width and the
 * conversion of dates are asked of the writer directly, without any row.
 */
#include "schema/rowwriter.h"
#include "support/testdb.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

QVariant stored(platform::Database &db, const QString &sql, const QString &code)
{
    // The variant is returned as the database gives it: turned into text here, a Null and a ''
    // would look the same to the caller.
    return db.scalar(sql, {code});
}

}  // namespace

// An empty text takes the column's declared default ('' for a code declared so, Null otherwise), a
// long text is cut to the declared width on a whole character, and rewriting keeps the same rules.
TEST(RowWriter, WritesDeclaredDefaultsAndWidths)
{
    TestDb t;
    const QStringList fields{QStringLiteral("ACO_CODSUP"), QStringLiteral("ACO_DESCRB"), QStringLiteral("ACO_CITTA")};
    // ACO_CODSUP and ACO_CITTA both get an empty QString, so the different results below can come
    // only from the columns' declarations.
    QVariantMap record{{QStringLiteral("ACO_CODSUP"), QString()},
                       {QStringLiteral("ACO_DESCRB"), QStringLiteral("Condominio dei Tigli e dei Pini")},
                       {QStringLiteral("ACO_CITTA"), QString()}};
    rowwriter::write(t.db(), QStringLiteral("ANCONDO"), QStringLiteral("ACO_CODCON"), QStringLiteral("001"), fields,
                     record, true);
    const QString descr = QStringLiteral("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODCON = ?");
    const QVariant codsup = stored(t.db(), QStringLiteral("SELECT ACO_CODSUP FROM ANCONDO WHERE ACO_CODCON = ?"),
                                   QStringLiteral("001"));
    // toString() of a Null is empty too, so this check is the one that proves a '' was stored.
    EXPECT_FALSE(codsup.isNull());
    EXPECT_EQ(codsup.toString(), QString());
    EXPECT_TRUE(stored(t.db(), QStringLiteral("SELECT ACO_CITTA FROM ANCONDO WHERE ACO_CODCON = ?"),
                       QStringLiteral("001")).isNull());
    // The width is 20: "Condominio dei Tigli" is exactly 20 characters, and " e dei Pini" is
    // dropped.
    EXPECT_EQ(stored(t.db(), descr, QStringLiteral("001")).toString(), QStringLiteral("Condominio dei Tigli"));

    // 19 letters and an emoji: the emoji's second half would pass the width, so it goes whole.
    record[QStringLiteral("ACO_DESCRB")] = QStringLiteral("Condominio Aurora 1") + QString::fromUtf8("\xF0\x9F\x8C\xB3");
    record[QStringLiteral("ACO_CODSUP")] = QStringLiteral("07");
    rowwriter::write(t.db(), QStringLiteral("ANCONDO"), QStringLiteral("ACO_CODCON"), QStringLiteral("001"), fields,
                     record, false);
    EXPECT_EQ(stored(t.db(), descr, QStringLiteral("001")).toString(), QStringLiteral("Condominio Aurora 1"));
    const QVariantMap back = rowwriter::load(t.db(), QStringLiteral("ANCONDO"), QStringLiteral("ACO_CODCON"),
                                             QStringLiteral("001"), fields);
    EXPECT_EQ(back.value(QStringLiteral("ACO_CODSUP")).toString(), QStringLiteral("07"));
    // The city is Null in the row, yet a caller that reads it as text gets an empty string.
    EXPECT_EQ(back.value(QStringLiteral("ACO_CITTA")).toString(), QString());
    EXPECT_EQ(rowwriter::width(QStringLiteral("ANCONDO"), QStringLiteral("ACO_DESCRB")), 20);
}

TEST(RowWriter, WritesDatesAsIsoTextAndInvalidDatesAsNull)
{
    EXPECT_EQ(rowwriter::columnValue(QStringLiteral("ANPERS"), QStringLiteral("APE_NATOIL"), QDate(1970, 3, 9)),
              QVariant(QStringLiteral("1970-03-09")));
    // A default QDate is invalid; it must become Null and not an empty text in a date column.
    EXPECT_TRUE(rowwriter::columnValue(QStringLiteral("ANPERS"), QStringLiteral("APE_NATOIL"), QDate()).isNull());
}
