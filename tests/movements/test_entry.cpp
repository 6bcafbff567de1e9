/*
 * Checks how an entry typed by the user is validated, turned into movements and posted to the
 * chart of accounts. A test takes a ready input, changes a few fields, passes it through checkAll
 * and then saves it, after which it reads back the rows, the counter in TBMOV and the chart
 * totals. A plain or supplier entry writes one movement, an invoice four linked ones. The last two
 * tests work as a pair: one starts two copies of the program that run the other against the same
 * database, to prove that simultaneous saves share no number and lose no posting.
 */
#include "support/apptest.h"
#include "support/datecases.h"
#include "support/ledger.h"

#include "entryinputs.h"
#include "movements/entry.h"

#include "platform/database.h"
#include "shell/funzioni.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <set>

using EntryInput = MovementEntry::Input;
using EntryKind = MovementEntry::Kind;

namespace {

// Sets up one account for debits, 10, one for credits, 20, and the transit account $ 00 on which
// an invoice's parts meet. Each has a row of its own and one for its sub-account, because a
// posting has to raise both.
class EntryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .supplier("00001", "IDRAULICA SRL")
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .finalRow("0001", "$", "", "Storni", "A")
            .finalRow("0001", "$", "00", "", "A")
            .finalRow("0001", "10", "", "SPESE GENERALI", "D")
            .finalRow("0001", "10", "001", "PULIZIE", "D")
            .finalRow("0001", "20", "", "ENTRATE", "A")
            .finalRow("0001", "20", "001", "RIMBORSI", "A");
    }

    // Returns a fresh copy at each call, so a test may spoil fields without touching the next
    // case.
    static EntryInput plain() { return plainEntry(); }
    static EntryInput invoice() { return invoiceEntry(); }

    // Compares the stored chart totals with the movements themselves and lists the rows that
    // disagree. It catches a posting that was lost or made twice, even on rows a test does not
    // name.
    void expectTotalsMatchMovements()
    {
        const QStringList wrong = rowsOffTheirMovements(db(), "0001");
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    }

    // Returns debit, credit and balance joined by bars. The balance is taken on the row's own
    // side, so a credit of 1000 on account 20 reads 0|1000|1000 and is not negative.
    QString totals(const QString &conto, const QString &sotto) { return chartTotals(db(), "0001", conto, sotto); }

    // Runs both stages of validation in order. Warnings arrive through the callback and stop
    // nothing; they are dropped if the caller passes no list. The second stage, checkConfirmed,
    // runs just when the first gives no refusal, so the result is the first refusal met, or empty
    // if the entry may be saved.
    std::optional<Refusal> checkAll(const EntryInput &in, QStringList *warnings = nullptr)
    {
        auto refusal = MovementEntry::check(db(), in, [&](const Refusal &r) {
            if (warnings)
                *warnings << r.message;
        });
        return refusal ? refusal : MovementEntry::checkConfirmed(in);
    }
};

TEST_F(EntryTest, OneMovementIsNumberedWrittenAndPosted)
{
    // The counter holds the last number given out, so the next movement is 42 and the counter must
    // follow it.
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 41");
    EntryInput in = plain();
    in.codfor.clear();
    ASSERT_FALSE(checkAll(in));
    const MovementEntry::Saved saved = MovementEntry::save(db(), in);
    EXPECT_EQ(saved.message, "Inserito movimento 42");
    // Absent values are not all stored alike: the supplier and the link are empty strings, the
    // note is one space, the invoice total is 0, and the invoice date and taxable amount are NULL.
    // IFNULL makes those two visible in the joined text.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODCON, AMO_CODSUP, AMO_CODGES, AMO_CODFOR, AMO_TIPMOV, AMO_DTMOV, "
                   "AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_NOTE, "
                   "IFNULL(AMO_DDFATT, 'none'), AMO_TOTFAT, AMO_PUNT, IFNULL(AMO_IMPONIB, 'none') FROM ANMOVIME"),
              QStringList{"     42|001||0001||100|2026-03-05|2026-03-05|10|001|PULIZIA SCALE|1234.5|D|Z| |none|0||none"});
    EXPECT_EQ(totals("10", "001"), "1234.5|0|1234.5");
    // The account's own row, with the empty sub-account, takes the same amount as its sub-account.
    EXPECT_EQ(totals("10", ""), "1234.5|0|1234.5");
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toInt(), 42);

    // A supplier's movement keeps its invoice date and total; a credit on a credit row.
    in.kind = EntryKind::Supplier;
    // The input of movement 42 is used again, so what is not set here carries over: sub-account
    // 001 stays and now means 20 001.
    in.codfor = "00001";
    in.account = "20";
    in.debit = false;
    in.credit = true;
    in.invoiceTotal = "1.500,00";
    in.amount = "1.000,00";
    ASSERT_FALSE(checkAll(in));
    EXPECT_EQ(MovementEntry::save(db(), in).message, "Inserito movimento 43");
    EXPECT_EQ(rows("SELECT AMO_CODFOR, AMO_DDFATT, AMO_TOTFAT, AMO_DAAV FROM ANMOVIME WHERE AMO_CODMOV = '     43'"),
              QStringList{"00001|2026-03-05|1500|A"});
    EXPECT_EQ(totals("20", ""), "0|1000|1000");
    expectTotalsMatchMovements();
}

