/*
 * Drives the allocation window for the final accounts through its controls and checks the message
 * boxes, the lists and the rows left in TMPCONS. The fixture fills the database, sets the current
 * condominium and then builds the window, so data changed later in a test reaches the window at
 * the next choice or click. A run goes from the chosen year through the guards to the adjustment
 * causal, found in ANCAUS or asked for in the frmRIPCONS1 dialog, and ends with one balance per
 * unit. Dialog handlers and box answers must be registered before the click that needs them.
 */
#include "support/apptest.h"
#include "support/datecases.h"

#include "closing_final/frmRIPCONS.h"
#include "closing_final/frmRIPCONS1.h"

#include "platform/report.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// ROSSI's year 2026 ("0001") closes 1000,00 of GENERALI over its four units by PROPRIETA (250 each) and
// has the ordinary causal "000001"; ROSSI also has the year 2025 ("0002"), VERDI the year 2024 ("0003").
class RipconsWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A run writes its listing files beside the program.
        ASSERT_TRUE(folder.isValid());
        // Must come after the validity check: an invalid temporary folder has no usable path to
        // point the program at.
        setProgramFolder(folder.path());
        estate().standard();
        estate()
            .year("0002", "001", "", "Gestione 2025", "2025-01-01", "2025-12-31")
            .year("0003", "002", "", "2024", "2024-01-01", "2024-12-31")
            .year("0004", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .finalRow("0001", "01", "", "GENERALI", "D", "0001", 1000)
            .finalRow("0002", "01", "", "GENERALI", "D", "0001", 400)
            .cause("000001", "0001", "001", 1, "2026-03-31");
        // Set before the window is built, because the window picks its opening condominium from
        // this global; the first test relies on finding ROSSI already chosen.
        CondominioCorrente = "ROSSI";
        window = std::make_unique<frmRIPCONS>(db());
    }

    void TearDown() override
    {
        // The window works on db(), so it goes first, while the base fixture still stands. The
        // program folder is then reset so that it does not keep pointing at a directory that is
        // removed together with the fixture.
        window.reset();
        setProgramFolder({});
        AppTest::TearDown();
    }

    // The texts of one list in display order. Tests choose by position, so these lists also show
    // which row an index means at that moment.
    QStringList entries(int list) const
    {
        QStringList out;
        for (int i = 0; i < window->combo(list)->count(); ++i)
            out << window->combo(list)->itemText(i);
        return out;
    }

    // findChild returns null when no button has the name, and the callers dereference the result
    // at once.
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }

    // The year "2026" of ROSSI chosen, then "&Ripartisci".
    void runRossi(int year = 0)
    {
        // The index follows the year list of ROSSI: 0 is "2026" (code 0001) and 1 is "Gestione
        // 2025" (code 0002).
        choose(window.get(), "Combokey(3)", year);
        click(window.get(), "Cmd_rip");
    }

    // Each row comes back as unit|person|causal|amount|due date. Ordering by unit keeps the
    // comparison independent of the order in which the run inserted the rows.
    QStringList handOver()
    {
        return rows("SELECT TTP_CODINT, TTP_CODPER, TTP_CODCAU, TTP_IMPORTO, TTP_DTSCAD FROM TMPCONS ORDER BY TTP_CODINT");
    }

    QTemporaryDir folder;
    std::unique_ptr<frmRIPCONS> window;
};

