/*
 * Drives three Qt windows that print or export postal payment slips, working through their widgets
 * on a small prepared database. The fixture stores owners, instalments and accounts before a
 * window is built, because the window fills its lists from them. A test then sets scope, dates,
 * owners or minimum, clicks a button by object name and checks what was caught: message boxes,
 * previews, printed pages, file dialogs, progress runs, and the rows of TMPCC and TMPVERS. The
 * capture objects must exist before the click they record. The last tests raise the debtors to 303
 * to check progress, cancelling and clean-up.
 */
#include "support/apptest.h"
#include "support/cupsserver.h"
#include "support/loopwatch.h"
#include "support/progressstages.h"
#include "support/stopatstage.h"

#include "slips_postal/frmSTCC.h"
#include "slips_postal/frmSTCC2.h"
#include "slips_postal/frmSTCC3.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/archivio.h"
#include "shell/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using platform::Icon;

namespace {

// ROSSI (001): BIANCHI ANNA owes one instalment, Alberti Pia two, CONTI UGO three, NERI LUCA nothing.
// Its accounts: the postal one (PTI), a cash account without layout code and one coded "pti".
class SlipWindowTest : public AppTest {
protected:
    // The order matters: the standard data comes before the renaming, because an UPDATE on a
    // person who is not there changes nothing and raises no error.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // Codes and names are sorted differently: by code the order would be BIANCHI, NERI,
        // Alberti, CONTI. The expected lists can therefore tell sorting by name from sorting by
        // code.
        const char *names[][2] = {{"00001", "BIANCHI ANNA"}, {"00002", "NERI LUCA"}, {"00003", "Alberti Pia"},
                                  {"00004", "CONTI UGO"}};
        for (const auto &n : names)
            db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = ? WHERE APE_CODPER = ?"),
                      {QString::fromLatin1(n[1]), QString::fromLatin1(n[0])});
        estate().cause("R1", "0001", "001", 100).cause("R2", "0001", "002", 100).cause("R3", "0001", "003", 100);
        // The totals are 100 for BIANCHI ANNA, 50 + 60 = 110 for Alberti Pia and 3 x 10 = 30 for
        // CONTI UGO. The minimums 50,01 and 1.000 used below work against these sums, so a changed
        // amount changes who gets a slip.
        request("0001", "00001", "R1", 100, "2026-03-31");
        request("0003", "00003", "R1", 50, "2026-03-31");
        request("0003", "00003", "R2", 60, "2026-06-30");
        // The digit in the cause code becomes the month: R1 falls due on 2026-01-28, R2 on
        // 2026-02-28 and R3 on 2026-03-28.
        for (const char *cause : {"R1", "R2", "R3"})
            request("0004", "00004", cause, 10, QStringLiteral("2026-0%1-28").arg(cause[1]));
        account("100", "C/C POSTALE", "PTI");
        account("101", "CASSA", QVariant());
        account("102", "POSTA MINUSCOLA", "pti");
        // The windows preselect the condominium named here while they are being built, so it has
        // to be set before a test constructs one.
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    void request(const QString &unit, const QString &owner, const QString &cause, double amount, const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", "01"}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    // An account takes two rows: ANTIPMOV describes it and ANTIPCON ties its code to condominium
    // 001. A null codban stands for an account without a layout code.
    void account(const QString &code, const QString &descr, const QVariant &codban)
    {
        estate().row("ANTIPMOV", {{"ATI_TIPMOV", code}, {"ATI_DESCR", descr}, {"ATI_CODBAN", codban},
                                  {"ATI_CONTO", "12345678"}, {"ATI_DESCONT1", "CONDOMINIO ROSSI"}});
        estate().row("ANTIPCON", {{"ATC_TIPMOV", code}, {"ATC_CODCON", "001"}});
    }

    static QStringList items(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Once the refusal that named a box has given it the focus back, after its handler.
    static QString focusName(QWidget *window)
    {
        QApplication::processEvents();
        // A window without a focus widget gives an empty name, so the comparison fails with
        // readable text instead of dereferencing null.
        return window->focusWidget() ? window->focusWidget()->objectName() : QString();
    }

    // Finds the account by description, so the tests do not depend on its place in the list.
    // findText returns -1 for an unknown text, so the description must be one stored by the
    // fixture.
    static void chooseAccount(frmSTCC2 &w, const QString &descr)
    {
        choose(&w, "Combokey(2)", w.accounts()->findText(descr));
    }
};

}  // namespace

// The owner boxes open on the first and the last name, a range that covers the whole condominium,
// so an untouched window already passes the checks. The cases that follow break one rule at a
// time.
TEST_F(SlipWindowTest, OpensOnTheCurrentCondominiumAndChecksInOrder)
{
    {
        frmSTCC w(db());
        EXPECT_EQ(w.selection().Combokey(0)->currentText(), QStringLiteral("ROSSI"));
        EXPECT_EQ(w.selection().Combokey(1)->currentIndex(), -1);
        EXPECT_EQ(items(w.selection().ComboP(0)),
                  QStringList({"Alberti Pia", "BIANCHI ANNA", "CONTI UGO", "NERI LUCA"}));
        EXPECT_EQ(w.selection().ComboP(0)->currentText(), QStringLiteral("Alberti Pia"));
        EXPECT_EQ(w.selection().ComboP(1)->currentText(), QStringLiteral("NERI LUCA"));
        EXPECT_EQ(w.selection().txtFields()->text(), QStringLiteral("0,00"));
    }

    // The date case uses neighbouring days, 31/12/2026 before 30/12/2026. The owner case starts at
    // index 2, CONTI UGO, and ends at index 1, BIANCHI ANNA.
    const struct {
        const char *name;
        std::function<void(frmSTCC &)> set;
        QString message;
        QString focus;
    } cases[] = {
        {"no scope after Annulla", [](frmSTCC &w) { click(&w, "Cmd_annulla"); },
         "Selezionare un Condominio o un Supercondominio!", "Combokey(0)"},
        {"one date only", [](frmSTCC &w) { w.selection().MaskEdFields(1)->setText("31/12/2026"); },
         "Selezionare entrambe le date!", "MaskEdFields(0)"},
        {"dates the wrong way",
         [](frmSTCC &w) {
             w.selection().MaskEdFields(0)->setText("31/12/2026");
             w.selection().MaskEdFields(1)->setText("30/12/2026");
         },
         "La data finale deve essere maggiore di quella iniziale!", "MaskEdFields(1)"},
        {"owners the wrong way",
         [](frmSTCC &w) {
             w.selection().ComboP(0)->setCurrentIndex(2);
             w.selection().ComboP(1)->setCurrentIndex(1);
         },
         "Selezionare ordine alfabetico corretto!", "ComboP(0)"},
        {"a lone comma as minimum", [](frmSTCC &w) { w.selection().txtFields()->setText(","); },
         "Numero non corretto!", "txtFields(0)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        platform::ReportCapture reports;
        // A new window for each case, so that no entry of the previous one is left in the fields.
        frmSTCC w(db());
        c.set(w);
        // Drops whatever was shown while the fields were being set, so the exact comparison below
        // concerns the print button alone.
        boxes.clear();
        click(&w, "Cmd_sta");
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        // An ASSERT, because the next check reads the first box and would run past the end of an
        // empty list.
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown()[0].icon, Icon::Critical);
        if (!c.focus.isEmpty()) {
            EXPECT_EQ(focusName(&w), c.focus);
        }
        EXPECT_TRUE(reports.shown().empty());
    }

    // After Annulla the scope lists are full and nothing is chosen; the owner lists are empty.
    frmSTCC w(db());
    click(&w, "Cmd_annulla");
    EXPECT_EQ(items(w.selection().Combokey(0)), QStringList({"ROSSI", "VERDI"}));
    EXPECT_EQ(w.selection().Combokey(0)->currentIndex(), -1);
    EXPECT_EQ(w.selection().ComboP(0)->count(), 0);
    // A supercondominium chosen after the condominium takes its place.
    choose(&w, "Combokey(0)", 0);
    // The two scope boxes exclude each other: this choice puts Combokey(0) back to -1, and
    // scopeCode() gives the supercondominium's 01 instead of 001.
    choose(&w, "Combokey(1)", 0);
    EXPECT_EQ(w.selection().Combokey(0)->currentIndex(), -1);
    EXPECT_TRUE(w.selection().super());
    EXPECT_EQ(w.selection().scopeCode(), QStringLiteral("01"));
}

// A field acts at two moments: it filters keys as they arrive and rewrites its text when the focus
// leaves. The minimum is typed key by key because setText sends no key events.
TEST_F(SlipWindowTest, FieldsCompleteTheYearRefuseBadDatesAndFormatTheMinimum)
{
    frmSTCC w(db());
    QLineEdit *minimum = w.selection().txtFields();
    focusIn(minimum);
    minimum->clear();
    // The point becomes the decimal comma and the x is dropped, which leaves 1,5. The second
    // decimal is added when the focus leaves.
    QTest::keyClicks(minimum, "1.5x");
    EXPECT_EQ(minimum->text(), QStringLiteral("1,5"));
    focusOut(minimum);
    EXPECT_EQ(minimum->text(), QStringLiteral("1,50"));

    // A two-digit year gets its century: 20 becomes 2020 and 45 becomes 1945, so the switch lies
    // between them. 31/02/2020 is well formed but no such day exists; it is refused and its text
    // stays as typed.
    const struct {
        const char *typed;
        const char *shown;
        bool refused;
    } dates[] = {{"05/03/20", "05/03/2020", false}, {"05/03/45", "05/03/1945", false},
                 {"31/02/2020", "31/02/2020", true}};
    for (const auto &d : dates) {
        SCOPED_TRACE(d.typed);
        boxes.clear();
        typeInto(w.selection().MaskEdFields(0), QString::fromLatin1(d.typed));
        EXPECT_EQ(w.selection().MaskEdFields(0)->text(), QString::fromLatin1(d.shown));
        EXPECT_EQ(boxes.texts(), d.refused ? QStringList{"Data non corretta !"} : QStringList{});
        if (d.refused) {
            EXPECT_EQ(boxes.shown()[0].icon, Icon::None);
        }
    }
}

// The minimum is compared with an owner's total, not with single instalments. At 50,01 Alberti Pia
// keeps her instalment of 50 as well, since 50 + 60 = 110, and BIANCHI ANNA passes with 100. CONTI
// UGO stops at 30, which leaves two pages.
TEST_F(SlipWindowTest, PrePrintedSlipsOpenTheTemplateOnePerOwner)
{
    platform::ReportCapture reports;
    frmSTCC w(db());
    w.selection().txtFields()->setText("50,01");
    click(&w, "Cmd_sta");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stcc.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa moduli di versamento postale (prestampato)"));
    EXPECT_EQ(reports.shown()[0].report.pages.size(), 2u);
    // An instalment's description is padded to 30 characters: 8 for "rata 001" and 22 blanks. With
    // a single instalment DESCR2 stays empty.
    EXPECT_EQ(rows("SELECT NOMSTA, SOMMA, DESCR1, DESCR2 FROM TMPCC"),
              QStringList({"Alberti Pia|110,00|rata 001" + QString(22, ' ') + "|rata 002" + QString(22, ' '),
                           "BIANCHI ANNA|100,00|rata 001" + QString(22, ' ') + "|"}));

    // Nothing due in the dates: the message, then the template opens without slips.
    w.selection().MaskEdFields(0)->setText("01/01/2027");
    // The same day at both ends is a valid period, so the run passes the date check and gets as
    // far as finding nothing due.
    w.selection().MaskEdFields(1)->setText("01/01/2027");
    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Nessuna rata selezionata!"});
    ASSERT_EQ(reports.shown().size(), 2u);
    // The two slips of the first print are gone: the table is emptied even when there is nothing
    // new to write.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCC"), 0);
}

// The account's layout code must be exactly PTI. The comparison respects case, so "pti" is refused
// just like CASSA, which has no code.
TEST_F(SlipWindowTest, GenericSlipsNeedAPostalAccount)
{
    platform::ReportCapture reports;
    frmSTCC2 w(db());
    EXPECT_EQ(items(w.accounts()), QStringList({"C/C POSTALE", "CASSA", "POSTA MINUSCOLA"}));
    EXPECT_EQ(w.accounts()->currentIndex(), -1);
    // A marker row, as if left by an earlier print. It survives the refusals, which shows that the
    // account is checked before the table is emptied.
    db().exec(QStringLiteral("INSERT INTO TMPCC (NOMSTA) VALUES ('PRIMA')"));

    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un conto corrente!"});
    EXPECT_EQ(focusName(&w), QStringLiteral("Combokey(2)"));
    for (const char *refused : {"CASSA", "POSTA MINUSCOLA"}) {
        SCOPED_TRACE(refused);
        boxes.clear();
        chooseAccount(w, QString::fromLatin1(refused));
        click(&w, "Cmd_sta");
        EXPECT_EQ(boxes.texts(), QStringList{"Modulo bancario non previsto!"});
        EXPECT_EQ(rows("SELECT NOMSTA FROM TMPCC"), QStringList{"PRIMA"});
    }

    boxes.clear();
    chooseAccount(w, "C/C POSTALE");
    click(&w, "Cmd_sta");
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stcc2.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa moduli di versamento postale (carta bianca)"));
    EXPECT_EQ(reports.shown()[0].report.pages.size(), 3u);
    // One distinct row means that the three slips carry the same account data and that the marker
    // row, which has neither field, has been removed.
    EXPECT_EQ(rows("SELECT DISTINCT CONTO, DESCONT1 FROM TMPCC"), QStringList{"12345678|CONDOMINIO ROSSI"});

    // Another condominium empties the accounts: an account must be chosen again.
    boxes.clear();
    // Index 1 is VERDI, which has no accounts in the fixture, so the earlier choice of C/C POSTALE
    // cannot carry over.
    choose(&w, "Combokey(0)", 1);
    EXPECT_EQ(w.accounts()->count(), 0);
    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un conto corrente!"});
    // Neither scope nor account: only the first message.
    boxes.clear();
    click(&w, "Cmd_annulla");
    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un Condominio o un Supercondominio!"});
}

// The export goes in a fixed order: the account's layout is checked, the dialog asks for a name,
// the name is checked for an extension, and then the file is written. The cases end it at
// successive points.
TEST_F(SlipWindowTest, SlipFileIsProposedChosenAndWritten)
{
    // The proposed file name is built from the clock, here 2024-03-15-09-05, so the time is fixed
    // before the clicks.
    platform::setClock(QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slip.txt"));
    frmSTCC2 w(db());

    // Not a postal account: no dialog.
    platform::DialogScript dialogs;
    chooseAccount(w, "CASSA");
    click(&w, "Cmd_PT");
    EXPECT_EQ(boxes.texts(), QStringList{"Modulo bancario non previsto!"});
    EXPECT_TRUE(dialogs.requests().empty());

    chooseAccount(w, "C/C POSTALE");
    // An empty answer stands for a cancelled dialog. The case that writes must stay last: its file
    // remains on disk, and a later case expecting no file at path would fail.
    const struct {
        const char *name;
        QString answer;
        QString message;
        Icon icon;
        bool written;
    } cases[] = {
        {"cancelled", QString(), QString(), Icon::None, false},
        {"no extension", dir.filePath("bollettini"), "Inserire estensione file!", Icon::Critical, false},
        {"written", path, "Generato il file " + QDir::toNativeSeparators(path) + "!", Icon::Information, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Forgets the request of the previous case, so the count of one below belongs to this
        // click.
        dialogs.clear();
        dialogs.answer(c.answer);
        click(&w, "Cmd_PT");
        ASSERT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Seleziona"));
        EXPECT_EQ(dialogs.requests()[0].folder, defaultDataFolder());
        EXPECT_EQ(dialogs.requests()[0].proposedName, QStringLiteral("2024-03-15-09-05-bollettinipt.txt"));
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.shown()[0].icon, c.icon);
        }
        EXPECT_EQ(QFileInfo::exists(path), c.written);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("bollettini")));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting on LF leaves an empty piece after the last line end, hence four items for three
    // owners. The CR stays at the end of the lines, where startsWith does not look.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);  // three owners, each line ended by CR LF
    EXPECT_TRUE(lines[0].startsWith("Alberti Pia;"));
    EXPECT_TRUE(lines[1].startsWith("BIANCHI ANNA;"));
    EXPECT_TRUE(lines[2].startsWith("CONTI UGO;"));
    file.close();

