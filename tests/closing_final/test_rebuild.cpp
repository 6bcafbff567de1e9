#include "support/apptest.h"
#include "support/ledger.h"

#include "closing_final/rebuild.h"
#include "movements/movements.h"
#include "movements/posting.h"

namespace {

class RebuildTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
    }

    void move(const QString &conto, const QString &sotto, const QString &daav, double amount, const QString &year = "0001")
    {
        estate().movement(year, conto, sotto, {{"AMO_DAAV", daav}, {"AMO_IMPORTO", amount}});
    }

    QString totals(const QString &conto, const QString &sotto, const QString &year = "0001")
    {
        return chartTotals(db(), year, conto, sotto);
    }
};

}  // namespace

// The rebuild adds as the posting does: after amounts below the cent (two of 10,004; a water charge's pair
// with six decimals) it writes back the very totals the postings left, and they equal the movements in
// whole cents before and after.
TEST_F(RebuildTest, PostedTotalsComeBackUnchangedAtEveryPrecision)
{
    estate()
        .finalRow("0001", "10", "", "SPESE", "D")
        .finalRow("0001", "10", "001", "PULIZIA", "D")
        .finalRow("0001", "10", "002", "ACQUA", "D")
        .finalRow("0001", "20", "", "RIMBORSI", "A")
        .finalRow("0001", "20", "001", "AFFITTO", "A");
    const struct {
        const char *conto, *sotto, *daav;
        double amount;
    } posted[] = {
        {"10", "001", "D", 10.004},     {"10", "001", "D", 10.004},     {"10", "002", "D", 637.123457},
        {"10", "002", "A", 637.123457}, {"10", "002", "D", 12.654321},  {"10", "002", "D", 0.1},
        {"10", "002", "D", 0.2},        {"20", "001", "A", 1234.56},    {"20", "001", "D", 0.005},
    };
    int number = 0;
    for (const auto &p : posted)
        Movements::record(db(), {{"AMO_CODMOV", Movements::storedNumber(QString::number(++number))},
                                 {"AMO_CODGES", "0001"},
                                 {"AMO_CONTO", p.conto},
                                 {"AMO_SOTTO", p.sotto},
                                 {"AMO_IMPORTO", p.amount},
                                 {"AMO_DAAV", p.daav}});
    const auto chart = [&] {
        QStringList out;
        for (const char *row : {"10/", "10/001", "10/002", "20/", "20/001"}) {
            const QStringList key = QString(row).split('/');
            out << QString(row) + ' ' + totals(key[0], key[1]);
        }
        return out;
    };
    const std::string posting = chart().join("; ").toStdString();
    EXPECT_EQ(posting, "10/ 670.085778|637.123457|32.962321; 10/001 20.008|0|20.008; "
                       "10/002 650.077778|637.123457|12.954321; 20/ 0.005|1234.56|1234.555; "
                       "20/001 0.005|1234.56|1234.555");
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());

    RicalcolaTotaliConsuntivo(db(), "0001");
    EXPECT_EQ(chart().join("; ").toStdString(), posting);
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
}

// Totals that drifted from the movements (or were never posted) come back to them, each row on its side.
TEST_F(RebuildTest, DriftedTotalsComeBackToTheMovements)
{
    estate()
        .finalRow("0001", "10", "", "SPESE", "A", {}, 999, 1)  // the account row's side rules its balance
        .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 5, 5)
        .finalRow("0001", "10", "002", "LUCE", "A", {}, 7, 0)
        .finalRow("0001", "10", "003", "VUOTO", "D", {}, 3, 3)  // no movement: 0, 0 and 0
        .finalRow("0001", "ZZ", "", "VERSAMENTI", "A", {}, 0, 0)
        .finalRow("0001", "ZZ", "001", "rata 001", "A", {}, 0, 0)
        .finalRow("0001", "20", "001", "ORFANO", "D", {}, 4, 4);  // no account row
    move("10", "001", "D", 100);
    move("10", "001", "A", 40);
    move("10", "002", "A", 12.5);
    move("10", "", "D", 1000);  // booked on the account row: counted nowhere
    move("ZZ", "001", "A", 50);
    move("20", "001", "D", 8);
    move("10", "001", "D", 77, "0002");  // another year
    RicalcolaTotaliConsuntivo(db(), "0001");

    EXPECT_EQ(totals("10", "001"), "100|40|60");
    EXPECT_EQ(totals("10", "002"), "0|12.5|12.5");
    EXPECT_EQ(totals("10", "003"), "0|0|0");
    EXPECT_EQ(totals("10", ""), "100|52.5|-47.5");
    EXPECT_EQ(totals("ZZ", ""), "0|50|50");
    EXPECT_EQ(totals("20", "001"), "8|0|8");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList{"10/"});  // the movement on the account row

    db().exec("DELETE FROM ANMOVIME WHERE AMO_SOTTO = ''");
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    // A posting after the rebuild keeps the rows on their movements.
    move("10", "002", "D", 2.5);
    Posting::post(db(), "0001", "10", "002", 2.5, Posting::Side::Debit);
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    EXPECT_EQ(totals("10", "002"), "2.5|12.5|10");
}

TEST_F(RebuildTest, AYearWithoutChartRowsWritesNothingAndOtherYearsStayAsTheyWere)
{
    estate()
        .year("0002", "001", "01", "2027", "2027-01-01", "2027-12-31")
        .finalRow("0002", "10", "", "SPESE", "D", {}, 9, 1)
        .finalRow("0002", "10", "001", "PULIZIA", "D", {}, 9, 1);
    move("10", "001", "D", 5);
    RicalcolaTotaliConsuntivo(db(), "0001");
    EXPECT_EQ(totals("10", "001", "0002"), "9|1|8");
    RicalcolaTotaliConsuntivo(db(), "0003");
    EXPECT_EQ(totals("10", "", "0002"), "9|1|8");
}
