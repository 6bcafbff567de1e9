/*
 * Takes bills through the two steps of the Bills code, check and then post, and compares the
 * stored movements, chart totals and supply records with exact texts. The check either refuses
 * with a message and a field or fills a Checked value, which post needs together with the same
 * bill; warnings go to a callback and stop nothing. An ordinary bill becomes one movement and a
 * withholding bill four linked ones, and the split account adds a contra line and one line for
 * each target. The tests that post end with expectLedgerSound.
 */
#include "billestate.h"

#include "support/datecases.h"
#include "shell/funzioni.h"

#include "utilities/bills.h"

#include <functional>

using Bills::Input;

namespace {

// Runs the check without posting and hands the refusal back for the test to judge. Warnings are
// dropped unless a list is given. The Checked value is copied out even after a refusal, so a
// caller should read it only when the result is empty.
std::optional<Refusal> checkBill(platform::Database &db, const Input &in, QStringList *warnings = nullptr,
                                 Bills::Checked *out = nullptr)
{
    Bills::Checked checked;
    auto r = Bills::check(db, in, [&](const Refusal &w) {
        if (warnings)
            *warnings << w.message;
    }, checked);
    if (out)
        *out = checked;
    return r;
}

// Keeps the two steps together so that the Checked value belongs to the bill being posted.
// Warnings are ignored here.
Bills::Posted postChecked(platform::Database &db, const Input &in)
{
    Bills::Checked checked;
    const auto refusal = Bills::check(db, in, [](const Refusal &) {}, checked);
    // The message is streamed only when the expectation fails, so the empty optional is not read
    // for a bill that passes.
    EXPECT_FALSE(refusal) << refusal->message.toStdString();
    return Bills::post(db, in, checked);
}

}  // namespace

TEST(BillMath, WholeRatesAndShares)
{
    using namespace Bills::Math;
    // A half goes to the even neighbour: 20.5 gives 20 but 21.5 gives 22. Other rates go to the
    // nearest whole number, so 20.6 gives 21.
    const std::pair<double, int> rates[] = {{20.5, 20}, {20.6, 21}, {21.5, 22}, {22, 22}, {4, 4}};
    for (const auto &[rate, whole] : rates)
        EXPECT_EQ(wholeRate(rate), whole) << rate;

    struct Case { double amount; qint64 total, quota; double share; };
    // Rounding to cents comes last: 10 / 3 * 2 gives 6.67, whereas rounding the third to 3.33
    // first would give 6.66.
    const Case shares[] = {{100, 3, 1, 33.33}, {10, 3, 2, 6.67}, {10, 3, 1, 3.33}, {250, 100, 60, 150},
                           {250, 100, 40, 100}, {80, 1, 1, 80}};
    for (const Case &c : shares)
        EXPECT_DOUBLE_EQ(share(c.amount, c.total, c.quota), c.share) << c.amount << "/" << c.total << "*" << c.quota;
}

