/*
 * Undoes the carrying over of balances from one year to the next and checks what is left in the
 * movements, chart totals, payment requests and year flag. The setup builds two year pairs of the
 * same shape, one for a condominium and one for the supercondominium, and brings the chart totals
 * into line with the movements. Each test then calls the undo with a scope and compares database
 * rows as text. Because the pairs differ only in their codes, each serves as a control for the
 * other: untouched by the other's undo, and equal in result after its own.
 */
#include "closing_final/rebuild.h"
#include "closing_final/reopening.h"

#include "support/apptest.h"
#include "support/ledger.h"

#include <QRegularExpression>

namespace {

// A condominium year 2026 ("0001") whose balances were generated from 2025 ("0000"), and the same for the
// supercondominium (2026 "0003" from 2025 "0004").
class ReopeningTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0000", "001", "01", "2025", "2025-01-01", "2025-12-31")
            .year("0003", "", "01", "S2026", "2026-01-01", "2026-12-31")
            .year("0004", "", "01", "S2025", "2025-01-01", "2025-12-31");
        // The year points to the one it was generated from and is flagged as generated; the undo
        // must set the flag back to 0.
        db().exec("UPDATE ANGEST SET AGE_RCODGES = '0000', AGE_XREC = 1 WHERE AGE_CODGES = '0001'");
        db().exec("UPDATE ANGEST SET AGE_RCODGES = '0004', AGE_XREC = 1 WHERE AGE_CODGES = '0003'");
        for (const auto &[year, linked] : {std::pair<QString, QString>{"0001", "0000"}, {"0003", "0004"}}) {
            generated(year, linked);
            // The totals are rebuilt once all movements are in, so that a row off its movements
            // after the undo can only come from the undo.
            RicalcolaTotaliConsuntivo(db(), linked);
            RicalcolaTotaliConsuntivo(db(), year);
        }
    }

    void generated(const QString &year, const QString &linked)
    {
        // The 000 rows of the new year hold the generated balances. The rows 001 and 10 are the
        // year's own and must survive, as must the rows 997 and 998 of the linked year.
        estate()
            .finalRow(linked, "ZZ", "", "VERSAMENTI", "A")
            .finalRow(linked, "ZZ", "998", "CONGUAGLIO", "A")
            .finalRow(linked, "ZZ", "997", "CHIUSURA", "A")
            .finalRow(year, "ZZ", "", "VERSAMENTI", "A")
            .finalRow(year, "ZZ", "000", "SALDI PAGATI", "A")
            .finalRow(year, "ZZ", "001", "rata 001", "A")
            .finalRow(year, "ZY", "", "RIPORTI", "D")
            .finalRow(year, "ZY", "000", "SALDI", "D")
            .finalRow(year, "10", "", "SPESE", "D")
            .finalRow(year, "10", "001", "PULIZIA", "D");
        move(linked, "ZZ", "998", "A", 60, "Versamento");  // the owners' payment stays
        // Booked on the same row as the payment above, with the same amount but on the other side,
        // so the undo cannot simply empty the row.
        move(linked, "ZZ", "998", "D", 60, "Saldi pagati riportati a gestione successiva");
        // The 100 closed here reappear in the new year as 40 still owed and 60 already paid.
        move(linked, "ZZ", "997", "D", 100, "Saldi riportati a gestione successiva");
        move(year, "ZY", "000", "D", 40, "Saldi da gestione precedente");
        move(year, "ZZ", "000", "A", 60, "Saldi pagati da gestione precedente");
        move(year, "ZZ", "001", "A", 30, "Versamento");
        move(year, "10", "001", "D", 70, "Pulizia");
        const bool super = year == "0003";
        // Of 100 requested 60 were paid, so the request was cut to 60 and the missing 40 are asked
        // again in the new year, under causal 000020.
        request(linked, "000010", "0001", 60, 100);  // cut by the generation to what was paid
        request(linked, "000010", "0002", 25);
        request(year, "000020", "0001", 40);
        request(year, "000021", "0002", 5, 8);  // a request of the year itself: not the generation's cut
        estate().row("ANPAGAM", {{"APA_CODGES", linked}, {"APA_CODCAU", "000010"}, {"APA_CODINT", "0001"},
                                 {"APA_IMPORTO", 60}, {"APA_CODCON", super ? "" : "001"}});
    }

    void move(const QString &year, const QString &conto, const QString &sotto, const QString &daav, double amount,
              const QString &text)
    {
        // The supercondominium's rows have an empty condominium code. Both pairs share AMO_CODSUP
        // "01", so that code alone does not tell them apart.
        const bool super = year == "0003" || year == "0004";
        estate().movement(year, conto, sotto,
                          {{"AMO_DAAV", daav}, {"AMO_IMPORTO", amount}, {"AMO_CAUSALE", text},
                           {"AMO_CODCON", super ? "" : "001"}, {"AMO_CODSUP", "01"}});
    }

    // Without an original amount the column stays null, which means the request was never cut.
    void request(const QString &year, const QString &cau, const QString &unit, double amount, const QVariant &orig = {})
    {
        const bool super = year == "0003" || year == "0004";
        estate().row("ANRICH", {{"ARI_CODGES", year}, {"ARI_CODCAU", cau}, {"ARI_CODINT", unit}, {"ARI_IMPORTO", amount},
                                {"ARI_IMPORIG", orig}, {"ARI_CODCON", super ? "" : "001"}, {"ARI_CODSUP", "01"}});
    }

    // What the undo leaves of a year pair, to compare the two variants.
    QStringList state(const QString &year, const QString &linked)
    {
        // Payments are not part of this snapshot; the test of the full undo counts them
        // separately.
        QStringList out = rows("SELECT AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO FROM ANMOVIME "
                               "WHERE AMO_CODGES IN (?, ?) ORDER BY AMO_CODGES, AMO_CONTO, AMO_SOTTO",
                               {year, linked});
        out << rows("SELECT ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO FROM ANCONS "
                    "WHERE ACN_CODGES IN (?, ?) ORDER BY ACN_CODGES, ACN_CONTO, ACN_SOTTO",
                    {year, linked});
        // Null is written out as a word, so that a request never cut differs from one with an
        // original amount of 0.
        out << rows("SELECT ARI_CODGES, ARI_CODCAU, ARI_CODINT, ARI_IMPORTO, IFNULL(ARI_IMPORIG, 'null') FROM ANRICH "
                    "WHERE ARI_CODGES IN (?, ?) ORDER BY ARI_CODGES, ARI_CODCAU, ARI_CODINT",
                    {year, linked});
        out << rows("SELECT AGE_CODGES, AGE_XREC FROM ANGEST WHERE AGE_CODGES IN (?, ?) ORDER BY AGE_CODGES",
                    {year, linked});
        return out;
    }

    // In order: supercondominium or not, condominium code, supercondominium code, the generated
    // year and the year it came from.
    Reopening::Scope condominium() { return {false, "001", "01", "0001", "0000"}; }
    Reopening::Scope supercondominium() { return {true, "", "01", "0003", "0004"}; }
};

}  // namespace

