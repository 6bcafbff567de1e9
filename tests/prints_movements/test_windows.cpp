/*
 * Drives the six movement print windows as a user would, by choosing list entries, ticking boxes,
 * typing dates and clicking buttons, and checks what each window then allows and prints. The state
 * of the grouping boxes is read as one short string, the print as the template name, title and
 * lines caught by a capture object, and the gathered rows straight from the work tables. Refusals
 * are read from the message boxes collected by the fixture. The last tests use thousands of
 * movements to check that gathering keeps the event loop turning, that a cancelled print leaves no
 * rows behind, and that closing a window empties its work tables.
 */
#include "printestate.h"

#include "support/annullaclicker.h"
#include "support/loopwatch.h"

#include "prints_movements/frmMOVSTA.h"
#include "prints_movements/frmMOVSTAA.h"
#include "prints_movements/frmMOVSTAB.h"
#include "prints_movements/frmMOVSTAC.h"
#include "prints_movements/frmMOVSTAF.h"
#include "prints_movements/frmMOVSTAR.h"
#include "prints_movements/layoutcodes.h"

#include "forms/worktables.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "platform/report.h"

#include <QCheckBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Null when the window has no box of that name; groups() relies on this to skip the Check1 boxes a
// window lacks.
QCheckBox *box(QWidget *w, const QString &name) { return w->findChild<QCheckBox *>(name); }
QComboBox *list(QWidget *w, int index) { return w->findChild<QComboBox *>(QStringLiteral("Combokey(%1)").arg(index)); }
QRadioButton *option(QWidget *w, const QString &name) { return w->findChild<QRadioButton *>(name); }
QLineEdit *dateField(QWidget *w, int index)
{
    return w->findChild<QLineEdit *>(QStringLiteral("MaskEdFields(%1)").arg(index));
}
// Keeps the list's own order and any trailing blanks, so a comparison also fails on a wrong sort
// or a trimmed name.
QStringList entries(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
// Ticked, locked: "1L"; ticked, usable: "1"; unticked, locked: "0L"; unticked, usable: "0".
QString stateOf(QAbstractButton *b) { return QString(b->isChecked() ? "1" : "0") + (b->isEnabled() ? "" : "L"); }
// Lists Check1(0) to Check1(2) and then Check2, parted by blanks. A missing Check1 leaves no gap,
// so "0 0 0L" comes from a window with two of them and "0 0 0 0L" from one with three. Check2 is
// read without a test and must exist.
QString groups(QWidget *w)
{
    QStringList out;
    for (int i = 0; i < 3; ++i)
        if (QCheckBox *b = box(w, QStringLiteral("Check1(%1)").arg(i)))
            out << stateOf(b);
    out << stateOf(box(w, "Check2"));
    return out.join(' ');
}

class Windows : public PrintEstate {
protected:
    void SetUp() override
    {
        PrintEstate::SetUp();
        printDay();
        Estate e = estate();
        // Accounts the other-accounts window must not offer: its test expects only DEPOSITO and
        // F24 in the list.
        e.finalRow("0001", "ZY", "", "RISERVATO", "D").finalRow("0001", "$", "", "RISERVATO", "D");
        // Ties type 100 to condominium 001, so that choosing this account in the bank window can
        // narrow the condominium list to a single entry.
        e.row("ANTIPCON", {{"ATC_TIPMOV", "100"}, {"ATC_CODCON", "001"}});
        // Dated before March 2004 on purpose: a print from 01/03/2004 has to carry this 100 into
        // its opening row instead of listing it.
        move("0000001", "0001", "004", "2004-02-10", "D", 100);
        move("0000002", "0001", "004", "2004-03-10", "A", 30);
        move("0000003", "0001", "003", "2004-03-10", "A", 30, {{"AMO_CODFOR", "00001"}});
    }

    // Gives the file name without its folder, or a null string when nothing was shown, so a print
    // that was refused fails the comparison instead of reading past the end of the list.
    QString lastTemplate() const
    {
        return capture.shown().empty() ? QString() : capture.shown().back().templatePath.section('/', -1);
    }

    // A fixture member, and googletest builds a new fixture for each test, so the count of shown
    // prints starts from zero every time.
    platform::ReportCapture capture;
};

}  // namespace