    // Nothing due: the message and no file.
    QFile::remove(path);
    boxes.clear();
    dialogs.clear();
    dialogs.answer(path);
    w.selection().MaskEdFields(0)->setText("01/01/2027");
    w.selection().MaskEdFields(1)->setText("01/01/2027");
    click(&w, "Cmd_PT");
    EXPECT_EQ(boxes.texts(), QStringList{"Nessuna rata selezionata!"});
    EXPECT_FALSE(QFileInfo::exists(path));
    platform::setClock(QDateTime());
}

TEST_F(SlipWindowTest, ContinuousSlipsPrintOnePagePerOwner)
{
    platform::PrinterCapture printers;
    frmSTCC3 w(db());
    click(&w, "Cmd_sta");
    ASSERT_EQ(printers.recordings().size(), 1u);
    EXPECT_EQ(printers.last()->pages, 3);
    // The index is the place among the texts of the page, 8 on page 1 and 4 on page 3, so a change
    // in what is drawn before the name shifts it.
    EXPECT_EQ(printers.last()->textOf(1).value(8), QStringLiteral("Alberti Pia"));
    EXPECT_EQ(printers.last()->textOf(3).value(4), QStringLiteral("CONTI UGO"));

    // A minimum nobody reaches: nothing printed, no message.
    w.selection().txtFields()->setText("1.000");
    click(&w, "Cmd_sta");
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(printers.recordings().size(), 1u);
}