TEST_F(ReopeningTest, TheGenerationIsUndoneWithTheTotalsOnTheirMovements)
{
    const QStringList super = state("0003", "0004");
    Reopening::AnnullaGenerazioneSaldi(db(), condominium());

    // Of the seven movements of the pair, the four made by the generation are gone and the three
    // real ones remain.
    EXPECT_EQ(rows("SELECT AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO FROM ANMOVIME "
                   "WHERE AMO_CODGES IN ('0000', '0001') ORDER BY AMO_CODGES, AMO_CONTO, AMO_SOTTO"),
              (QStringList{"0000|ZZ|998|A|60", "0001|10|001|D|70", "0001|ZZ|001|A|30"}));
    for (const char *year : {"0000", "0001"})
        EXPECT_TRUE(rowsOffTheirMovements(db(), year).isEmpty()) << year;
    // The row had 60 on both sides and a balance of 0; without the carry-over only the payment is
    // left.
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "998"), "0|60|60");
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "997"), "0|0|0");
    // The account row follows its sub-accounts: the debit side loses 60 + 100, the credit side
    // keeps the 60 paid.
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", ""), "0|60|60");
    EXPECT_EQ(chartTotals(db(), "0001", "ZY", "000"), "0|0|0");
    EXPECT_EQ(chartTotals(db(), "0001", "ZY", ""), "0|0|0");
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", "000"), "");  // the row is gone
    // The credit side was 60 carried over plus 30 paid in the year, and only the 30 stay.
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", ""), "0|30|30");
    // The cut request gets its amount back; the others, and every payment, stay.
    EXPECT_EQ(rows("SELECT ARI_CODGES, ARI_CODCAU, ARI_CODINT, ARI_IMPORTO, IFNULL(ARI_IMPORIG, 'null') FROM ANRICH "
                   "WHERE ARI_CODCON = '001' ORDER BY ARI_CODGES, ARI_CODCAU, ARI_CODINT"),
              (QStringList{"0000|000010|0001|100|null", "0000|000010|0002|25|null", "0001|000020|0001|40|null",
                           "0001|000021|0002|5|8"}));
    // One payment for each pair.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPAGAM"), 2);
    EXPECT_EQ(value("SELECT AGE_XREC FROM ANGEST WHERE AGE_CODGES = '0001'").toInt(), 0);
    // The supercondominium's years are untouched.
    EXPECT_EQ(state("0003", "0004"), super);

    // Its own undo does the same to it.
    Reopening::AnnullaGenerazioneSaldi(db(), supercondominium());
    QStringList expected = state("0001", "0000");
    // Anchored at the start of the line, because units also have codes such as 0001, which must
    // not be changed.
    expected.replaceInStrings(QRegularExpression("^0001\\|"), "0003|")
        .replaceInStrings(QRegularExpression("^0000\\|"), "0004|")
        .sort();
    // The linked year sorts before its successor in one pair (0000, 0001) and after it in the
    // other (0004, 0003), so both lists are sorted again before comparing.
    QStringList got = state("0003", "0004");
    got.sort();
    EXPECT_EQ(got.join("\n").toStdString(), expected.join("\n").toStdString());
    for (const char *year : {"0003", "0004"})
        EXPECT_TRUE(rowsOffTheirMovements(db(), year).isEmpty()) << year;
}