TEST_F(Windows, EachWindowOpensInItsStartingState)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
        QStringList condominiums;
        const char *groups;
        const char *dates;
    };
    // The bank window alone differs here: its condominium list stays empty until an account is
    // chosen.
    const QStringList both{"ROSSI", "VERDI"};
    const Case cases[] = {
        {"frmMOVSTA", [&] { return new frmMOVSTA(db()); }, both, "0 0 0 0L", "__/__/____"},
        {"frmMOVSTAC", [&] { return new frmMOVSTAC(db()); }, both, "0 0 0L", "__/__/____"},
        {"frmMOVSTAR", [&] { return new frmMOVSTAR(db()); }, both, "0 0 0L", "16/03/2005"},
        {"frmMOVSTAB", [&] { return new frmMOVSTAB(db()); }, {}, "0L 0L 1L", "__/__/____"},
        {"frmMOVSTAA", [&] { return new frmMOVSTAA(db()); }, both, "0L 0L 0L", "__/__/____"},
        {"frmMOVSTAF", [&] { return new frmMOVSTAF(db()); }, both, "0 0 0 0", "__/__/____"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        EXPECT_EQ(entries(list(w.get(), 0)), c.condominiums) << c.name;
        // No entry is chosen at the start even where the list is filled; a preselected condominium
        // would already have locked boxes.
        EXPECT_EQ(list(w.get(), 0)->currentIndex(), -1) << c.name;
        EXPECT_EQ(groups(w.get()), c.groups) << c.name;
        // An empty date shows its mask; only the withholdings window opens with a day filled in,
        // the same one in both fields.
        EXPECT_EQ(dateField(w.get(), 0)->displayText(), c.dates) << c.name;
        EXPECT_EQ(dateField(w.get(), 1)->displayText(), c.dates) << c.name;
        EXPECT_TRUE(option(w.get(), "OptionEL(0)")->isChecked()) << c.name;
        // The chosen currency is a Tab stop, and each has its access key.
        EXPECT_TRUE(option(w.get(), "OptionEL(0)")->focusPolicy() & Qt::TabFocus) << c.name;
        EXPECT_EQ(option(w.get(), "OptionEL(0)")->text(), "E&uro") << c.name;
        EXPECT_EQ(option(w.get(), "OptionEL(1)")->text(), "Li&re") << c.name;
    }
}

TEST_F(Windows, MovementsWindowChainsItsListsAndBoxes)
{
    frmMOVSTA w(db());
    choose(&w, "Combokey(0)", 0);  // ROSSI
    // The choice of a condominium fills the year list, latest year first, and ticks and locks the
    // first grouping; choosing the year below does the same to the second.
    EXPECT_EQ(entries(list(&w, 2)), (QStringList{"ROSSI 2004", "ROSSI 2003"}));
    EXPECT_EQ(groups(&w), "1L 0 0 0L");
    choose(&w, "Combokey(2)", 0);
    EXPECT_EQ(groups(&w), "1L 1L 0 0L");
    // The middle dot parts account, sub-account and description. The account's own row has no
    // sub-account, hence two dots in a row: 10, nothing, SPESE GENERALI.
    const QString dot(QChar(0x00B7));
    EXPECT_EQ(entries(list(&w, 5)), (QStringList{"10" + dot + dot + "SPESE GENERALI", "10" + dot + "001" + dot + "PULIZIA"}));

    choose(&w, "Combokey(5)", 1);  // a sub-account
    EXPECT_EQ(groups(&w), "1L 1L 1L 0L");
    // The label names the parent account, 10, although the entry chosen is its sub-account 001.
    EXPECT_EQ(w.findChild<QLabel *>("LabelConto")->text(), "10 SPESE GENERALI");
    click(&w, "Cmd_vis");
    // The template name is built from the print's base name, a layout code and a currency letter:
    // stMovsta, A1 and E for euro. Choosing the account's own row instead of a sub-account changes
    // the code to A2.
    EXPECT_EQ(lastTemplate(), "stMovstaA1E.RPT");
    choose(&w, "Combokey(5)", 0);  // the account's own row
    EXPECT_EQ(groups(&w), "1L 1L 0 0L");
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstaA2E.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa movimenti");

    // Choosing the supercondominium selects its option without resetting; clicking an option resets.
    choose(&w, "Combokey(1)", 0);
    EXPECT_TRUE(option(&w, "Option2")->isChecked());
    // Selecting the option from code must leave the list's choice in place; a reset at this point
    // would wipe the entry the user has just picked.
    EXPECT_EQ(list(&w, 1)->currentIndex(), 0);
    EXPECT_EQ(list(&w, 0)->currentIndex(), -1);
    click(&w, "Option1");
    EXPECT_EQ(list(&w, 1)->currentIndex(), -1);
    // The reset also empties the lists that depended on the condominium, so no year or account of
    // the former choice can be printed.
    EXPECT_EQ(list(&w, 2)->count(), 0);
    EXPECT_EQ(groups(&w), "0 0 0 0L");
    EXPECT_TRUE(w.findChild<QLabel *>("LabelConto")->text().isEmpty());
}