// The continuous forms name no paper: on a queue loaded with A3 they go out as A3, the right-hand copy (from
// 240 mm) whole on the sheet.
TEST_F(SlipWindowTest, ContinuousSlipsGoOutOnThePaperOfTheirQueue)
{
    CupsServer server;
    CupsServer::requireRunning(server);
    // An ASSERT, because with another default paper the size checks below would prove nothing.
    ASSERT_TRUE(server.setDefaultMedia(CupsServer::kKeeps, QStringLiteral("A3")));
    frmSTCC3 w(db());
    click(&w, "Cmd_sta");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    const std::vector<CupsServer::Job> jobs = server.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, w.windowTitle());
    EXPECT_EQ(jobs[0].pages(), 3);
    EXPECT_EQ(jobs[0].media, "A3");
    // Upright A3 is 297 mm wide and holds the copy that starts at 240 mm; upright A4, at 210 mm,
    // would lose it. The 1 mm margin allows for rounding in the paper size.
    EXPECT_NEAR(jobs[0].firstSheetMm().width(), 297, 1);
    EXPECT_NEAR(jobs[0].firstSheetMm().height(), 420, 1);
}

namespace {

constexpr int kMany = 300;  // past the report engine's pulse of 256 rows
constexpr int kDue = kMany + 3;  // the many owners and the three of the fixture who owe

// value(0) gives an empty string for a run without labels, which is how the counted stages appear
// between the labelled waits.
QStringList firstLabels(const platform::ProgressCapture &progress)
{
    QStringList out;
    for (const auto &run : progress.runs())
        out << run.labels.value(0);
    return out;
}

}  // namespace

