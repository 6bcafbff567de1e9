/*
 * Checks the financial summary at two levels: FinancialSummary::fill, whose rows are read back
 * from TMPRIEFIN, and the window that runs it from its boxes and prints the result. The plain
 * fixture puts years and movements in the database, calls fill and compares the table in insertion
 * order. A new fill replaces what the table held, and a refused one leaves it empty. The window
 * fixture builds on the plain one, fixing the clock before the window opens and giving the
 * supercondominium's year one movement.
 */
#include "register/financialsummary.h"
#include "register/frmRIEFIN.h"
#include "registerestate.h"

#include "platform/clock.h"
#include "platform/report.h"
#include "support/refusalasked.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using FinancialSummary::Typed;

class FinancialSummaryTest : public RegisterTest {
protected:
    // A supercondominium goes in with an empty condominium code, a condominium with both codes.
    // The default band, "0" to "0", drops only a sum of exactly 0, so tests that aren't about the
    // band see every other row.
    std::optional<Refusal> fill(bool super, const QString &date = "31/05/2026", const QString &low = "0",
                                const QString &high = "0")
    {
        return FinancialSummary::fill(db(), {super, super ? "" : "001", "01", date, low, high});
    }
    // Read by rowid, so the expected lists also pin the order of insertion: the years of group 'A'
    // first, then the accounts of group 'B'.
    QStringList summary() { return rows("SELECT GRUPPO, DESCRB, DESCR1, IMPORTO, PERIODO FROM TMPRIEFIN ORDER BY rowid"); }
};

TEST_F(FinancialSummaryTest, YearsDebitLessCreditAccountsCreditLessDebitUpToTheDate)
{
    movement(1, "0001", "2026-05-01", "101", "D", 100);
    movement(2, "0001", "2026-05-31", "110", "A", 30);   // on the date: counted
    movement(3, "0001", "2026-06-01", "101", "D", 1000); // the day after: not
    movement(4, "0001", "2026-05-10", "099", "D", 5);    // a type without its row: in its year only
    movement(5, "0002", "2026-06-01", "101", "D", 7);    // a year with nothing up to the date: no row
    movement(6, "0003", "2026-05-02", "101", "A", 40);   // the supercondominium's own year

    EXPECT_EQ(fill(false), std::nullopt);
    // The year is 100 + 5 - 30 = 75. The accounts take the opposite sign: CASSA 0 - 100 = -100,
    // BANCA 30 - 0 = 30. The 5 on type 099 reaches no account, so group 'B' adds up to -70 and not
    // -75.
    EXPECT_EQ(summary(), (QStringList{"A|ROSSI|2026|75|AL 31/05/2026", "B|ROSSI|CASSA|-100|AL 31/05/2026",
                                      "B|ROSSI|BANCA|30|AL 31/05/2026"}));

    // The supercondominium takes its own years, as its register and its movement prints do: a year that
    // carries a condominium's code is the condominium's.
    EXPECT_EQ(fill(true), std::nullopt);
    EXPECT_EQ(summary(), (QStringList{"A|GRANDE|GRANDE 2026|-40|AL 31/05/2026", "B|GRANDE|CASSA|40|AL 31/05/2026"}));
}