TEST_F(Windows, ALockedTotalsBoxLeftTickedRefusesThePrintAndKeepsThePreviousRows)
{
    frmMOVSTA w(db());
    choose(&w, "Combokey(0)", 0);
    click(&w, "Check1(1)");
    click(&w, "Check2");
    EXPECT_EQ(groups(&w), "1L 1 0 1");
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstaC1NE.RPT");
    // Taken after a print that went through, to show later that the refused one did not touch the
    // work table.
    const QStringList before = printed();

    click(&w, "Check1(1)");  // no row of the table: the box is locked with its tick
    EXPECT_EQ(groups(&w), "1L 0 0 1L");
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezione - raggruppamento non previsto!"});
    // Still the one preview of the first print: the refusal comes before anything is shown.
    EXPECT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(printed(), before);

    click(&w, "Cmd_annulla");
    EXPECT_EQ(groups(&w), "0 0 0 0L");
    EXPECT_EQ(list(&w, 0)->currentIndex(), -1);
}

TEST_F(Windows, CashPrintShowsItsTemplateTitleAndOpeningRowFirst)
{
    frmMOVSTAC w(db());
    typeInto(dateField(&w, 0), "01/03/2004");
    typeInto(dateField(&w, 1), "31/03/2004");
    click(&w, "Cmd_vis");
    ASSERT_EQ(lastTemplate(), "stMovstacDE.RPT");
    const auto &shown = capture.shown().back();
    EXPECT_EQ(shown.title, "Stampa cassa contanti");
    // Two detail lines are expected: the opening row and one movement of March.
    const auto details = shown.report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 2u);
    // The opening balance is dated the day before the first date typed; 2004 is a leap year, so
    // 01/03/2004 gives 29/02/2004.
    EXPECT_EQ(details[0].cells[0].text, "     RIPORTO AL 29/02/2004");
    // Only the last two cells are compared, the two amounts: the 100 of 10 February in the first
    // and nothing in the second. The 30 posted in March must not be in them.
    EXPECT_EQ(details[0].texts().mid(details[0].texts().size() - 2), (QStringList{"100,00", "0,00"}));

    click(&w, "OptionEL(1)");
    click(&w, "Check1(1)");  // ticks the grouping by condominium too
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstacFL.RPT");

    // "Annulla" keeps the dates and the currency.
    choose(&w, "Combokey(0)", 0);
    click(&w, "Cmd_annulla");
    EXPECT_EQ(groups(&w), "0 0 0L");
    EXPECT_EQ(list(&w, 2)->count(), 0);
    EXPECT_EQ(dateField(&w, 1)->displayText(), "31/03/2004");
    EXPECT_TRUE(option(&w, "OptionEL(1)")->isChecked());

    // Emptying one date is enough for the refusal, though the other is still filled in; the count
    // of two previews below shows that no third print was made.
    typeInto(dateField(&w, 1), "");
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare entrambe le date!"});
    EXPECT_EQ(capture.shown().size(), 2u);
}