TEST_F(EntryTest, ASupplierInvoiceIsFourLinkedMovementsThatCancelOnTheTransitAccount)
{
    // Starting from 99 makes the four numbers cross from two digits to three. They stay in numeric
    // order as text because they are padded with spaces.
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 99");
    EntryInput in = invoice();
    in.debit = false;  // the invoice movement is a debit all the same
    in.credit = true;
    ASSERT_FALSE(checkAll(in));
    const MovementEntry::Saved saved = MovementEntry::save(db(), in);
    EXPECT_EQ(saved.message, "Inseriti movimenti 100-101-102-103");
    EXPECT_EQ(saved.causale, "CONTRO PULIZIA SCALE");
    // The withholding of 200 and the payment of 800 take the first two numbers, the invoice the
    // third and its counterpart the fourth. The other three carry the invoice's number 102 in
    // AMO_PUNT, which is what ties them together. The net is kept on the invoice alone, and the
    // invoice and its counterpart have no value date.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_TIPMOV, AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO, AMO_CAUSALE, "
                   "AMO_DTMOV, IFNULL(AMO_DTVAL, '-'), AMO_CODFOR, AMO_RIP, AMO_PUNT, IFNULL(AMO_IMPONIB, '-'), "
                   "IFNULL(AMO_NETTO, '-'), AMO_TOTFAT FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{
                  "    100|002|$|00|D|200|RIT PULIZIA SCALE|2026-04-16|2026-04-16|00001|Z|    102|1000|-|0",
                  "    101|003|$|00|D|800|PAG PULIZIA SCALE|2026-03-05|2026-03-05|00001|Z|    102|1000|-|0",
                  "    102|001|10|001|D|1000|PULIZIA SCALE|2026-03-05|-|00001|Z||1000|800|0",
                  "    103|001|$|00|A|1000|CONTRO PULIZIA SCALE|2026-03-05|-||Z|    102|-|-|0"}));
    // The debits of 200 and 800 meet the counterpart's credit of 1000, so the transit account
    // closes at zero. The cost stays on 10 001.
    EXPECT_EQ(totals("$", "00"), "1000|1000|0");
    EXPECT_EQ(totals("$", ""), "1000|1000|0");
    EXPECT_EQ(totals("10", "001"), "1000|0|1000");
    EXPECT_EQ(rows("SELECT AMO_ALRITE, AMO_ALIVA, AMO_ALCASSA FROM ANMOVIME WHERE AMO_CODMOV = '    102'"),
              QStringList{"20|0|0"});
    expectTotalsMatchMovements();
}