TEST_F(BillTest, ChecksRunInOrderAndRefuseZeroAmounts)
{
    struct Case { std::function<void(Input &)> change; QString message; };
    const Case cases[] = {
        {[](Input &in) { in.codcon.clear(); }, "Selezionare Condominio o Supercondominio!"},
        {[](Input &in) { in.codges.clear(); in.movementDate = "__/__/____"; }, "Selezionare la Gestione!"},
        {[](Input &in) { in.movementDate = "__/__/____"; in.bank.clear(); }, "Inserire Data movimento!"},
        {[](Input &in) { in.withholdingDate = "__/__/____"; }, "Inserire Data movimento"},
        {[](Input &in) { in.paymentDate = "__/__/____"; }, "Inserire Data movimento"},
        {[](Input &in) { in.movementDate = "31/02/2026"; }, "Data non corretta !"},
        {[](Input &in) { in.bank.clear(); in.causale.clear(); }, "Selezionare la Banca/Cassa!"},
        {[](Input &in) { in.bank = "002"; in.causale = "rit. luce"; }, "Non è una ritenuta: scegliere un'altra Banca/Cassa!"},
        {[](Input &in) { in.account.clear(); in.subAccount.clear(); }, "Selezionare il codice conto!"},
        {[](Input &in) { in.causale.clear(); }, "Selezionare la causale!"},
        {[](Input &in) { in.debit = false; }, "Selezionare dare o avere!"},
        {[](Input &in) { in.valueDate = "__/__/____"; }, "Inserire data valuta!"},
        {[](Input &in) { in.invoiceDate = "__/__/____"; }, "Inserire data fattura!"},
        {[](Input &in) { in.invoiceTotal = "0,00"; }, "Inserire totale fattura!"},
        {[](Input &in) { in.invoiceTotal = ""; }, "Inserire totale fattura!"},
        {[](Input &in) { in.invoiceTotal = "10.000.000.000,00"; }, "Valore massimo 9.999.999.999,99!"},
        {[](Input &in) { in.amount = "0"; }, "Inserire importo movimento!"},
        {[](Input &in) { in.amount = "0,001"; }, "Inserire importo movimento!"},  // nothing once rounded
        {[](Input &in) { in.invoiceTotal = "0,004"; }, "Inserire totale fattura!"},
        {[](Input &in) { in.amount = "12a"; }, "Errore nella digitazione!"},
        {[](Input &in) { in.account = "%"; }, "Per questo sottoconto non è stato ancora definito il criterio di frazionamento!"},
    };
    for (const Case &c : cases) {
        Input in = ordinary();
        c.change(in);
        EXPECT_EQ(messageOf(checkBill(db(), in)), c.message) << c.message.toStdString();
    }
    // A causale of a withholding passes on type "002"; a minus is let through; the checks warn only.
    Input in = ordinary();
    in.bank = "002";
    // The same bank was refused above with "rit. luce", so the way the withholding is written in
    // the causale matters.
    in.causale = "RIT LUCE";
    in.amount = "-5,00";
    EXPECT_FALSE(checkBill(db(), in));

    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1");
    // The bill has movement date 05/03/2026 and value date 06/03/2026. A bank verified to 06/03
    // adds a second warning and one verified to 05/03 does not, so these two days mark the
    // boundary.
    db().exec("UPDATE ANTIPMOV SET ATI_DTVER = '2026-03-06' WHERE ATI_TIPMOV = '100'");
    QStringList warnings;
    EXPECT_FALSE(checkBill(db(), ordinary(), &warnings));
    EXPECT_EQ(warnings, (QStringList{"GESTIONE CHIUSA!", "Conto verificato al 06/03/2026"}));
    db().exec("UPDATE ANTIPMOV SET ATI_DTVER = '2026-03-05'");
    // The helper appends to the list, so the warnings of the first call must be cleared before the
    // second.
    warnings.clear();
    EXPECT_FALSE(checkBill(db(), ordinary(), &warnings));
    EXPECT_EQ(warnings, QStringList{"GESTIONE CHIUSA!"});
}

// Every date box of a bill, with every date of the table: a date that is none is refused with "Data non
// corretta !" naming its box, before anything is posted.
TEST_F(BillTest, EveryDateBoxRefusesWhatIsNoDate)
{
    // Pairs each date box with the field its refusal must name, so one loop can cover them all.
    // The pointers have the type of MovementEntry because the date boxes are members that Input
    // inherits.
    const struct {
        QString MovementEntry::Typed::*text;
        int field;
    } boxes[] = {{&Input::invoiceDate, Bills::InvoiceDateField},
                 {&Input::movementDate, Bills::MovementDateField},
                 {&Input::valueDate, Bills::ValueDateField},
                 {&Input::withholdingDate, Bills::WithholdingDateField},
                 {&Input::paymentDate, Bills::PaymentDateField}};
    for (const auto &box : boxes) {
        for (const DateCase &c : dateCases()) {
            Input in = ordinary();
            // Reads box.text first and then applies that member pointer to the bill. The bill is
            // built anew for each case, so no date from an earlier case is left in it.
            in.*box.text = c.typed;
            expectDateAnswer(c, checkBill(db(), in), box.field);
        }
    }
}