TEST_F(Windows, DateFieldsCompleteTheYearAndRefuseNonDates)
{
    frmMOVSTAC w(db());
    QLineEdit *field = dateField(&w, 0);
    struct Case {
        const char *typed;
        const char *reads;
        bool refused;
    };
    // Two-digit years are completed to a century on either side of a turning point: 07 becomes
    // 2007, 45 becomes 1945. A day or month that does not exist, or the year 0999, brings the
    // message but leaves the typed text in the field. An empty field is accepted.
    const Case cases[] = {
        {"12/05/07", "12/05/2007", false}, {"12/05/45", "12/05/1945", false}, {"31/04/2004", "31/04/2004", true},
        {"15/13/2004", "15/13/2004", true}, {"01/01/0999", "01/01/0999", true}, {"", "__/__/____", false},
    };
    for (const Case &c : cases) {
        // The boxes add up from case to case, so without this an accepted date would be compared
        // with the message of an earlier refusal.
        boxes.clear();
        typeInto(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->displayText(), c.reads) << c.typed;
        EXPECT_EQ(boxes.texts(), c.refused ? QStringList{"Data non corretta !"} : QStringList{}) << c.typed;
    }
}

TEST_F(Windows, InvoicesWindowGroupingRulesAnswerEachOther)
{
    {
        // Every block opens a window of its own, because the rules depend on the order of the
        // clicks and a former choice would change the outcome.
        frmMOVSTAF w(db());
        click(&w, "Check1(0)");  // "Fornitore": rule 2 locks "Gestione"
        EXPECT_EQ(groups(&w), "1 0 0L 0");
        click(&w, "Check1(1)");  // the one state whose order the user chooses
        EXPECT_TRUE(option(&w, "Option3")->isEnabled());
        // Neither order is preselected, so the first print below is refused; it goes through once
        // Option4 is clicked.
        EXPECT_FALSE(option(&w, "Option3")->isChecked() || option(&w, "Option4")->isChecked());
        click(&w, "Cmd_vis");
        EXPECT_EQ(boxes.texts(), QStringList{"Selezione - raggruppamento non previsto!"});
        click(&w, "Option4");
        click(&w, "Cmd_vis");
        EXPECT_EQ(lastTemplate(), "stMovstafF5BE.RPT");
    }
    {
        frmMOVSTAF w(db());
        click(&w, "Check1(2)");  // "Gestione": ticks the owner grouping, locks "Fornitore"
        EXPECT_EQ(groups(&w), "0L 1 1 0");
    }
    {
        frmMOVSTAF w(db());
        // The blank after SRL belongs to the expected name and shows up again in the printed rows;
        // it must not be trimmed.
        EXPECT_EQ(entries(list(&w, 3)), (QStringList{"BIANCHI LUCA", "D'ANGELO SRL "}));
        choose(&w, "Combokey(3)", 1);  // a supplier: rule 2 locks "Gestione"
        EXPECT_EQ(groups(&w), "1L 0 0L 0L");
        click(&w, "Check1(1)");  // rule 1: the year follows the owner
        EXPECT_EQ(groups(&w), "1L 1 1L 0");
        click(&w, "Cmd_vis");
        EXPECT_EQ(lastTemplate(), "stMovstafC3E.RPT");
        // The supplier has one movement, a credit of 30, stored here as -30; the row before it,
        // with 0, is the opening one. The rowid order keeps the opening row first.
        EXPECT_EQ(rows("SELECT RSOCF, AVERE FROM TMPMOVSTA ORDER BY rowid"),
                  (QStringList{"D'ANGELO SRL |0", "D'ANGELO SRL |-30"}));
    }
    {
        frmMOVSTAF w(db());
        click(&w, "Check3");  // "Senza fornitore"
        EXPECT_EQ(list(&w, 3)->count(), 0);
        EXPECT_EQ(groups(&w), "1L 0 0L 0L");
        click(&w, "Check1(1)");
        EXPECT_EQ(groups(&w), "1L 1 1L 0");
        // Unticking does not bring the suppliers back or unlock anything: list and boxes stay as
        // they were.
        click(&w, "Check3");
        EXPECT_EQ(list(&w, 3)->count(), 0);
        EXPECT_EQ(groups(&w), "1L 1 1L 0");
    }
    {
        frmMOVSTAF w(db());
        choose(&w, "Combokey(0)", 0);  // no supplier: "Fornitore" and the owner ticked and locked
        EXPECT_EQ(groups(&w), "1L 1L 0 0L");
        frmMOVSTAF v(db());
        choose(&v, "Combokey(3)", 0);
        // The order matters: with the supplier chosen first, the condominium locks the owner and
        // the year and leaves the last box usable, while without a supplier that box stays locked.
        choose(&v, "Combokey(0)", 0);  // with a supplier: the owner and the year
        EXPECT_EQ(groups(&v), "1L 1L 1L 0");
        click(&v, "Cmd_vis");
        EXPECT_EQ(lastTemplate(), "stMovstafB2E.RPT");
    }
}