TEST_F(EntryTest, InLireTheInvoiceIsTheSumOfItsRoundedParts)
{
    EntryInput in = invoice();
    in.euro = false;
    // The withholding movement is made of 100.001 + 1 + 1 lire and the payment of 900.001 + 1. At
    // 1936,27 to the euro a single lira is 0,0005 and rounds to nothing, so the two come to 51,65
    // and 464,81, which add up to 516,46.
    in.taxable = "1.000.000";
    in.withholding = "100.001";
    in.interest = "1";
    in.withholdingCharges = "1";
    in.net = "900.001";
    in.paymentCharges = "1";
    in.withholdingRate = "2,5";
    ASSERT_FALSE(checkAll(in));
    MovementEntry::save(db(), in);
    // Each part is converted and rounded on its own: 51.65 + 0.00 + 0.00 and 464.81 + 0.00; the whole
    // 1.000.005 lire converted at once would be 516.47.
    EXPECT_EQ(rows("SELECT AMO_IMPORTO FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"51.65", "464.81", "516.46", "516.46"}));
    EXPECT_EQ(totals("$", "00"), "516.46|516.46|0");
    // The rate is not rounded by the currency: 2,5 % rounds to the even 2 only as a whole number.
    EXPECT_EQ(value("SELECT AMO_ALRITE FROM ANMOVIME WHERE AMO_CONTO = '10'").toDouble(), 2.0);
    expectTotalsMatchMovements();
}

// Each case spoils one thing in an entry that would otherwise pass, and the first message must be
// the one for it.
TEST_F(EntryTest, ChecksRunInTheirOrder)
{
    // Marks the bank as verified up to 31 March. Entries dated 5 March then raise a warning, which
    // the table of refusals ignores and the end of the test looks at.
    db().exec("UPDATE ANTIPMOV SET ATI_DTVER = '2026-03-31' WHERE ATI_TIPMOV = '100'");
    struct Case {
        const char *what;
        // Applied to a fresh plain entry. The mask __/__/____ is an empty date box. Amounts are
        // judged after conversion and rounding: 9 lire are 0,0046 euro and count as zero, while 10
        // lire would be 0,0052 and give one cent.
        std::function<void(EntryInput &)> change;
        const char *message;
    } cases[] = {
        {"no owner", [](EntryInput &in) { in.codcon.clear(); }, "Selezionare Condominio o Supercondominio!"},
        {"no year", [](EntryInput &in) { in.codges.clear(); }, "Selezionare la Gestione!"},
        {"no date", [](EntryInput &in) { in.movementDate = "__/__/____"; }, "Inserire Data movimento!"},
        {"no bank", [](EntryInput &in) { in.bank.clear(); }, "Selezionare la Banca/Cassa!"},
        {"no account", [](EntryInput &in) { in.account.clear(); in.subAccount.clear(); }, "Selezionare il Codice conto!"},
        {"no causale", [](EntryInput &in) { in.causale.clear(); }, "Selezionare la Causale!"},
        {"no side", [](EntryInput &in) { in.debit = false; }, "Selezionare Dare o Avere!"},
        {"no value date", [](EntryInput &in) { in.valueDate = "__/__/____"; }, "Inserire Data valuta"},
        {"no invoice date", [](EntryInput &in) { in.kind = EntryKind::Supplier; in.invoiceDate = "__/__/____"; },
         "Inserire Data fattura"},
        {"no invoice total", [](EntryInput &in) { in.kind = EntryKind::Supplier; in.invoiceTotal = "0"; }, "Inserire Totale fattura"},
        {"no amount", [](EntryInput &in) { in.amount = ""; }, "Inserire importo movimento"},
        {"zero amount", [](EntryInput &in) { in.amount = "0,00"; }, "Inserire importo movimento"},
        // Zero once rounded to what is stored: a movement that moves nothing.
        {"zero to the cent", [](EntryInput &in) { in.amount = "0,001"; }, "Inserire importo movimento"},
        {"zero lire", [](EntryInput &in) { in.euro = false; in.amount = "9"; }, "Inserire importo movimento"},
        {"zero invoice total", [](EntryInput &in) { in.kind = EntryKind::Supplier; in.invoiceTotal = "0,004"; },
         "Inserire Totale fattura"},
        {"negative amount", [](EntryInput &in) { in.amount = "-5,00"; },
         "Importo negativo: inserire l'importo senza segno e scegliere Dare o Avere!"},
        {"withholdings account", [](EntryInput &in) { in.bank = "002"; },
         "Non è una ritenuta: scegliere un'altra Banca/Cassa!"},
        {"not a number", [](EntryInput &in) { in.amount = "1,2,3"; }, "Errore nella digitazione del campo numerico!"},
        {"pasted text", [](EntryInput &in) { in.amount = "12abc"; }, "Errore nella digitazione del campo numerico!"},
    };
    for (const Case &c : cases) {
        EntryInput in = plain();
        c.change(in);
        const auto refusal = checkAll(in);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
        EXPECT_EQ(refusal->icon, platform::Icon::Critical) << c.what;
    }

    // The same bank 002 that is refused in the table is accepted here, because the causale begins
    // with RIT.
    EntryInput rit = plain();
    rit.bank = "002";
    rit.causale = "RIT IRPEF";
    EXPECT_FALSE(checkAll(rit));

    // Warnings let the save go on: a closed year, an account checked after the movement date.
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1");
    QStringList warnings;
    EXPECT_FALSE(checkAll(plain(), &warnings));
    EXPECT_EQ(warnings, (QStringList{"GESTIONE CHIUSA!", "Conto verificato al 31/03/2026"}));
    // 1 April lies after the verification date, so that warning goes and the one for the closed
    // year stays.
    EntryInput later = plain();
    later.movementDate = "01/04/2026";
    warnings.clear();
    EXPECT_FALSE(checkAll(later, &warnings));
    EXPECT_EQ(warnings, QStringList{"GESTIONE CHIUSA!"});
}

TEST_F(EntryTest, InvoiceChecks)
{
    struct Case {
        const char *what;
        std::function<void(EntryInput &)> change;
        const char *message;
        // The box the refusal points to, or -1 where the message is about a bank. Dates are
        // numbered from 0: invoice, movement, value, withholding, payment, as the next test's
        // table also uses them.
        int field;
    } cases[] = {
        {"no invoice date", [](EntryInput &in) { in.invoiceDate = "__/__/____"; }, "Inserire Data fattura", MovementEntry::InvoiceDateField},
        {"no taxable", [](EntryInput &in) { in.taxable = "0"; }, "Inserire Imponibile", MovementEntry::TaxableField},
        {"taxable zero to the cent", [](EntryInput &in) { in.taxable = "0,001"; }, "Inserire Imponibile", MovementEntry::TaxableField},
        {"negative part", [](EntryInput &in) { in.net = "-800,00"; },
         "Gli importi della fattura non possono essere negativi!", MovementEntry::NetField},
        {"no withholding bank", [](EntryInput &in) { in.withholdingBank.clear(); },
         "Selezionare la Banca/Cassa (Spese Pag.ti)!", -1},
        {"no withholding date", [](EntryInput &in) { in.withholdingDate = "__/__/____"; }, "Inserire Data movimento", 3},
        {"no payment date", [](EntryInput &in) { in.paymentDate = "__/__/____"; }, "Inserire Data movimento", 4},
        // The payment movement's causale is "PAG ...", never a withholding's.
        {"payment on withholdings", [](EntryInput &in) { in.paymentBank = "002"; in.causale = "RIT X"; },
         "Non è una ritenuta: scegliere un'altra Banca/Cassa!", -1},
        {"a rate not a number", [](EntryInput &in) { in.vatRate = "2,2,"; }, "Errore nella digitazione del campo numerico!", MovementEntry::VatRateField},
    };
    // The refusal must name the right box as well as give the right text: the withholding and
    // payment dates share one message, and just the field, 3 or 4, tells them apart.
    for (const Case &c : cases) {
        EntryInput in = invoice();
        c.change(in);
        const auto refusal = checkAll(in);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
    }
}

// Every date box each kind writes, with every date of the table: a date that is none is refused with
// "Data non corretta !" naming its box before anything is written; a date is stored as that day.
TEST_F(EntryTest, EveryDateBoxRefusesWhatIsNoDate)
{
    struct Box {
        EntryKind kind;
        // A pointer to the member under test, so one loop can write the typed text into whichever
        // date box the row names.
        QString MovementEntry::Typed::*text;
        int field;
        // An invoice writes four movements, so its queries pick one by the causale: the bare text
        // for the invoice, RIT for the withholding and PAG for the payment.
        const char *stored;  // the query of the date written
    } boxes[] = {
        {EntryKind::Plain, &MovementEntry::Typed::movementDate, 1, "SELECT AMO_DTMOV FROM ANMOVIME"},
        {EntryKind::Plain, &MovementEntry::Typed::valueDate, 2, "SELECT AMO_DTVAL FROM ANMOVIME"},
        {EntryKind::Supplier, &MovementEntry::Typed::invoiceDate, 0, "SELECT AMO_DDFATT FROM ANMOVIME"},
        {EntryKind::Invoice, &MovementEntry::Typed::invoiceDate, 0,
         "SELECT AMO_DDFATT FROM ANMOVIME WHERE AMO_CAUSALE = 'PULIZIA SCALE'"},
        {EntryKind::Invoice, &MovementEntry::Typed::movementDate, 1,
         "SELECT AMO_DTMOV FROM ANMOVIME WHERE AMO_CAUSALE = 'PULIZIA SCALE'"},
        {EntryKind::Invoice, &MovementEntry::Typed::withholdingDate, 3,
         "SELECT AMO_DTMOV FROM ANMOVIME WHERE AMO_CAUSALE LIKE 'RIT %'"},
        {EntryKind::Invoice, &MovementEntry::Typed::paymentDate, 4,
         "SELECT AMO_DTMOV FROM ANMOVIME WHERE AMO_CAUSALE LIKE 'PAG %'"},
    };
    for (const Box &box : boxes) {
        for (const DateCase &c : dateCases()) {
            // A supplier entry starts from the plain one and gets its kind, supplier and invoice
            // total below. Without the total it could be refused for that and not for the date.
            EntryInput in = box.kind == EntryKind::Invoice ? invoice() : plain();
            in.kind = box.kind;
            in.codfor = box.kind == EntryKind::Plain ? QString() : QStringLiteral("00001");
            if (box.kind == EntryKind::Supplier)
                in.invoiceTotal = QStringLiteral("1.234,50");
            in.*box.text = c.typed;
            // True when the typed text is a date that has to be accepted; the save then shows
            // which day was stored.
            if (expectDateAnswer(c, checkAll(in), box.field)) {
                MovementEntry::save(db(), in);
                EXPECT_EQ(value(box.stored).toDate(), c.date) << c.typed.toStdString();
                // Emptied after each save, because the queries expect to find the row of the
                // current case and no earlier one.
                db().exec("DELETE FROM ANMOVIME");
            }
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
}

// Run by TwoWorkstationsSavingAtOnce in a process of its own.
TEST_F(EntryTest, DISABLED_SaveAsAnotherWorkstation)
{
    const auto env = QProcessEnvironment::systemEnvironment();
    platform::Database other;
    other.open(env.value("TESSARO_ENTRY_DB"), TestDb::kKey);
    const QString folder = env.value("TESSARO_ENTRY_FOLDER");
    // Opening for writing creates the empty file, whose presence alone tells the parent that this
    // copy has its database open.
    QFile(folder + "/ready" + env.value("TESSARO_ENTRY_ID")).open(QIODevice::WriteOnly);
    // Waits for the common start, at most 3000 x 10 ms, or 30 seconds. After that it goes on
    // without the signal, so a copy never hangs.
    for (int i = 0; i < 3000 && !QFile::exists(folder + "/go"); ++i)
        QThread::msleep(10);
    // Plain entries and invoices alternate, so a block of four numbers is taken while the other
    // copy may be taking one or four.
    for (int i = 0; i < 15; ++i) {
        MovementEntry::save(other, plain());
        MovementEntry::save(other, invoice());
    }
}

TEST_F(EntryTest, TwoWorkstationsSavingAtOnceKeepEveryNumberAndEveryPosting)
{
    QProcess workstations[2];
    for (int i = 0; i < 2; ++i) {
        // Both copies get the same database and folder; the id keeps their ready files apart.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("TESSARO_ENTRY_DB", db().path());
        env.insert("TESSARO_ENTRY_FOLDER", dataFolder());
        env.insert("TESSARO_ENTRY_ID", QString::number(i));
        workstations[i].setProcessEnvironment(env);
        // Starts this same test program with a filter for the one test. The second option is
        // needed as well, or the filter would match a test that is skipped.
        workstations[i].start(QCoreApplication::applicationFilePath(),
                              {"--gtest_filter=EntryTest.DISABLED_SaveAsAnotherWorkstation",
                               "--gtest_also_run_disabled_tests"});
    }
    // Both copies must be ready before the signal. Otherwise the first could finish its saves
    // while the second is still starting, and nothing would overlap.
    for (int i = 0; i < 2; ++i)
        for (int wait = 0; wait < 3000 && !QFile::exists(dataFolder() + "/ready" + QString::number(i)); ++wait)
            QThread::msleep(10);
    QFile(dataFolder() + "/go").open(QIODevice::WriteOnly);
    for (auto &w : workstations) {
        // Allows four minutes for each. If one takes longer the test stops here, and destroying
        // the QProcess objects ends what still runs.
        ASSERT_TRUE(w.waitForFinished(240000));
        EXPECT_EQ(w.exitCode(), 0) << w.readAllStandardOutput().toStdString();
    }
    // 2 workstations x 15 x (1 + 4) movements, every number once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 150);
    // Equal to the row count, so no two movements took the same number.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT AMO_CODMOV) FROM ANMOVIME"), 150);
    // Both kinds of entry post their cost to this one row, 37035 and 30000, so an update
    // overwritten by the other copy would leave the total short.
    EXPECT_EQ(totals("10", "001"), "67035|0|67035");  // 30 x 1.234,50 + 30 x 1.000,00
    expectTotalsMatchMovements();
}

}  // namespace
