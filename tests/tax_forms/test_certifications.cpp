/*
 * Checks how Certifications::fill gathers a year's supplier payments into TMPCERTIF, and how the
 * frmSTCERTI window validates its input before printing them. The fixture posts invoices as groups
 * of four movements; fill then selects by owner, year of payment, kind of payment and supplier
 * cause, and replaces the previous content of the table. The window tests go through the same
 * table, with message boxes and reports captured, so both the refusals and the chosen template can
 * be read back.
 */
#include "support/apptest.h"

#include "invoices.h"

#include "tax_forms/certifications.h"
#include "tax_forms/frmSTCERTI.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// ROSSI (001) and the supercondominium GRANDE (01) pay supplier 00001 (cause W1, 1020) from bank B01 or
// cash 004; supplier 00002 has a cause with no row.
class CertificationsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // These names and tax codes are copied into the certification rows, where the tests look
        // for them to tell whose certification it is.
        db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_DESCR1 = 'CONDOMINIO ROSSI', ACO_CODFISC = '80000010001' "
                                 "WHERE ACO_CODCON = '001'"));
        db().exec(QStringLiteral("UPDATE ANSUPER SET ASU_DESCR1 = 'SUPERCONDOMINIO GRANDE', ASU_CODFISC = '80000020002'"));
        // Year 0002 is given no condominium, which makes it the supercondominium's own. The 1020
        // in the cause text of supplier 00001 is also the TBC_CODNUM expected in its
        // certification.
        estate()
            .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "B01"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"}})
            .year(QStringLiteral("0002"), {}, QStringLiteral("01"), QStringLiteral("2026 GRANDE"),
                  QStringLiteral("2026-01-01"))
            .supplier(QStringLiteral("00001"), QStringLiteral("BIANCHI SRL"),
                      {{"AFO_CODICE", "W1 - Ritenute 4% codice trib. 1020"}, {"AFO_CFISC", "BIANCHI"},
                       {"AFO_NFISC", "MARIO"}, {"AFO_CODFISC", "BNCMRA70A01H501X"}, {"AFO_NATOA", "ROMA"}})
            .supplier(QStringLiteral("00002"), QStringLiteral("NERI"), {{"AFO_CODICE", "ZZ"}})
            .supplier(QStringLiteral("00003"), QStringLiteral("ALBERTI"),
                      {{"AFO_CODICE", "W2 - Ritenute 4% codice trib. 1019"}});
    }

    // An empty codcon posts the invoice for the supercondominium. The invoice is dated twenty days
    // before the payment, so one paid on 10/01/2024 dates from 21/12/2023 and the two years
    // differ.
    void invoice(const QString &codfor, const QDate &paid, const QString &from, double rite = 200,
                 const QString &codcon = QStringLiteral("001"))
    {
        Invoice in;
        in.codcon = codcon;
        // Supercondominium code and year code switch together with codcon; a mix would give a
        // movement whose year belongs to another owner.
        in.codsup = codcon.isEmpty() ? QStringLiteral("01") : QString();
        in.codges = codcon.isEmpty() ? QStringLiteral("0002") : QStringLiteral("0001");
        in.codfor = codfor;
        in.invoiceDate = paid.addDays(-20);
        in.paidDate = paid;
        in.paidFrom = from;
        in.rite = rite;
        // Stays true even when rite is 0: the four movements are still posted, with a withholding
        // line of zero.
        in.withholding = true;
        // The counter goes in by reference and moves on by one per call, so codes never collide:
        // the first invoice takes 11 to 14, the second 21 to 24.
        postInvoice(estate(), number_, in);
    }

    // There is no ORDER BY, so the expected lists also depend on the order in which the rows stand
    // in the table.
    QStringList certified() { return rows(QStringLiteral("SELECT AFO_CODFOR, AMO_DTMOV, ANNO, AMO_RITE FROM TMPCERTIF")); }

    // GoogleTest builds a new fixture for each test, so the numbering starts again from 0.
    int number_ = 0;
};

}  // namespace