TEST_F(Windows, InvoicesWindowResetPutsTheBlankSupplierFirst)
{
    frmMOVSTAF w(db());
    click(&w, "Check3");
    click(&w, "Cmd_annulla");
    EXPECT_EQ(groups(&w), "0 0 0 0L");
    EXPECT_FALSE(box(&w, "Check3")->isChecked());
    // The list has one entry more than when the window opens, where it starts directly with
    // BIANCHI LUCA; index 0 now means the blank supplier.
    EXPECT_EQ(entries(list(&w, 3)), (QStringList{"", "BIANCHI LUCA", "D'ANGELO SRL "}));
    choose(&w, "Combokey(3)", 0);
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstafC1E.RPT");
    EXPECT_EQ(printed(), QStringList{"|     RIPORTO||0|0"});  // nothing stored with "00000"
}

TEST_F(Windows, BankWindowUnlocksWithAnAccountAndOrdersByMovementDateWhenGrouped)
{
    frmMOVSTAB w(db());
    // Printing works with no account chosen, with a layout code of its own, O.
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstabOE.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa conti correnti");

    choose(&w, "Combokey(3)", 0);  // Banca dell'Adriatico, linked to ROSSI only
    EXPECT_EQ(entries(list(&w, 0)), QStringList{"ROSSI"});
    EXPECT_EQ(list(&w, 1)->count(), 0);
    EXPECT_EQ(groups(&w), "0 0 0L");
    // The order by movement date is preset and can be changed only while nothing is grouped, which
    // is why Option4 is clicked before the first box.
    EXPECT_EQ(stateOf(option(&w, "Option3")), "1");
    click(&w, "Option4");
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstabD1E.RPT");
    // The opening row must name the account too, although it stems from no single movement.
    EXPECT_EQ(value("SELECT DESCRCC FROM TMPMOVSTA WHERE DESCRB LIKE '%RIPORTO'").toString(), "Banca dell'Adriatico");

    click(&w, "Check1(0)");  // a grouping goes back to the movement date and locks the order
    EXPECT_EQ(stateOf(option(&w, "Option3")), "1L");
    EXPECT_EQ(stateOf(option(&w, "Option4")), "0L");
    EXPECT_EQ(groups(&w), "1 0 0");
    choose(&w, "Combokey(0)", 0);  // no box changes: the availability stays
    EXPECT_EQ(groups(&w), "1L 0 0");

    click(&w, "Cmd_annulla");
    EXPECT_EQ(groups(&w), "0L 0L 1L");
    // Back to the opening state, in which a condominium cannot be chosen before an account.
    EXPECT_FALSE(list(&w, 0)->isEnabled());
    EXPECT_EQ(list(&w, 3)->currentIndex(), -1);
}

TEST_F(Windows, OtherAccountsWindowLocksItsDatesAfterTheReset)
{
    frmMOVSTAA w(db());
    EXPECT_EQ(entries(list(&w, 3)), (QStringList{"DEPOSITO", "F24"}));  // the reserved ones left out
    EXPECT_TRUE(dateField(&w, 0)->isEnabled());
    // The reset leaves the window stricter than it was at opening: the dates are locked until an
    // account is chosen again.
    click(&w, "Cmd_annulla");
    EXPECT_FALSE(dateField(&w, 0)->isEnabled());
    choose(&w, "Combokey(3)", 0);
    EXPECT_TRUE(dateField(&w, 0)->isEnabled());
    EXPECT_EQ(groups(&w), "0 0 0L");
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstaaDE.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa conti altri");
}