TEST_F(BillTest, WithholdingChecksAndSplitCriterion)
{
    struct Case { std::function<void(Input &)> change; QString message; };
    // An empty taxable amount is refused like a zero one. With the same causale, type "002" is
    // refused as the payment bank although the unchanged bill passes with it as the withholding
    // bank.
    const Case cases[] = {
        {[](Input &in) { in.taxable = "0,00"; }, "Inserire Imponibile"},
        {[](Input &in) { in.taxable = ""; }, "Inserire Imponibile"},
        {[](Input &in) { in.paymentBank.clear(); }, "Selezionare la Banca/Cassa (Spese Pag.ti)!"},
        {[](Input &in) { in.paymentBank = "002"; }, "Non è una ritenuta: scegliere un'altra Banca/Cassa!"},
        {[](Input &in) { in.net = "1,2,3"; }, "Errore nella digitazione!"},
        {[](Input &in) { in.causale.clear(); }, "Selezionare la causale!"},
    };
    for (const Case &c : cases) {
        Input in = withholding();
        c.change(in);
        EXPECT_EQ(messageOf(checkBill(db(), in)), c.message) << c.message.toStdString();
    }
    // Its own bank, bill total and amount are not the bill's: a withholding bill passes without them.
    EXPECT_FALSE(checkBill(db(), withholding()));

    Input split = ordinary();
    split.account = "%";
    quotas(0, 0, 0);
    EXPECT_EQ(messageOf(checkBill(db(), split)),
              "Per questo sottoconto non è stato ancora definito il criterio di frazionamento!");
    // Links the sub-accounts of account 20 to the split account but gives them no quota, a state
    // that quotas cannot write. Targets exist, yet their total is 0 and there is nothing to divide
    // by, so the bill must be refused here too.
    db().exec("UPDATE ANCONS SET ACN_CONTOF = '%', ACN_SOTTOF = '001', ACN_QUOTAF = 0 WHERE ACN_CONTO = '20' "
              "AND ACN_SOTTO <> ''");
    const auto zero = checkBill(db(), split);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->field, Bills::SupplyCodeField);
    quotas(60, 40, 0);
    Bills::Checked checked;
    EXPECT_FALSE(checkBill(db(), split, nullptr, &checked));
    // The total is 60 + 40 = 100. Row 30/001 with quota 0 is left out of the targets altogether,
    // which is why there are two and not three.
    EXPECT_EQ(checked.totalQuota, 100);
    ASSERT_EQ(checked.targets.size(), 2u);
    EXPECT_EQ(checked.targets[1].subAccount, "002");
}