TEST_F(CertificationsTest, TakesInvoicesPaidFromBankOrCashInTheYearOfThePayment)
{
    invoice(QStringLiteral("00001"), QDate(2024, 1, 10), QStringLiteral("B01"));  // invoice of 2023
    invoice(QStringLiteral("00001"), QDate(2024, 5, 2), QStringLiteral("004"), 50);  // cash
    invoice(QStringLiteral("00001"), QDate(2024, 3, 1), QStringLiteral("B01"), 0);   // no withholding: still a fee
    invoice(QStringLiteral("00001"), QDate(2024, 6, 1), QStringLiteral("003"));      // unpaid
    invoice(QStringLiteral("00002"), QDate(2024, 6, 1), QStringLiteral("B01"));      // cause without a row
    invoice(QStringLiteral("00003"), QDate(2024, 2, 1), QStringLiteral("B01"), 30);
    invoice(QStringLiteral("00001"), QDate(2024, 7, 1), QStringLiteral("B01"), 70, QString());  // the supercondominium's

    // Four of the seven invoices qualify. The unpaid one on 003, the one whose cause has no row
    // and the supercondominium's fall out.
    EXPECT_EQ(Certifications::fill(db(), {false, QStringLiteral("001"), 2024, QDate(2025, 2, 28)}), 4);
    // The rows come by supplier and then by payment date, not in the order of posting: the payment
    // of 1 March precedes the one of 2 May, though it was posted later.
    EXPECT_EQ(certified(), (QStringList{"00001|2024-01-10|2024|200", "00001|2024-03-01|2024|0",
                                        "00001|2024-05-02|2024|50", "00003|2024-02-01|2024|30"}));
    // DISTINCT folds the three rows of this supplier into one, which succeeds only if they agree
    // in all four columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT DTCERTIF, ACO_DESCR1, ACO_CODFISC, TBC_CODNUM FROM TMPCERTIF "
                                  "WHERE AFO_CODFOR = '00001'")),
              QStringList{"2025-02-28|CONDOMINIO ROSSI|80000010001|1020"});
    // The supplier's names for tax forms.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT AFO_COGNOME, AFO_NOME, AFO_CODFISC, AFO_NATOA FROM TMPCERTIF "
                                  "WHERE AFO_CODFOR = '00001'")),
              QStringList{"BIANCHI|MARIO|BNCMRA70A01H501X|ROMA"});

    // The year of the invoice is not the year of the certification; a year without payments empties the table.
    EXPECT_EQ(Certifications::fill(db(), {false, QStringLiteral("001"), 2023, QDate(2025, 2, 28)}), 0);
    // The first invoice is dated December 2023 but was paid in 2024, so 2023 finds nothing, and
    // the four rows of the earlier call are gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMPCERTIF")), 0);

    // The supercondominium's own movements, under its own names.
    EXPECT_EQ(Certifications::fill(db(), {true, QStringLiteral("01"), 2024, QDate()}), 1);
    // An invalid QDate must arrive as NULL. IFNULL spells that out, so that it cannot be mistaken
    // for an empty text.
    EXPECT_EQ(rows(QStringLiteral("SELECT ACO_DESCR1, ACO_CODFISC, AMO_RITE, IFNULL(DTCERTIF, 'null') FROM TMPCERTIF")),
              QStringList{"SUPERCONDOMINIO GRANDE|80000020002|70|null"});
}

TEST_F(CertificationsTest, CarriesTheReceiptsCityAsItStands)
{
    invoice(QStringLiteral("00001"), QDate(2024, 1, 10), QStringLiteral("B01"));
    // The apostrophe would break a statement built by pasting the city in; the null string stands
    // for a city that was never entered.
    for (const QString &city : {QStringLiteral("L'Aquila"), QString()}) {
        db().exec(QStringLiteral("UPDATE TBVERS SET TBV_CITTA = ?"), {city});
        Certifications::fill(db(), {false, QStringLiteral("001"), 2024, QDate(2025, 2, 28)});
        EXPECT_EQ(value(QStringLiteral("SELECT TBV_CITTA FROM TMPCERTIF")).toString(), city);
    }
    db().exec(QStringLiteral("DELETE FROM TBVERS"));
    Certifications::fill(db(), {false, QStringLiteral("001"), 2024, QDate(2025, 2, 28)});
    // QString compares null and empty as equal, so this accepts either form.
    EXPECT_EQ(value(QStringLiteral("SELECT TBV_CITTA FROM TMPCERTIF")).toString(), QString());
}