TEST_F(Windows, WithholdingsWindowPrintsTheSixteenthUnderTheMovementsTitleAsAJobOfItsOwn)
{
    // One movement on each side of the preset date: the 12 of the 15th can only appear in the
    // opening row, the 13 of the 16th as a line of its own.
    move("0000010", "0001", "002", "2005-03-15", "A", 12);
    move("0000011", "0001", "002", "2005-03-16", "A", 13);
    frmMOVSTAR w(db());
    click(&w, "Cmd_vis");
    EXPECT_EQ(lastTemplate(), "stMovstarDE.RPT");
    // Title and job name differ on purpose here: the page carries the title of the movements
    // print, while the queue needs a name that tells this job apart.
    EXPECT_EQ(capture.shown().back().title, "Stampa movimenti");
    EXPECT_EQ(capture.shown().back().jobName, "Stampa ritenute da pagare");
    EXPECT_EQ(printed(), (QStringList{"DAL 16/03/2005 AL 16/03/2005|     RIPORTO AL 15/03/2005||0|12",
                                      "DAL 16/03/2005 AL 16/03/2005|ROSSI|0000011|0|13"}));
}

TEST_F(Windows, EveryLayoutCodeHasBothTemplatesAndEachRenders)
{
    // The work tables are filled beforehand so that the templates have rows to render.
    MovementPrint::fill(db(), request(PrintKind::Banks, "01/03/2004", "31/03/2004"));
    MovementPrint::fill(db(), request(PrintKind::Cash, "01/03/2004", "31/03/2004"));
    // The withholdings print shares the layout codes of the cash print, so one table is paired
    // with two base names.
    const std::pair<const char *, const LayoutTable &(*)()> prints[] = {
        {"stMovsta", &LayoutTables::movements}, {"stMovstac", &LayoutTables::cash},
        {"stMovstar", &LayoutTables::cash},     {"stMovstab", &LayoutTables::banks},
        {"stMovstaf", &LayoutTables::invoices}, {"stMovstaa", &LayoutTables::others},
    };
    for (const auto &[base, table] : prints)
        for (const LayoutRow &row : table())
            for (const char *currency : {"E", "L"}) {
                const QString name = QLatin1String(base) + row.code + QLatin1String(currency);
                // Wrapped for each template, so that one that throws is reported by name and the
                // loop goes on to the others. The grand total shows that the report was laid out
                // to its end.
                EXPECT_NO_THROW({
                    const auto r = platform::Report::render(db(), platform::templatePath(name), "Stampa");
                    EXPECT_FALSE(r.linesOf(platform::ReportLine::Kind::GrandTotal).empty()) << name.toStdString();
                }) << name.toStdString();
            }
}


// The movements print and the cash print of the whole studio gather their rows with the window alive all
// the while: every stage of the gathering turns the event loop.
TEST_F(Windows, AWholeStudioPrintGathersItsRowsWithoutFreezingTheWindow)
{
    estate().manyMovements("0001", 200000);
    for (const PrintKind kind : {PrintKind::Movements, PrintKind::Cash}) {
        SCOPED_TRACE(MovementPrint::title(kind).toStdString());
        platform::ProgressCapture progress;
        // Made just before the gathering and kept until the check, so that it covers the whole run
        // and none of the slow entering of the movements.
        const LoopWatch watch;
        EXPECT_TRUE(gatherForPrint([&] { MovementPrint::fill(db(), request(kind, "01/01/2004", "31/12/2026")); }, [] {}));
        // With no recorded run there would be no stage to check.
        ASSERT_FALSE(progress.runs().empty());
        expectEveryStageTurned(progress, watch);
        EXPECT_GT(count("SELECT COUNT(*) FROM TMPMOVSTA"), 200000);
    }
}