TEST_F(BillTest, SingleMovementPostsLineTotalsAndSupplyAmounts)
{
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODCON, TEN_CODGES) VALUES ('IT001E123', '001', '0001')");
    // The doubled quotes store the code x'or''='. Only the supply whose code equals the bill's may
    // receive the amounts, so this row must keep its NULLs.
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODCON, TEN_CODGES) VALUES ('x''or''''=''', '001', '0001')");
    // TBMOV holds the last number used, so 41 makes the next movement 42. Numbers are stored
    // right-aligned in seven characters, which makes sorting them as text the same as sorting them
    // by value.
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 41");
    Input in = ordinary();
    // The apostrophe must come back unchanged in AMO_NOTE.
    in.note = "Luce dell'androne";
    const Bills::Posted posted = postChecked(db(), in);
    EXPECT_EQ(posted.message, "Inserito movimento 42");
    EXPECT_EQ(posted.numbers, QStringList{"     42"});
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODSUP, AMO_CODCON, AMO_CODGES, AMO_CODFOR, AMO_TIPMOV, AMO_DTMOV, "
                   "AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_NOTE, "
                   "AMO_DDFATT, AMO_TOTFAT, AMO_PUNT FROM ANMOVIME"),
              QStringList{"     42||001|0001|00001|100|2026-03-05|2026-03-06|10|001|BOLLETTA LUCE|1200|D|S|"
                          "Luce dell'androne|2026-03-01|1234.5|"});
    EXPECT_EQ(totals("10", "001"), "1200|0|1200");
    // The account row carries the same totals as its sub-account, so posting has to update both.
    EXPECT_EQ(totals("10", ""), "1200|0|1200");
    EXPECT_EQ(rows("SELECT TEN_CODENE, IFNULL(TEN_IMPFAT, 'none'), IFNULL(TEN_IMPMOV, 'none') FROM TBENEL "
                   "ORDER BY TEN_CODENE"),
              (QStringList{"IT001E123|1234.5|1200", "x'or''='|none|none"}));

    // "Avere": the credit side, each row's balance by its own side.
    in.debit = false;
    in.credit = true;
    in.amount = "200,00";
    postChecked(db(), in);
    // The balance is debit less credit: 1200 - 200 = 1000.
    EXPECT_EQ(totals("10", "001"), "1200|200|1000");
    expectLedgerSound();
}

TEST_F(BillTest, WithholdingBillPostsFourLinkedLines)
{
    // The 7 is there to be found again: posting a withholding bill must not overwrite it.
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODCON, TEN_CODGES, TEN_IMPFAT) VALUES ('IT001E123', '001', "
              "'0001', 7)");
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 1200");
    Input in = withholding();
    in.withholdingDate = "20/04/2026";  // edited by hand
    in.paymentDate = "07/03/2026";
    const Bills::Posted posted = postChecked(db(), in);
    EXPECT_EQ(posted.message, "Inseriti movimenti 1201-1202-1203-1204");
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODFOR, AMO_TIPMOV, AMO_DTMOV, IFNULL(AMO_DTVAL, '-'), AMO_CONTO, "
                   "AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_DDFATT, AMO_TOTFAT, "
                   "IFNULL(AMO_PUNT, '-') FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"   1201|00002|002|2026-04-20|2026-04-20|$|00|RIT BOLLETTA LUCE|201.5|D|Z|2026-03-05|0|   1203",
                           "   1202|00002|100|2026-03-07|2026-03-07|$|00|PAG BOLLETTA LUCE|802|D|Z|2026-03-05|0|   1203",
                           "   1203|00002|001|2026-03-05|-|10|001|BOLLETTA LUCE|1003.5|D|S|2026-03-05|0|",
                           "   1204||001|2026-03-05|-|$|00|CONTRO BOLLETTA LUCE|1003.5|A|Z|2026-03-05|0|   1203"}));
    // The withholding rate 20,6 is stored as the whole number 21, while the rate 2,5 of the fund
    // keeps its decimal.
    EXPECT_EQ(rows("SELECT IFNULL(AMO_IMPONIB, '-'), IFNULL(AMO_ALCASSA, '-'), IFNULL(AMO_CASSA, '-'), "
                   "IFNULL(AMO_ALIVA, '-'), IFNULL(AMO_IVA, '-'), IFNULL(AMO_ALRITE, '-'), IFNULL(AMO_RITE, '-'), "
                   "IFNULL(AMO_SPPAG1, '-'), IFNULL(AMO_SPPAG2, '-'), IFNULL(AMO_NETTO, '-') FROM ANMOVIME "
                   "WHERE AMO_CODMOV = '   1203'"),
              QStringList{"1000|2.5|25|22|225.5|21|200|1.5|2|800"});
    EXPECT_EQ(totals("$", "00"), "1003.5|1003.5|0");
    EXPECT_EQ(value("SELECT TEN_IMPFAT FROM TBENEL").toDouble(), 7.0);  // only single movements are recorded
    // TBMOV remembers the causale and the rates as typed, so the withholding rate is still "20,6"
    // here and not the rounded 21.
    EXPECT_EQ(rows("SELECT TBM_CAUSALE, TBM_PERCAS, TBM_PERIVA, TBM_PERRIT FROM TBMOV"),
              QStringList{"BOLLETTA LUCE|2,5|22|20,6"});
    expectLedgerSound();
}