TEST_F(RipconsWindowTest, OpensOnTheCurrentCondominium)
{
    EXPECT_EQ(window->windowTitle(), "Elaborazione e stampa riparto consuntivo");
    EXPECT_EQ(window->combo(0)->currentText(), "ROSSI");
    EXPECT_EQ(window->lists().txtKeyC, "001");
    EXPECT_EQ(entries(2), QStringList({"A", "B"}));
    EXPECT_EQ(entries(3), QStringList({"2026", "Gestione 2025"}));
    // The years are listed but none is preselected, so the year key stays empty until the user
    // chooses; a run started now would be refused.
    EXPECT_EQ(window->combo(3)->currentIndex(), -1);
    EXPECT_EQ(window->lists().txtKeyG, "");
    EXPECT_EQ(button("Cmd_rip")->toolTip(), "Avvia l'elaborazione del riparto consuntivo");
    EXPECT_EQ(button("Cmd_sta")->text(), "R&iparto €");
    EXPECT_EQ(button("Cmd_sta1")->text(), "Ri&parto £");
    click(window.get(), "OptionSR(1)");
    click(window.get(), "OptionPO(1)");
    EXPECT_EQ(window->sTiposel, "A3");
    EXPECT_EQ(window->sTipoPO, "O");

    // A linked year and an end date come with the chosen year.
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '0002' WHERE AGE_CODGES = '0001'");
    // The link was written after the window had been opened, so finding "0002" here shows that the
    // linked year is read when the year is chosen and not when the list is filled.
    choose(window.get(), "Combokey(3)", 0);
    EXPECT_EQ(window->lists().txtKeyG, "0001");
    EXPECT_EQ(window->lists().txtKeyGR, "0002");
    EXPECT_EQ(DataTesto(window->lists().Cdtfin), "31/12/2026");
}