// "Annulla" while the movements print gathers its rows stops the gathering statement itself: no preview,
// no box, and no row is left in the work tables.
TEST_F(Windows, AnnullaStopsTheMovementPrintWhileItGathersItsRows)
{
    // Enough rows for the gathering to be still under way when the button is clicked.
    estate().manyMovements("0001", 20000);
    frmMOVSTA w(db());
    platform::ProgressCapture progress;
    {
        // Lives only as long as the click, so it cannot cancel anything done afterwards.
        const AnnullaClicker annulla;
        click(&w, "Cmd_vis");
    }
    // The gathering's run, then the emptying's: the preview never started reading.
    ASSERT_EQ(progress.runs().size(), 2u);
    EXPECT_TRUE(progress.runs()[0].cancellable);
    // value(0) yields an empty string when a run has no label, so the check fails plainly instead
    // of reading out of range.
    EXPECT_EQ(progress.runs()[1].labels.value(0), QStringLiteral("Chiusura della stampa in corso..."));
    EXPECT_TRUE(capture.shown().empty());
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPMOVSTA"), 0);
    // A statement stopped halfway must not leave its transaction open, or later writes on this
    // connection would fall into it.
    EXPECT_FALSE(db().inTransaction());
}

// "Annulla" once the rows are gathered, while the pages are laid out, ends the print as a stop while they
// are gathered does: no preview, no box, and the work tables emptied at once, the window still open.
TEST_F(Windows, AnnullaWhileThePagesAreLaidOutEmptiesTheWorkTablesAtOnce)
{
    estate().manyMovements("0001", 20000);
    frmMOVSTA w(db());
    // Needed for the visibility check at the end: a window never shown would count as hidden
    // whatever the cancelled print did.
    w.show();
    platform::ProgressCapture progress;
    progress.cancelAt(1);  // the layout's second step: the first was taken
    click(&w, "Cmd_vis");
    const auto &runs = progress.runs();
    // The layout run is looked up by its label, since its place among the recorded runs is not
    // fixed here.
    const auto layout = std::find_if(runs.begin(), runs.end(), [](const platform::ProgressCapture::Run &run) {
        return run.labels.value(0) == QStringLiteral("Preparazione delle pagine della stampa in corso...");
    });
    ASSERT_NE(layout, runs.end());
    // Two steps or more prove that the stop fell within the layout and not before it.
    EXPECT_GE(layout->steps.size(), 2u);
    EXPECT_EQ(runs.back().labels.value(0), QStringLiteral("Chiusura della stampa in corso..."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(capture.shown().empty());
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPMOVSTA"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPMOVSTAR"), 0);
    EXPECT_FALSE(db().inTransaction());
}

// A print's work tables are emptied when its window closes, whichever way it is closed.
TEST_F(Windows, ClosingAPrintWindowEmptiesItsWorkTables)
{
    const std::function<void(QDialog &)> closings[] = {
        [](QDialog &w) { click(&w, "Cmd_esci"); },
        [](QDialog &w) { w.close(); },  // the close box
    };
    for (const auto &closeWindow : closings) {
        // A new window for each way of closing, filled by a print of its own.
        frmMOVSTAC w(db());
        w.show();
        typeInto(dateField(&w, 0), "01/03/2004");
        typeInto(dateField(&w, 1), "31/03/2004");
        click(&w, "Cmd_vis");
        ASSERT_EQ(lastTemplate(), "stMovstacDE.RPT");
        // Both tables must hold rows before the window closes; otherwise finding them empty
        // afterwards would prove nothing.
        ASSERT_GT(count("SELECT COUNT(*) FROM TMPMOVSTAR"), 0);
        ASSERT_GT(count("SELECT COUNT(*) FROM TMPMOVSTA"), 0);
        // Started after the print, so that the single run expected below is the emptying alone.
        platform::ProgressCapture progress;
        closeWindow(w);
        EXPECT_FALSE(w.isVisible());
        // A large table is emptied with the window kept alive.
        ASSERT_EQ(progress.runs().size(), 1u);
        EXPECT_GT(progress.runs()[0].pulses, 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPMOVSTAR"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPMOVSTA"), 0);
    }
}