// The continuous forms of a large condominium are gathered and drawn owner by owner under the progress with
// "Annulla", every stage counted to its end with the window alive; every owner gets his form.
TEST_F(SlipWindowTest, ContinuousSlipsOfALargeCondominiumShowTheirProgress)
{
    // The owners must be stored before the window is built, because its owner range is set on
    // opening and ends at the last name.
    estate().manyOwners("0001", "001", "R1", kMany);
    frmSTCC3 w(db());
    const platform::PrinterCapture printers;
    platform::ProgressCapture progress;
    const LoopWatch watch;
    click(&w, "Cmd_sta");
    // The runs come in pairs, a labelled wait that can be cancelled and then its counted stage: 0
    // and 1 gather the amounts, 2 and 3 print.
    EXPECT_EQ(firstLabels(progress), QStringList({"Preparazione della stampa in corso...", "", "Stampa in corso...", ""}));
    EXPECT_TRUE(progress.runs()[0].cancellable);
    EXPECT_TRUE(progress.runs()[2].cancellable);
    expectCountedToTheEnd(progress.runs()[1]);
    EXPECT_EQ(progress.runs()[1].total, kDue);
    expectCountedToTheEnd(progress.runs()[3]);
    // Printing counts an owner twice, once when the form is made and once when it is drawn: 2 x
    // 303 = 606.
    EXPECT_EQ(progress.runs()[3].total, 2 * kDue);
    expectEveryStageTurned(progress, watch);
    ASSERT_EQ(printers.recordings().size(), 1u);
    EXPECT_EQ(printers.last()->documents, 1);
    EXPECT_EQ(printers.last()->pages, kDue);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// "Annulla" at a step, while the amounts are gathered or while the forms are made or drawn, prints nothing,
// shows nothing and leaves the gathering's work tables empty.
TEST_F(SlipWindowTest, AStopOfTheContinuousSlipsAtAnyStepPrintsNothing)
{
    estate().manyOwners("0001", "001", "R1", kMany);
    frmSTCC3 w(db());
    // A stop names a wait and the step at which "Annulla" is pressed. Gathering has 303 steps and
    // is cut at 151. Printing has 606: step 3 is among the forms being made, and 303 + 151 = 454
    // among those being drawn.
    const StageStop stops[] = {
        {"gathering", "Preparazione della stampa in corso...", kDue / 2},
        {"forms made", "Stampa in corso...", 3},
        {"forms drawn", "Stampa in corso...", kDue + kDue / 2},
    };
    // One window serves the three stops, so a cancelled print must leave it able to start again.
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.name);
        boxes.clear();
        const platform::PrinterCapture printers;
        platform::ProgressCapture progress;
        pressStoppedAt(&w, "Cmd_sta", progress, stop);
        // A stop during gathering can come before a recording exists, so last() is called just
        // when there is one. A recording that was begun must hold no finished document and no
        // text.
        EXPECT_TRUE(printers.recordings().empty() || printers.last()->documents == 0);
        EXPECT_TRUE(printers.recordings().empty() || printers.last()->texts.empty());
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(firstLabels(progress).last(), QStringLiteral("Chiusura della stampa in corso..."));
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERS"), 0);
        EXPECT_FALSE(db().inTransaction());
    }
}