TEST_F(RipconsWindowTest, ListsAsTheUserChooses)
{
    // A year of ROSSI is chosen first so that the change to VERDI has something to clear. If the
    // old key survived, the run would work on a year of another condominium.
    choose(window.get(), "Combokey(3)", 0);
    choose(window.get(), "Combokey(0)", 1);  // VERDI: its own years, none chosen
    EXPECT_EQ(entries(3), QStringList({"2024"}));
    EXPECT_EQ(window->lists().txtKeyG, "");
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare gestione!"}));

    choose(window.get(), "Combokey(1)", 0);
    EXPECT_EQ(window->lists().txtKeyS, "01");
    // The supercondominium puts its members in a different order, VERDI before ROSSI, so index 1,
    // which meant VERDI a moment ago, means ROSSI in the choice below.
    EXPECT_EQ(entries(0), QStringList({"VERDI", "ROSSI"}));
    EXPECT_EQ(entries(3), QStringList({"2026 GRANDE"}));
    choose(window.get(), "Combokey(3)", 0);
    choose(window.get(), "Combokey(0)", 1);
    // Within a supercondominium the year stays when one of its condominiums is chosen.
    EXPECT_EQ(window->lists().txtKeyC, "001");
    EXPECT_EQ(window->lists().txtKeyG, "0004");

    // Two boxes are ticked because "Cmd_annulla" treats them differently: it clears check(0) and
    // leaves check(3) as the user set it.
    window->check(3)->setChecked(true);
    window->check(0)->setChecked(true);
    click(window.get(), "Cmd_annulla");
    EXPECT_FALSE(window->check(0)->isChecked());
    EXPECT_TRUE(window->check(3)->isChecked());
    EXPECT_EQ(entries(0), QStringList({"ROSSI", "VERDI"}));
    EXPECT_EQ(window->combo(0)->currentIndex(), -1);
    EXPECT_EQ(window->lists().txtKeyS, "");
    // Leaving with no condominium chosen empties the global, although the fixture had set it to
    // ROSSI.
    click(window.get(), "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(RipconsWindowTest, GuardsOfTheRunInTheirOrder)
{
    choose(window.get(), "Combokey(3)", 0);
    // These two boxes exclude each other and the run stops with one message. Both are unticked
    // again afterwards, otherwise this guard would answer first in each case of the table below.
    window->check(0)->setChecked(true);
    window->check(3)->setChecked(true);
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezione errata"}));
    window->check(0)->setChecked(false);
    window->check(3)->setChecked(false);

    // One broken precondition: the statement that causes it, and the single message with its icon
    // that the run must then show.
    struct Case {
        const char *name;
        const char *sql;
        QString message;
        platform::Icon icon;
    };
    const QString generated = "Generazione saldi già effettuata!\nPer elaborare nuovamente il riparto, è necessario "
                              "verificare i saldi della gestione precedente.\nVuoi continuare?";
    // Conto "ZZ" holds the balance rows, and the sotto decides the outcome: "999" refuses the run
    // outright, while "000" asks whether to go on. The question is the one entry without the
    // Critical icon.
    const std::vector<Case> cases = {
        {"no final accounts", "DELETE FROM ANCONS WHERE ACN_CODGES = '0001'", "Consuntivo inesistente!",
         platform::Icon::Critical},
        {"balances recovered", "INSERT INTO ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO) VALUES ('0001', 'ZZ', '999')",
         "Recupero saldi già effettuato impossibile rifare riparto!", platform::Icon::Critical},
        // Both rows: the question wins over the refusal.
        {"balances generated", "INSERT INTO ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO) VALUES ('0001', 'ZZ', '000')",
         generated, platform::Icon::None},
        {"no causal", "DELETE FROM ANCAUS", "Nessuna causale trovata!", platform::Icon::Critical},
        {"no unit", "DELETE FROM ANINTER WHERE AIN_CODCON = '001'", "Nessun interno da ripartire!",
         platform::Icon::Critical},
    };
    for (const Case &k : cases) {
        // The transaction is rolled back at the end of the pass, so each case breaks the same
        // starting data and no case inherits the deletions of the one before.
        db().exec("BEGIN");
        db().exec(k.sql);
        boxes.clear();
        // Counts for the question about balances already generated, where No must end the run with
        // TMPCONS still empty. The other cases stop by themselves.
        boxes.answer(platform::Answer::No);
        click(window.get(), "Cmd_rip");
        EXPECT_EQ(boxes.texts(), QStringList({k.message})) << k.name;
        // EXPECT_EQ does not end the test on a mismatch, so front() needs its own check against an
        // empty list.
        if (!boxes.shown().empty()) {
            EXPECT_EQ(boxes.shown().front().icon, k.icon) << k.name;
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 0) << k.name;
        db().exec("ROLLBACK");
    }
}

TEST_F(RipconsWindowTest, ARunHandsEachUnitsBalanceOver)
{
    // The year already has a "C" causal with a due date, so the run takes its code and date and
    // opens no dialog.
    estate().causeRow("000005", "0001", "998", 0, "2027-01-31", "C");
    // Unit 0002 has paid 300 against a share of 1000 / 4 = 250, so its balance becomes 250 - 300 =
    // -50; a credit is handed over with its sign.
    estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODCAU", "000001"}, {"APA_CODINT", "0002"}, {"APA_IMPORTO", 300}});
    runRossi();
    ASSERT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Information);
    EXPECT_EQ(handOver(), QStringList({"0001|00001|000005|250|2027-01-31", "0002|00002|000005|-50|2027-01-31",
                                       "0003|00003|000005|250|2027-01-31", "0004|00004|000005|250|2027-01-31"}));
    EXPECT_EQ(window->Ccodcau, "000005");
    EXPECT_EQ(window->Cdscad, QDate(2027, 1, 31));
    QStringList descriptions;
    for (const auto &row : window->lastRun().table.rows)
        descriptions << row.descr;
    EXPECT_EQ(descriptions, QStringList({"GENERALI", "TOTALE", "ACCONTI", "SALDI"}));

    // Again, with the staircase B: its unit's row only is replaced.
    db().exec("UPDATE ANCONS SET ACN_SALDO = 2000 WHERE ACN_CONTO = '01'");
    boxes.clear();
    choose(window.get(), "Combokey(2)", 1);
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    // Staircase B holds unit 0004 alone, now at 2000 / 4 = 500. The others keep 250 and -50 from
    // the first run, although the doubled account would give them new figures too; this proves
    // that their rows were not touched.
    EXPECT_EQ(rows("SELECT TTP_CODINT, TTP_IMPORTO FROM TMPCONS ORDER BY TTP_CODINT"),
              QStringList({"0001|250", "0002|-50", "0003|250", "0004|500"}));
}

TEST_F(RipconsWindowTest, TheLinkedYearsAdjustmentIsCarried)
{
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '0002' WHERE AGE_CODGES = '0001'");
    estate().causeRow("000005", "0001", "998", 0, "2027-01-31", "C");
    // The linked year without an adjustment causal: the carry-over row is there, at 0.
    runRossi();
    ASSERT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    QStringList descriptions;
    for (const auto &row : window->lastRun().table.rows)
        descriptions << row.descr;
    EXPECT_EQ(descriptions, QStringList({"GENERALI", "TOTALE", "RIPORTO", "ACCONTI", "SALDI"}));
    // Row 2 is "RIPORTO". A linked year is enough to bring the row in, even when nothing is
    // carried.
    EXPECT_EQ(window->lastRun().table.rows[2].amountText, "0,00");

    // With it: what it asked of a unit is added, what was paid against it is taken off.
    estate().causeRow("000007", "0002", "998", 0, "2026-01-31", "C");
    // Unit 0001 was asked for 40 and paid 15 under causal 000007, so it ends at 250 + 40 - 15 =
    // 275, while the other three units stay at 250.
    estate().row("ANRICH", {{"ARI_CODGES", "0002"}, {"ARI_CODCAU", "000007"}, {"ARI_CODINT", "0001"}, {"ARI_IMPORTO", 40}});
    estate().row("ANPAGAM", {{"APA_CODGES", "0002"}, {"APA_CODCAU", "000007"}, {"APA_CODINT", "0001"}, {"APA_IMPORTO", 15}});
    boxes.clear();
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    EXPECT_EQ(window->lastRun().previousCausal, "000007");
    EXPECT_EQ(rows("SELECT TTP_CODINT, TTP_IMPORTO FROM TMPCONS ORDER BY TTP_CODINT"),
              QStringList({"0001|275", "0002|250", "0003|250", "0004|250"}));
}

TEST_F(RipconsWindowTest, ACausalWithoutDueDateStopsBeforeAnythingIsWritten)
{
    estate().causeRow("000005", "0001", "998", 0, {}, "C");
    // A row left by an earlier run. It must still read 12 after the refusal, which shows that the
    // due date is checked before old rows are replaced.
    estate().row("TMPCONS", {{"TTP_CODGES", "0001"}, {"TTP_CODINT", "0001"}, {"TTP_IMPORTO", 12}});
    runRossi();
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire data scadenza causale di conguaglio!"}));
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(rows("SELECT TTP_CODINT, TTP_IMPORTO FROM TMPCONS"), QStringList({"0001|12"}));
}

TEST_F(RipconsWindowTest, AYearWithoutAdjustmentCausalAsksForOne)
{
    // "&Annulla" stops the run: no causal, no rows.
    bool asked = false;
    // Registered before the click, since a modal dialog holds the click until it is closed. The
    // handler runs inside runRossi, so capturing the local flag by reference works.
    onNextModal("frmRIPCONS1", [&](QWidget *w) {
        asked = true;
        auto *dialog = static_cast<frmRIPCONS1 *>(w);
        // The proposal comes from the year: its description follows "Saldo" with a small initial,
        // and its last day is the due date.
        EXPECT_EQ(dialog->description()->text(), "Saldo gestione 2025");
        EXPECT_EQ(dialog->dueDate()->displayText(), "31/12/2025");
        click(w, "Cmd_annulla");
    });
    // Gives the year 0002 an ordinary causal, so that the run gets past the "Nessuna causale
    // trovata!" guard and reaches the dialog.
    estate().cause("000002", "0002", "001", 1, "2025-03-31");
    runRossi(1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS WHERE ACA_PERS = 'C'"), 0);

    // Three saves on the same dialog: an empty description and an empty date are each refused and
    // leave it open for correction, and the third one closes it and lets the run go on.
    onNextModal("frmRIPCONS1", [&](QWidget *w) {
        auto *dialog = static_cast<frmRIPCONS1 *>(w);
        dialog->description()->setText("");
        click(w, "Cmd_salva");
        dialog->description()->setText("Saldo dell'anno");
        dialog->dueDate()->clear();
        click(w, "Cmd_salva");
        dialog->dueDate()->setText("31/12/24");
        // The two-digit year is completed when the box loses focus: "31/12/24" becomes 31/12/2024.
        focusOut(dialog->dueDate());
        EXPECT_EQ(dialog->dueDate()->displayText(), "31/12/2024");
        click(w, "Cmd_salva");
    });
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Descrizione obbligatoria!", "Causale obbligatoria!", "Fine riparto."}));
    // With 000001 and 000002 taken, the new causal gets 000003. Its description holds an
    // apostrophe, so the save must also cope with a quote in the text.
    EXPECT_EQ(rows("SELECT ACA_CODCAU, ACA_DESCR, ACA_DTSCAD, ACA_CODCAU1 FROM ANCAUS WHERE ACA_PERS = 'C'"),
              QStringList({"000003|Saldo dell'anno|2024-12-31|998"}));
    // Saving writes a second row, in the chart of accounts under ZZ/998, with the same
    // description. In this SQL literal the apostrophe is doubled.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0002' AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = '998' "
                    "AND ACN_DESCR = 'Saldo dell''anno'"),
              1);
    EXPECT_EQ(rows("SELECT DISTINCT TTP_CODGES, TTP_CODCAU, TTP_DTSCAD FROM TMPCONS"),
              QStringList({"0002|000003|2024-12-31"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 4);

    // The next run finds the causal: no dialog.
    boxes.clear();
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS WHERE ACA_PERS = 'C'"), 1);
}

// Every date of the table as the causal's due date, "&Salva" pressed from inside the box: a date that is none
// is refused and no causal is written; a date is the causal's due date.
TEST_F(RipconsWindowTest, EveryDateOfTheTableMeetsTheAdjustmentCausalsSave)
{
    const AdjustmentCausal::Owner owner{QString(), "001", "0002", false};
    const QString causals = "SELECT COUNT(*) FROM ANCAUS WHERE ACA_PERS = 'C'";
    const QString chartRows = "SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0002' AND ACN_CONTO = 'ZZ'";
    for (const DateCase &c : dateCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        frmRIPCONS1 dialog(db(), owner, "Gestione 2025", QDate(2025, 12, 31));
        dialog.dueDate()->setText(c.typed);
        boxes.clear();
        // Called directly, so the box never loses focus and salva itself has to judge the text as
        // typed.
        dialog.salva();
        // Serves both as the branch and as the expected number of rows in each of the two tables.
        const int written = c.kind == DateCase::Valid ? 1 : 0;
        if (written) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_EQ(dialog.Cdscad, c.date);
            EXPECT_EQ(value("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = ?", {dialog.Ccodcau}).toDate(), c.date);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{c.kind == DateCase::Bad ? kBadDate : QStringLiteral("Causale obbligatoria!")});
            EXPECT_TRUE(dialog.Ccodcau.isEmpty());
        }
        EXPECT_EQ(count(causals), written);
        EXPECT_EQ(count(chartRows), written);
        // Both rows are removed so that the next date again starts from zero; a leftover causal
        // would spoil its counts.
        db().exec("DELETE FROM ANCAUS WHERE ACA_PERS = 'C'");
        db().exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0002' AND ACN_CONTO = 'ZZ'");
    }
}

}  // namespace

// "&Nominativi" checks the chosen condominium's allocation names, as the budget window does.
TEST_F(RipconsWindowTest, NamesCheckOfTheChosenCondominium)
{
    db().exec("UPDATE ANPERS SET APE_NOMRIP = 'BIANCHI A.' WHERE APE_CODPER = '00001'");
    // Has to exist before the click so that the preview is captured. It lives to the end of the
    // test, so its count also shows that the second click, refused for want of a condominium,
    // printed nothing.
    platform::ReportCapture capture;
    click(window.get(), "Cmd_stanom");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa di controllo nominativi");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("/stampe/stDnr.RPT"));

    click(window.get(), "Cmd_annulla");
    click(window.get(), "Cmd_stanom");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare condominio!"});
    EXPECT_EQ(capture.shown().size(), 1u);
}