TEST_F(FinancialSummaryTest, TheBandDeletesBothEndsIncluded)
{
    // One year per amount, on a type without its row, so that group 'B' stays empty.
    const double amounts[] = {-100.01, -100, -0.01, 0.01, 50, 50.01};
    int n = 0;
    for (const double amount : amounts) {
        const QString year = QStringLiteral("01%1").arg(++n, 2, 10, QLatin1Char('0'));
        estate().year(year, "001", "01", QString::number(amount), "2026-01-01");
        // A year is debit less credit, so a negative sum is made by a credit of its absolute
        // value: -100.01 is an 'A' of 100.01.
        movement(n, year, "2026-01-10", "099", amount < 0 ? "A" : "D", std::abs(amount));
    }
    // A sum that should be 0 is 0.
    estate().year("0199", "001", "01", "ZERO", "2026-01-01");
    // In doubles 0.10 + 0.20 - 0.30 leaves about 5.6e-17. Unrounded, that would escape the band
    // "0" to "0" and add a seventh row to the first case; "0199" is in none of the lists.
    movement(11, "0199", "2026-01-10", "099", "D", 0.10);
    movement(12, "0199", "2026-01-10", "099", "D", 0.20);
    movement(13, "0199", "2026-01-10", "099", "A", 0.30);

    // The kept amounts are those strictly outside the band: with -100 to 50, both -100 and 50 go
    // while -100.01 and 50.01 stay. The dot groups thousands and the comma marks decimals, so
    // "-1.500,50" is -1500.50 and takes all the negative sums.
    const struct {
        const char *low, *high;
        QStringList kept;
    } cases[] = {
        {"0", "0", {"-100.01", "-100", "-0.01", "0.01", "50", "50.01"}},
        {"-100", "50", {"-100.01", "50.01"}},
        {"-1.500,50", "0,00", {"0.01", "50", "50.01"}},
        {"-0,01", "0,01", {"-100.01", "-100", "50", "50.01"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fill(false, "31/12/2026", c.low, c.high), std::nullopt);
        EXPECT_EQ(rows("SELECT IMPORTO FROM TMPRIEFIN ORDER BY rowid"), c.kept) << c.low << " " << c.high;
    }
}

TEST_F(FinancialSummaryTest, ChecksInOrderLeaveTheTableEmpty)
{
    movement(1, "0001", "2026-05-01", "101", "D", 100);
    struct Case {
        Typed typed;
        QString message;
        int field;
    };
    // Several cases hold later mistakes behind the first one, so the message proves the order:
    // choice, date, low end, high end. With "0,01" and "x" the low end's sign is refused before
    // the high end is read. The field is 0 for the choice, 1 for the date, 2 and 3 for the two
    // ends.
    const Case cases[] = {
        {{false, "", "", "__/__/____", "x", "x"}, "Selezionare Condominio o Supercondominio!", 0},
        {{false, "001", "01", "__/__/____", "x", "x"}, "Selezionare la data!", 1},
        {{false, "001", "01", "31/13/2026", "0", "0"}, "Data non corretta !", 1},
        {{false, "001", "01", "31/05/2026", "-", "0"}, "Numero non corretto!", 2},
        {{false, "001", "01", "31/05/2026", "1,2,3", "0"}, "Numero non corretto!", 2},
        {{false, "001", "01", "31/05/2026", "0,01", "x"}, "Inserire importo minimo minore o uguale a 0!", 2},
        {{false, "001", "01", "31/05/2026", "0", "1-2"}, "Numero non corretto!", 3},
        {{false, "001", "01", "31/05/2026", "0", "-0,01"}, "Inserire importo massimo maggiore o uguale a 0!", 3},
    };
    for (const Case &c : cases) {
        // A good fill first puts rows in the table; otherwise the count of 0 below would hold even
        // if the refused fill had left old rows behind.
        ASSERT_EQ(fill(false), std::nullopt);
        const auto refusal = FinancialSummary::fill(db(), c.typed);
        EXPECT_EQ(messageOf(refusal), c.message);
        // Without a refusal the message comparison has already failed; the guard keeps the empty
        // optional from being dereferenced.
        if (refusal) {
            EXPECT_EQ(refusal->field, c.field) << c.message.toStdString();
        }
        EXPECT_EQ(value("SELECT COUNT(*) FROM TMPRIEFIN").toInt(), 0) << c.message.toStdString();
    }
}

class SummaryWindowTest : public FinancialSummaryTest {
protected:
    // The clock comes before the window, whose date box opens on 31/05/2026, the day set here.
    void SetUp() override
    {
        FinancialSummaryTest::SetUp();
        platform::setClock(QDateTime(QDate(2026, 5, 31), QTime(12, 0)));
        movement(1, "0003", "2026-05-01", "101", "D", 100);
        window = std::make_unique<frmRIEFIN>(db());
    }
    void TearDown() override
    {
        // The window was built on db(), so it goes before the base fixture is taken down.
        window.reset();
        platform::setClock(QDateTime());
        FinancialSummaryTest::TearDown();
    }
    QLineEdit *field(const QString &name) { return window->findChild<QLineEdit *>(name); }

    std::unique_ptr<frmRIEFIN> window;
};

TEST_F(SummaryWindowTest, TheBandBoxesTakeAmountsAndThePrintPreviews)
{
    EXPECT_EQ(field("MaskEdFields(1)")->displayText(), "31/05/2026");
    EXPECT_EQ(field("txtFields(0)")->text(), "0,00");
    QLineEdit *high = field("txtFields(1)");
    high->clear();
    focusIn(high);
    // The letter is dropped with the one beep counted below, and the dot typed becomes the decimal
    // comma: "1a2.5" gives 12,5. Leaving the box then fills it to two decimals.
    QTest::keyClicks(high, "1a2.5");
    EXPECT_EQ(high->text(), "12,5");
    EXPECT_EQ(boxes.beeps(), 1);
    focusOut(high);
    EXPECT_EQ(high->text(), "12,50");
    typeInto(high, "1.234,5");
    EXPECT_EQ(high->text(), "1.234,50");
    // Two commas make no number: the box complains on leaving and keeps the text as typed, so it
    // can be corrected.
    typeInto(high, "1,2,");
    EXPECT_EQ(boxes.texts(), QStringList{"Numero non corretto!"});
    EXPECT_EQ(high->text(), "1,2,");

    // With the low end read as 0 the band is 0 to 50. The year's 100 and the account's -100 both
    // lie outside it, so both rows are printed.
    high->setText("50");
    field("txtFields(0)")->clear();
    platform::ReportCapture capture;
    boxes.clear();
    choose(window.get(), "Combokey(1)", 0);
    EXPECT_TRUE(window->findChild<QRadioButton *>("Option2")->isChecked());
    click(window.get(), "Cmd_vis");
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(field("txtFields(0)")->text(), "0,00");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stRieFin.RPT"));
    EXPECT_EQ(capture.shown()[0].title, "Stampa riepilogo finanziario");
    QStringList printed;
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        printed << line.texts()[0].trimmed() + "|" + line.texts()[1].trimmed();
    EXPECT_EQ(printed, (QStringList{"GRANDE 2026|100,00", "CASSA|-100,00"}));
    EXPECT_EQ(rows("SELECT GRUPPO, IMPORTO FROM TMPRIEFIN ORDER BY rowid"), (QStringList{"A|100", "B|-100"}));

    // The reset forgets the choice: nothing unseen is printed.
    click(window.get(), "Cmd_annulla");
    EXPECT_TRUE(window->findChild<QRadioButton *>("Option1")->isChecked());
    click(window.get(), "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare Condominio o Supercondominio!"});
    EXPECT_EQ(capture.shown().size(), 1u);
    // The reset drops the choice but not the band.
    EXPECT_EQ(field("txtFields(1)")->text(), "50");
}