TEST_F(ReopeningTest, WithoutALinkedYearOnlyTheYearItselfIsTouched)
{
    // Whole rows, so that a change in any column of the linked year would show.
    const QStringList linked = rows("SELECT * FROM ANMOVIME WHERE AMO_CODGES = '0000'")
                               + rows("SELECT * FROM ANCONS WHERE ACN_CODGES = '0000'")
                               + rows("SELECT * FROM ANRICH WHERE ARI_CODGES = '0000'");
    Reopening::Scope scope = condominium();
    // The year's record still names 0000 as its source, so this also shows that the undo goes by
    // the scope it is given, not by the stored link.
    scope.linkedYear = "";
    Reopening::AnnullaGenerazioneSaldi(db(), scope);
    EXPECT_EQ(rows("SELECT * FROM ANMOVIME WHERE AMO_CODGES = '0000'") + rows("SELECT * FROM ANCONS WHERE ACN_CODGES = '0000'")
                  + rows("SELECT * FROM ANRICH WHERE ARI_CODGES = '0000'"),
              linked);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODGES = '0001' AND AMO_CONTO IN ('ZY', 'ZZ') "
                    "AND AMO_SOTTO = '000'"),
              0);
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
}

// A movement whose chart row is missing cannot be taken back: nothing is undone.
TEST_F(ReopeningTest, AFailureLeavesEverythingAsItWas)
{
    db().exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0001' AND ACN_CONTO = 'ZY' AND ACN_SOTTO = '000'");
    // Taken after the chart row is deleted, so the gap belongs to the state that must come back.
    const QStringList before = state("0001", "0000");
    EXPECT_THROW(Reopening::AnnullaGenerazioneSaldi(db(), condominium()), platform::DbError);
    // Whatever the undo had changed before the failure must be taken back too, in both years.
    EXPECT_EQ(state("0001", "0000"), before);
}