TEST_F(CertificationsTest, WindowRequiresAVisibleAgentAndAYearAndPreviewsWithoutQuestions)
{
    // March 2025 makes the window propose 2024 as the year and the current day as the
    // certification date.
    platform::setClock(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    invoice(QStringLiteral("00001"), QDate(2024, 1, 10), QStringLiteral("B01"));
    CondominioCorrente = QStringLiteral("ROSSI");
    frmSTCERTI w(db());
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("2024"));
    EXPECT_EQ(w.MaskEdFields0()->text(), QStringLiteral("05/03/2025"));
    EXPECT_TRUE(w.OptionEL(0)->isChecked());
    EXPECT_EQ(w.chosenCode(), QStringLiteral("001"));

    platform::PrinterCapture noPrinter(0);  // the certifications never ask for a printer
    platform::ReportCapture reports;
    // With no agent shown the chosen code is not used.
    w.Combokey(0)->setCurrentIndex(-1);
    // A code was chosen when the window opened, as chosenCode() showed, yet the print is refused
    // because the list shows nothing. Using the hidden code would print for an owner the user
    // cannot see.
    w.printAction();
    w.chooseCondominium(w.Combokey(0)->findText(QStringLiteral("ROSSI")));
    w.Text1()->setText(QStringLiteral("-"));
    w.printAction();
    // A valid year without payments gets past the input checks and is refused for lack of data.
    w.Text1()->setText(QStringLiteral("2023"));
    w.printAction();
    // 31 February does not exist. The year is still the empty 2023, so getting the date message
    // shows that the date is checked before the rows are looked for.
    w.MaskEdFields0()->setText(QStringLiteral("31/02/2024"));
    w.printAction();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Selezionare condominio e supercondominio!"),
                                          QStringLiteral("Selezionare anno!"), QStringLiteral("Nessun dato presente!"),
                                          QStringLiteral("Data non corretta !")}));
    EXPECT_EQ(boxes.shown()[2].icon, platform::Icon::Critical);
    EXPECT_TRUE(reports.shown().empty());
    // Emptied so that the later check for no messages covers the successful print alone.
    boxes.clear();

    // A two-digit year in the date box is completed; "Lire" takes the other template, same rows.
    w.MaskEdFields0()->setText(QStringLiteral("010124"));
    w.Text1()->setText(QStringLiteral("2024"));
    w.OptionEL(1)->setChecked(true);
    w.printAction();
    // The completed date is written back into the box, so the user sees the date that gets
    // printed.
    EXPECT_EQ(w.MaskEdFields0()->text(), QStringLiteral("01/01/2024"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stCertifL.RPT")));
    EXPECT_EQ(reports.shown()[0].title,
              QStringLiteral("Stampa certificazione dei compensi assoggettati a ritenuta alla fonte"));
    const auto details = reports.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 1u);
    // The first column is the payment date, 10/01/2024, not the invoice date.
    EXPECT_EQ(details[0].texts().value(0), QStringLiteral("10/01/2024"));
    EXPECT_EQ(value(QStringLiteral("SELECT DTCERTIF FROM TMPCERTIF")).toString(), QStringLiteral("2024-01-01"));
    w.OptionEL(0)->setChecked(true);
    w.printAction();
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_TRUE(reports.shown()[1].templatePath.endsWith(QStringLiteral("stampe/stCertifE.RPT")));
    // Takes the fixed time off again, since the clock is shared by the whole process.
    platform::setClock({});
}