TEST_F(BillTest, SplitBillsSpreadOverTheirTargets)
{
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODCON, TEN_CODGES) VALUES ('IT001E123', '001', '0001')");
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 41");
    quotas(1, 1, 1);
    Input in = ordinary();
    in.account = "%";
    in.amount = "100,00";
    in.invoiceTotal = "100,00";
    postChecked(db(), in);
    // The first line puts 100 on %/001 and the second takes the same 100 off again, so the split
    // sub-account balances whatever the shares add up to. Each target gets 100 / 3 rounded by
    // itself, 33.33, which makes 99.99 in all. The lines after the first point to it in AMO_PUNT.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODFOR, AMO_TIPMOV, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_DAAV, "
                   "AMO_RIP, AMO_TOTFAT, AMO_PUNT FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"     42|00001|100|%|001|100|D|Z|100|", "     43||001|%|001|100|A|Z|0|     42",
                           "     44||001|20|001|33.33|D|Z|0|     42", "     45||001|20|002|33.33|D|Z|0|     42",
                           "     46||001|30|001|33.33|D|S|0|     42"}));
    // Both targets under account 20 add to its account row: 33.33 + 33.33 = 66.66.
    EXPECT_EQ(totals("20", ""), "66.66|0|66.66");
    EXPECT_EQ(value("SELECT TEN_IMPMOV FROM TBENEL").toDouble(), 100.0);
    expectLedgerSound();

    // A withholding bill on the split account in "Avere": the sub-account still ends balanced.
    db().exec("DELETE FROM ANMOVIME");
    // Deleting the movements does not take their amounts out of the chart, so the totals are
    // zeroed by hand. Otherwise expectLedgerSound would compare old totals with new movements.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 0, ACN_IMPORTOA = 0, ACN_SALDO = 0");
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 41");
    quotas(2, 1, 0);
    Input w = withholding();
    w.account = "%";
    w.debit = false;
    w.credit = true;
    // With the withholding and both charges at zero, the net is all that is left and the bill
    // amounts to 10.
    w.withholding = "0";
    w.withholdingCharges = "0";
    w.net = "10,00";
    w.paymentCharges = "0";
    const Bills::Posted posted = postChecked(db(), w);
    // The message lists only the four linked movements, although the contra line and the two
    // targets are posted as 46 to 48.
    EXPECT_EQ(posted.message, "Inseriti movimenti 42-43-44-45");
    // The net is shared by quotas 2 and 1 of 3: 10 / 3 * 2 = 6.67 and 10 / 3 = 3.33. Choosing
    // "Avere" does not turn these lines round: the contra line stays a credit and the targets stay
    // debits, as in the ordinary bill above.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_PUNT FROM ANMOVIME "
                   "WHERE AMO_CODMOV > '     44' ORDER BY AMO_CODMOV"),
              (QStringList{"     45|$|00|10|A|Z|     44", "     46|%|001|10|A|Z|     44", "     47|20|001|6.67|D|Z|     44",
                           "     48|20|002|3.33|D|Z|     44"}));
    // The bill's own line stands on the split account and is marked "Z", unlike the "S" it gets on
    // 10/001.
    EXPECT_EQ(value("SELECT AMO_RIP FROM ANMOVIME WHERE AMO_CODMOV = '     44'").toString(), "Z");
    expectLedgerSound();
}
