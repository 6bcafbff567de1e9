/*
 * Builds the ST schedule in two stages. gatherStSchedule collects the year's payments in the work
 * table TMP770, removes those that do not belong, replaces the payment date with the date of the
 * withholding's own movement and returns summed lines. fillStSchedule then spreads the lines over
 * rows of TMP770ST, twelve to a row. The column order of slotColumns and the order in which values
 * are bound must stay the same.
 */
#include "stschedule.h"

#include "amounttext.h"

#include "schema/schema.h"

namespace tax_returns {

namespace {

constexpr int kSlots = 12;

// The first line of the invoice with that causal prefix, as the movements were entered.
QString firstLineOf(const QString &prefix, const QString &field)
{
    // The subquery refers to the outer TMP770 row, so it works only inside a statement on that
    // table. The prefix must be four characters long, blank included. It gives Null when the
    // invoice has no such line.
    return QStringLiteral("(SELECT M.%1 FROM ANMOVIME M WHERE M.AMO_PUNT = TMP770.AMO_PUNT"
                          " AND substr(M.AMO_CAUSALE, 1, 4) = '%2' COLLATE NOCASE ORDER BY M.rowid LIMIT 1)")
        .arg(field, prefix);
}

QString slotColumns()
{
    // Order of the insert: the tax code, then month, year, amount and code for slots 01 to 12, and
    // only then the twelve dates.
    QStringList columns{QStringLiteral("CODFISC")};
    for (int n = 1; n <= kSlots; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        columns << QStringLiteral("MESE") + nn << QStringLiteral("ANNO") + nn << QStringLiteral("SAMO_RITE") + nn
                << QStringLiteral("TBC_CODNUM") + nn;
    }
    for (int n = 1; n <= kSlots; ++n)
        columns << QStringLiteral("DATA%1").arg(n, 2, 10, QLatin1Char('0'));
    return columns.join(QStringLiteral(", "));
}

}  // namespace

std::vector<StScheduleLine> gatherStSchedule(platform::Database &db, const ReturnKey &key)
{
    const PaidInvoices rule(key);
    // One row for each payment line that counts: month, year and date are the payment's, the
    // withholding is the invoice's, and AMO_PUNT holds the invoice's code for the lookups below.
    schema::makeWorkTable(
        db, QStringLiteral("TMP770"),
        QStringLiteral("SELECT ANMOVIME_1.AMO_PUNT AS AMO_PUNT, %1 AS CODFISC,"
                       " CAST(strftime('%m', ANMOVIME_1.AMO_DTMOV) AS INTEGER) AS MESE,"
                       " CAST(strftime('%Y', ANMOVIME_1.AMO_DTMOV) AS INTEGER) AS ANNO,"
                       " ANMOVIME_1.AMO_DTMOV AS AMO_DTMOV, ANMOVIME.AMO_RITE AS AMO_RITE,"
                       " ANMOVIME.AMO_IMPORTO AS AMO_IMPORTO, ANMOVIME.AMO_INTERESSI AS AMO_INTERESSI,"
                       " TBCAUSALI.TBC_CODNUM AS TBC_CODNUM")
                .arg(rule.agentField(QStringLiteral("CODFISC")))
            + rule.fromWhere() + QStringLiteral(" ORDER BY MESE, ANNO, ANMOVIME_1.AMO_DTMOV, TBC_CODNUM"),
        rule.params());

    {
        platform::Transaction tx(db);
        // Invoices still unpaid, and withholdings not yet paid over, are not in the schedule.
        db.exec(QStringLiteral("DELETE FROM TMP770 WHERE %1 = '003'")
                    .arg(firstLineOf(QStringLiteral("PAG "), QStringLiteral("AMO_TIPMOV"))));
        db.exec(QStringLiteral("DELETE FROM TMP770 WHERE %1 = '002'")
                    .arg(firstLineOf(QStringLiteral("RIT "), QStringLiteral("AMO_TIPMOV"))));
        // The month stays the payment's; the date becomes the day the withholding was paid over.
        db.exec(QStringLiteral("UPDATE TMP770 SET AMO_DTMOV = %1")
                    .arg(firstLineOf(QStringLiteral("RIT "), QStringLiteral("AMO_DTMOV"))));
        tx.commit();
    }

    std::vector<StScheduleLine> lines;
    // Grouping comes after the dates are replaced, so withholdings of 100 and 50 with the same
    // payment month, the same date paid over and the same tax code become one line of 150.
    auto q = db.query(QStringLiteral(
        "SELECT CODFISC, MESE, ANNO, AMO_DTMOV, SUM(AMO_RITE) AS SommaDiAMO_RITE, TBC_CODNUM FROM TMP770"
        " GROUP BY CODFISC, MESE, ANNO, AMO_DTMOV, TBC_CODNUM ORDER BY MESE, AMO_DTMOV, TBC_CODNUM"));
    while (q.next()) {
        StScheduleLine line;
        line.codfisc = q.text(0);
        line.month = static_cast<int>(q.integer(1));
        line.year = static_cast<int>(q.integer(2));
        // A missing date stays invalid here and is printed as an empty text.
        line.paidOver = QDate::fromString(q.text(3).left(10), Qt::ISODate);
        line.withheld = q.real(4);
        line.taxCode = q.text(5);
        lines.push_back(line);
    }
    return lines;
}

int fillStSchedule(platform::Database &db, const std::vector<StScheduleLine> &lines, bool truncated)
{
    // One tax code and five values for each of 12 slots make 61 placeholders.
    const QString insert = QStringLiteral("INSERT INTO TMP770ST (%1) VALUES (%2)")
                               .arg(slotColumns(), QStringList(1 + kSlots * 5, QStringLiteral("?")).join(
                                                       QStringLiteral(", ")));
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMP770ST"));
    int rows = 0;
    int slot = 0;
    QString codfisc;
    QStringList slotValues;  // four values a slot
    QStringList dates;
    const auto flush = [&] {
        // Nothing is pending, so no row is written; an empty list leaves the table empty.
        if (slot == 0)
            return;
        // The insert needs all 61 values, so free slots are padded with empty texts. Fourteen
        // printed lines give one full row and one with two lines and ten padded slots.
        for (; slot < kSlots; ++slot) {
            slotValues << QStringLiteral("") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
            dates << QStringLiteral("");
        }
        platform::Params values{codfisc};
        // The dates are collected apart because their columns follow all the slots' other values.
        for (const QString &v : slotValues + dates)
            values << v;
        db.exec(insert, values);
        ++rows;
        slot = 0;
        slotValues.clear();
        dates.clear();
    };
    for (const StScheduleLine &line : lines) {
        // Only a line that would print as 0 is left out: 0,60 is printed when the cents are.
        if (printsAsZero(line.withheld, truncated))
            continue;
        // A full row is written only when a further line arrives, so exactly twelve lines give one
        // row, written by the last flush.
        if (slot == kSlots)
            flush();
        // The row takes the tax code of the last line placed in it; the lines gathered for one key
        // share the same agent.
        codfisc = line.codfisc.isNull() ? QStringLiteral("") : line.codfisc;
        slotValues << QString::number(line.month) << QString::number(line.year) << amountText(line.withheld, truncated)
              << (line.taxCode.isNull() ? QStringLiteral("") : line.taxCode);
        dates << (line.paidOver.isValid() ? line.paidOver.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral(""));
        ++slot;
    }
    // Writes the last row, full or partial, and must come before the commit.
    flush();
    tx.commit();
    return rows;
}

}  // namespace tax_returns