// A band amount refused comes back selected, "A&nteprima" asked by its key from inside the box or by a click:
// -5 typed after "Inserire importo minimo minore o uguale a 0!" is -5, not 0,01-5.
TEST_F(SummaryWindowTest, ARefusedBandAmountComesBackSelectedForTheNextOneTyped)
{
    platform::ReportCapture capture;
    focusOnceShown(window.get());
    choose(window.get(), "Combokey(1)", 0);
    const struct {
        const char *box;
        const char *value;
        const char *message;
        const char *next;
    } cases[] = {
        {"txtFields(0)", "0,01", "Inserire importo minimo minore o uguale a 0!", "-5"},
        {"txtFields(1)", "-1", "Inserire importo massimo maggiore o uguale a 0!", "5"},
    };
    // Each box is refused twice, once with the print asked by key and once by click, since focus
    // moves differently in the two.
    for (const auto &c : cases)
        for (const Asked asked : {Asked::ByKey, Asked::ByClick}) {
            SCOPED_TRACE(testing::Message() << c.box << ' ' << askedName(asked));
            boxes.clear();
            QLineEdit *box = field(QString::fromLatin1(c.box));
            ASSERT_TRUE(refusedThenTyped(boxes, box, QString::fromLatin1(c.value), window->findChild<QPushButton *>("Cmd_vis"),
                                         asked, QString::fromLatin1(c.message), QString::fromLatin1(c.next)))
                << boxes.texts().join('|').toStdString();
            EXPECT_EQ(box->text(), QString::fromLatin1(c.next));
            // Back to a valid amount, so that the next round can be refused only for the box it
            // tests.
            box->setText("0,00");
        }
    EXPECT_TRUE(capture.shown().empty());
}

}  // namespace