// The slips of the preview windows are written to their work table under the same progress, and the table is
// emptied when the window closes.
TEST_F(SlipWindowTest, PrePrintedSlipsOfALargeCondominiumAreWrittenWithTheWindowAliveAndEmptiedOnClose)
{
    estate().manyOwners("0001", "001", "R1", kMany);
    platform::ReportCapture reports;
    frmSTCC w(db());
    w.show();
    {
        // This block ends the capture and the watch before the window closes, so they cover the
        // print alone.
        platform::ProgressCapture progress;
        const LoopWatch watch;
        click(&w, "Cmd_sta");
        ASSERT_EQ(reports.shown().size(), 1u);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCC"), kDue);
        // The gathering, then the slips written and laid out: two waits, each owner counted in both.
        EXPECT_EQ(firstLabels(progress).count(QStringLiteral("Preparazione della stampa in corso...")), 2);
        const auto counted = std::count_if(progress.runs().begin(), progress.runs().end(),
                                           [](const platform::ProgressCapture::Run &run) { return run.total == kDue; });
        // Two counted stages are required and more are accepted, since a further stage with the
        // same total is no error.
        EXPECT_GE(counted, 2);
        expectEveryStageTurned(progress, watch);
    }
    click(&w, "Cmd_esci");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCC"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERS"), 0);
}
