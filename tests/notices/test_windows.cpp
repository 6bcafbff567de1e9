/*
 * Drives the notice, letter text and circular windows through their own buttons, lists and grids
 * on a test database, and checks what reaches the user, the printer, the reports and the tables.
 * The fixture fills the database, then a test builds a window, queues answers to its questions,
 * starts its captures and presses the button; the recordings are read afterwards.
 * CondominioCorrente is global state from which the windows take their opening choice, so it has
 * to be set before a window is built. The last tests print for 120 extra owners, to watch the
 * progress stages and the effect of a stop.
 */
#include "support/apptest.h"
#include "support/loopwatch.h"
#include "support/progressstages.h"
#include "support/stopatstage.h"

#include "notices/frmAVVCRE.h"
#include "notices/frmAVVCREGRID.h"
#include "notices/frmCIRETI.h"
#include "notices/frmSTA4.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

using platform::Answer;
using platform::Icon;

namespace {

// Condominium 001 starts with one letter text and three requests of two owners: BIANCHI ANNA owes
// 100, NERI LUCA 50 + 60 = 110. The tests that count notices rely on exactly these two owing, so
// another request here would change their numbers and kDue.
class NoticeWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The print name is joined from surname and name, as in "BIANCHI ANNA", because the tests
        // look for that form in the owner lists and on the printed letters.
        for (const char *code : {"00001", "00002", "00003", "00004", "00005"})
            db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = APE_COGNOME || ' ' || APE_NOME WHERE APE_CODPER = ?"),
                      {QString::fromLatin1(code)});
        estate().cause("R1", "0001", "001", 100).cause("R2", "0001", "002", 100);
        request("0001", "00001", "R1", 100, "2026-03-31");
        // Two requests on two due dates for the same owner: he must still get a single letter.
        request("0002", "00002", "R1", 50, "2026-03-05");
        request("0002", "00002", "R2", 60, "2026-06-30");
        text("00001", "001", "  ", "Avviso");
        // Set before any window is built, so that the windows open on this condominium.
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    // Condominium, supercondominium and year are fixed; what varies is who owes how much, for
    // which cause and by when.
    void request(const QString &unit, const QString &owner, const QString &cause, double amount, const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", "01"}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    // A text belongs to a condominium or to a supercondominium, and the other key is passed as
    // blanks: two for codsup, three for codcon. The body is the same for every text made here, so
    // a printed body cannot tell one letter from another.
    void text(const QString &code, const QString &codcon, const QString &codsup, const QString &descr)
    {
        estate().row("ANTESTI", {{"ATA_CODTES", code}, {"ATA_CODCON", codcon}, {"ATA_CODSUP", codsup},
                                 {"ATA_DESCR", descr}, {"ATA_TESTO", "<p>Gentile condomino</p>"}});
    }

    // Once the refusal that named a box has given it the focus back, after its handler.
    static QString focusName(QWidget *window)
    {
        QApplication::processEvents();
        // With no focus widget the name is empty, so the caller's comparison fails cleanly and no
        // null pointer is followed.
        return window->focusWidget() ? window->focusWidget()->objectName() : QString();
    }

    // Reads the shown text of a column from the first model row to the last, so that one
    // comparison covers both the contents and the order of the rows.
    static QStringList column(const QTableView *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, c).data().toString();
        return out;
    }
};

// One window is taken through its refusals to the print and back to a refusal. The steps build on
// each other: what one step chooses or clears is still so in the next.
TEST_F(NoticeWindowTest, NoticeWindowChecksInOrderAndPrintsOneLetterPerOwner)
{
    frmSTA4 w(db());
    w.show();
    EXPECT_EQ(w.Combokey(0)->currentText(), QStringLiteral("ROSSI"));
    EXPECT_EQ(w.selection().ComboP(0)->currentText(), QStringLiteral("ALBERTI PIA"));
    EXPECT_EQ(w.selection().ComboP(1)->currentText(), QStringLiteral("NERI LUCA"));
    EXPECT_TRUE(w.Check1()->isChecked());

    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un testo!"});
    EXPECT_EQ(focusName(&w), QStringLiteral("Combokey(2)"));
    choose(&w, "Combokey(2)", 0);

    // The first date completed and copied to the last; a day that does not exist is refused.
    QLineEdit *from = w.selection().MaskEdFields(0);
    // The keys are sent one by one from position 0, as a user types them into the mask; leaving
    // the box then completes the year, so 050324 becomes 05/03/2024.
    focusIn(from);
    from->setCursorPosition(0);
    QTest::keyClicks(from, "050324");
    focusOut(from);
    EXPECT_EQ(from->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(w.selection().MaskEdFields(1)->text(), QStringLiteral("05/03/2024"));
    boxes.clear();
    typeInto(w.selection().MaskEdFields(1), QStringLiteral("31/02/2024"));
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
    // The fixture's requests fall due in 2026, so with the 2024 date left in place the print below
    // would find nobody to write to.
    w.selection().MaskEdFields(0)->clear();
    w.selection().MaskEdFields(1)->clear();

    // The minimum is typed with a decimal comma and rounded to cents, a half going to the even
    // cent: 1250,125 lies midway and drops to 1250.12, while 0,375 rises to 0.38. Both values are
    // exact in binary, so the result shows the rounding rule and not a representation error.
    const struct {
        const char *typed;
        double minimum;
    } minima[] = {{"1250,125", 1250.12}, {"0,375", 0.38}, {"10,5", 10.5}};
    for (const auto &m : minima) {
        w.selection().txtFields()->setText(QString::fromLatin1(m.typed));
        const std::optional<SlipChoice> choice = w.selection().check();
        // An empty optional is a refusal by check(); the test ends here because the next line
        // reads the value.
        ASSERT_TRUE(choice);
        EXPECT_DOUBLE_EQ(choice->minimum, m.minimum) << m.typed;
    }
    w.selection().txtFields()->setText(QStringLiteral("0"));

    boxes.clear();
    // The answer is queued ahead, since the question comes up while the click is still being
    // handled.
    boxes.answer(Answer::Yes);
    platform::PrinterCapture capture;
    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi stampa?"});
    EXPECT_EQ(boxes.shown()[0].icon, Icon::None);
    ASSERT_EQ(capture.recordings().size(), 1u);
    EXPECT_EQ(capture.last()->documents, 2);  // BIANCHI ANNA and NERI LUCA, a job each
    // Page 1 of the second document, counted from 0. The match is on a whole line: 52 blanks and
    // then the name, so a shift of the address block by one column fails here.
    EXPECT_TRUE(capture.last()->textOf(1, 1).contains(QString(52, ' ') + "NERI LUCA"));

    // After the cancel button the condominium is the first thing found missing. A single message
    // is expected, so the check stops at its first refusal and does not go on to the text.
    click(&w, "Cmd_annulla");
    boxes.clear();
    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un Condominio o un Supercondominio!"});
    EXPECT_TRUE(w.Check1()->isChecked());
}

// New texts are numbered over the whole table, whoever owns them, while the list shows the texts
// of the chosen owner. The inserts go through the editor window, except the last, which calls
// Texts directly.
TEST_F(NoticeWindowTest, TextsTakeTheNextCodeOfTheWholeTableAndTheirOwnersKeys)
{
    // These two texts belong to others and stay out of ROSSI's list, but 00005 is now the highest
    // code: the next one must be 00006, not the free 00003.
    text("00002", "002", "  ", "Altro");
    text("00005", "   ", "01", "Super");
    frmAVVCREGRID list(db());
    EXPECT_EQ(list.Combokey(0)->currentText(), QStringLiteral("ROSSI"));
    EXPECT_EQ(list.MyRS().recordCount(), 1);

    // An empty description is refused and the editor stays; then the text is written.
    onNextModal(QStringLiteral("frmAVVCRE"), [&](QWidget *w) {
        // The cast is unchecked and rests on the window name given to onNextModal, which must be
        // that of a frmAVVCRE.
        auto *editor = static_cast<frmAVVCRE *>(w);
        editor->RichTextBox1()->setHtml(QStringLiteral("<p><b>Uno</b></p><p>Due</p>"));
        click(editor, "Cmd_salva");
        EXPECT_TRUE(editor->isVisible());
        editor->txtFields()->setText(QStringLiteral("Sollecito"));
        click(editor, "Cmd_salva");
    });
    // The steps for the editor are registered first, because the editor opens and is used within
    // this click.
    click(&list, "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire la descrizione!"});
    EXPECT_EQ(rows("SELECT ATA_CODTES, ATA_CODCON, ATA_CODSUP, ATA_DESCR FROM ANTESTI WHERE ATA_DESCR = 'Sollecito'"),
              QStringList{"00006|001|  |Sollecito"});
    // The letter body is plain text: the bold tag is gone, each paragraph is a line of its own and
    // is indented by eight blanks.
    EXPECT_EQ(Texts::CorpoLettera(db(), QStringLiteral("00006")), QStringLiteral("        Uno\n        Due"));
    EXPECT_EQ(list.MyRS().recordCount(), 2);

    // Condominium and supercondominium exclude each other in this window: choosing the second
    // empties the first, and the next text takes its key from the supercondominium.
    choose(&list, "Combokey(1)", 0);
    EXPECT_EQ(list.Combokey(0)->currentIndex(), -1);
    onNextModal(QStringLiteral("frmAVVCRE"), [&](QWidget *w) {
        auto *editor = static_cast<frmAVVCRE *>(w);
        editor->txtFields()->setText(QStringLiteral("Circolare"));
        click(editor, "Cmd_salva");
    });
    click(&list, "Cmd_ins");
    EXPECT_EQ(rows("SELECT ATA_CODTES, ATA_CODCON, ATA_CODSUP FROM ANTESTI WHERE ATA_DESCR = 'Circolare'"),
              QStringList{"00007|   |01"});
    // The list now follows the supercondominium: "Super" from the start of the test and the new
    // "Circolare".
    EXPECT_EQ(list.MyRS().recordCount(), 2);

    // The last code in use refuses a new text.
    db().exec(QStringLiteral("UPDATE ANTESTI SET ATA_CODTES = '99999' WHERE ATA_CODTES = '00007'"));
    const auto refused = Texts::insert(db(), true, QStringLiteral("01"), QStringLiteral("X"), QString());
    // The result holds either the outcome of the insert or a Refusal; the type is asserted first
    // because std::get on the other alternative throws.
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
    EXPECT_EQ(std::get<Refusal>(refused).message, Texts::kNoCodeLeft);

    // The window is left with a supercondominium chosen, so the shared name, ROSSI at the start,
    // ends up empty.
    list.esci();
    EXPECT_EQ(CondominioCorrente, QString());
}

// The marks in column 0 decide who is handed to the letters, the reports and the text file. Each
// block changes the marks or the filter and goes on from the state left by the one before, so the
// order of the blocks matters.
TEST_F(NoticeWindowTest, CircularsWindowMarksRowsAndHandsTheMarkedPersonsToEveryOutput)
{
    // A second person on unit 0001 gives the grid a row that the filter on principal owners can
    // later take away.
    estate().ownership("0001", "00005", "S");
    frmCIRETI w(db());
    QTableView *grid = w.DBGrid1();
    EXPECT_EQ(column(grid, 3), QStringList({"BIANCHI", "DONATI", "NERI", "ALBERTI", "CONTI"}));
    EXPECT_TRUE(w.Option1()->isChecked());
    EXPECT_TRUE(w.Option3(0)->isChecked());
    EXPECT_TRUE(w.OptionTBP(0)->isChecked());
    // Label 8 counts the marked rows and label 9 the others; together they make the five rows of
    // the grid.
    EXPECT_EQ(w.lbl(8)->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lbl(9)->text(), QStringLiteral("5"));

    // A double click marks and moves on, staying on the last row.
    grid->setCurrentIndex(grid->model()->index(3, 2));
    w.doubleClick();
    w.doubleClick();
    // The third double click falls on row 4, already marked, and must leave it marked and not
    // toggle it.
    w.doubleClick();
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(column(grid, 0), QStringList({"", "", "", "S", "S"}));
    // Typing: "s" marks an empty cell, "x" or anything on a marked cell beeps.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_X);
    QTest::keyClick(grid, Qt::Key_S);
    QTest::keyClick(grid, Qt::Key_S);
    // One beep for X on the empty cell and one for the second S. Typing does not move on as the
    // double click does, or that S would have marked row 1.
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(column(grid, 0), QStringList({"S", "", "", "S", "S"}));
    EXPECT_EQ(w.lbl(8)->text(), QStringLiteral("3"));
    EXPECT_EQ(w.lbl(9)->text(), QStringLiteral("2"));

    // The surname order keeps the marks; inverting goes back to the written order.
    w.OptionTBP(1)->click();
    EXPECT_EQ(column(grid, 3), QStringList({"ALBERTI", "BIANCHI", "CONTI", "DONATI", "NERI"}));
    EXPECT_EQ(column(grid, 0), QStringList({"S", "S", "S", "", ""}));
    click(&w, "Cmd_inv");
    EXPECT_TRUE(w.OptionTBP(0)->isChecked());
    // Before the inversion BIANCHI, ALBERTI and CONTI were marked, so DONATI and NERI are marked
    // now, at rows 1 and 2 of the written order.
    EXPECT_EQ(column(grid, 0), QStringList({"", "S", "S", "", ""}));
    EXPECT_EQ(w.lbl(8)->text(), QStringLiteral("2"));

    // Principal owners only, then the letter and the outputs.
    w.Option2()->click();
    EXPECT_EQ(column(grid, 3), QStringList({"BIANCHI", "NERI", "ALBERTI", "CONTI"}));
    // NERI was marked before the filter changed, yet the print finds nobody: reading the rows
    // again drops the marks.
    click(&w, "Cmd_stacir");
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Selezionare U.I."));
    // Marks the first two rows, BIANCHI and NERI, as each double click steps to the next row. With
    // somebody marked, the check gets as far as the missing letter.
    w.doubleClick();
    w.doubleClick();
    boxes.clear();
    click(&w, "Cmd_stacir");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare una lettera!"});
    choose(&w, "Combokey(3)", 0);
    boxes.clear();
    boxes.answer(Answer::Yes);
    {
        platform::PrinterCapture capture;
        click(&w, "Cmd_stacir");
        EXPECT_EQ(boxes.texts(), QStringList{"Confermi stampa circolari?"});
        ASSERT_EQ(capture.recordings().size(), 1u);
        EXPECT_EQ(capture.last()->documents, 2);
        EXPECT_TRUE(capture.last()->textOf(1, 0).contains(QString(52, ' ') + "BIANCHI ANNA"));
        EXPECT_TRUE(capture.last()->textOf(1, 0).contains(QString(8, ' ') + "Gentile condomino"));
    }
    {
        platform::ReportCapture reports;
        w.Option3(1)->click();
        click(&w, "Cmd_stadist");
        click(&w, "Cmd_staeti");
        ASSERT_EQ(reports.shown().size(), 2u);
        EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("stampe/stDistRaccR.RPT")));
        EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa distinta raccomandate residenti"));
        EXPECT_EQ(reports.shown()[1].title, QStringLiteral("Stampa etichette"));
        // The labels leave their named query in the database, where it can be looked up by name.
        EXPECT_TRUE(db().hasNamedQuery(QStringLiteral("QSTETICHETTE")));
    }
    {
        QTemporaryDir dir;
        // A fixed clock makes the proposed file name predictable: 5 March 2024 at 9:07 gives
        // 2024-03-05-09-07.
        platform::setClock(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
        platform::DialogScript dialogs;
        dialogs.answer(dir.filePath("rol.txt"));
        boxes.clear();
        click(&w, "Cmd_telgram");
        ASSERT_EQ(dialogs.requests().size(), 1u);
        // A save chooser: the new name is taken and written (an open chooser refused it).
        EXPECT_EQ(dialogs.requests()[0].kind, platform::DialogRequest::Kind::SaveFile);
        EXPECT_EQ(dialogs.requests()[0].proposedName, QStringLiteral("2024-03-05-09-07-distinta.txt"));
        EXPECT_EQ(boxes.texts(),
                  QStringList{"Generato il file " + QDir::toNativeSeparators(dir.filePath("rol.txt")) + "!"});
        QFile f(dir.filePath("rol.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Two marked persons make two lines, each closed by CR and LF.
        EXPECT_EQ(f.readAll().count("\r\n"), 2);
        // The fixed time is taken back, so that it does not carry over into what runs next.
        platform::setClock({});
    }

    // One button clears the marks and keeps the rows; the other, below, empties the grid but
    // leaves the Option3 choice as it was.
    click(&w, "Cmd_ann");
    EXPECT_EQ(w.lbl(8)->text(), QStringLiteral("0"));
    click(&w, "Cmd_annd");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(w.Option3(1)->isChecked());
    click(&w, "Cmd_inv");
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Selezionare un condominio o un supercondominio!"));
}

// Narrowing a supercondominium to one of its condominiums reloads the rows, but must not lose a
// letter that belongs to the supercondominium.
TEST_F(NoticeWindowTest, CircularsKeepTheSupercondominiumLetterWhenOneOfItsCondominiumsIsChosen)
{
    text("00002", "   ", "01", "Circolare super");
    frmCIRETI w(db());
    choose(&w, "Combokey(1)", 0);
    EXPECT_EQ(column(w.DBGrid1(), 1), QStringList({"ROSSI", "ROSSI", "ROSSI", "ROSSI", "VERDI"}));
    EXPECT_EQ(w.Combokey(0)->itemText(0), QStringLiteral("VERDI"));
    choose(&w, "Combokey(3)", 0);
    // VERDI comes first in this list, so ROSSI is at index 1; the five rows shrink to the four of
    // ROSSI.
    choose(&w, "Combokey(0)", 1);  // ROSSI
    EXPECT_EQ(w.DBGrid1()->model()->rowCount(), 4);
    EXPECT_EQ(w.Combokey(3)->currentText(), QStringLiteral("Circolare super"));
    w.DBGrid1()->setCurrentIndex(w.DBGrid1()->model()->index(0, 0));
    w.doubleClick();
    boxes.answer(Answer::Yes);
    platform::PrinterCapture capture;
    click(&w, "Cmd_stacir");
    ASSERT_EQ(capture.recordings().size(), 1u);
    EXPECT_TRUE(capture.last()->textOf(1).contains(QString(8, ' ') + "Gentile condomino"));
}

TEST_F(NoticeWindowTest, CircularsGridKeepsTheWidthsTheUserSetAndOpensEmptyWithoutACondominium)
{
    {
        frmCIRETI w(db());
        EXPECT_EQ(w.DBGrid1()->model()->rowCount(), 4);
        // An unlikely width, so that finding it again in the second window cannot come from a
        // default.
        w.DBGrid1()->setColumnWidth(3, 321);
        w.close();
    }
    // Cleared between the two windows: the second must open without rows and still bring back the
    // saved width.
    CondominioCorrente.clear();
    frmCIRETI w(db());
    EXPECT_EQ(w.DBGrid1()->columnWidth(3), 321);
    EXPECT_EQ(w.DBGrid1()->model()->rowCount(), 0);
    EXPECT_EQ(count("SELECT * FROM TMPCIRETI"), 0);
}

}  // namespace

namespace {

constexpr int kMany = 120;
constexpr int kDue = kMany + 2;  // the many owners and the two of the fixture who owe

// Gives the highest document index with text on it, counted from 0, or -1 when nothing was drawn.
// After 10 whole letters it gives 9; a 10 would mean that the stopped letter had left something on
// paper.
int lastDocumentDrawn(const platform::PrintRecording &recording)
{
    int last = -1;
    for (const platform::PrintedText &t : recording.texts)
        last = std::max(last, t.document);
    return last;
}

}  // namespace

// The notices of a large condominium are gathered and printed owner by owner under the progress with
// "Annulla", every stage counted to its end with the window alive; every owner gets a letter of his own.
TEST_F(NoticeWindowTest, NoticesOfALargeCondominiumShowTheirProgressOwnerByOwner)
{
    estate().manyOwners("0001", "001", "R1", kMany);
    frmSTA4 w(db());
    choose(&w, "Combokey(2)", 0);
    boxes.answer(Answer::Yes);
    const platform::PrinterCapture printers;
    platform::ProgressCapture progress;
    // Started before the click, so that it covers the whole run; expectEveryStageTurned later sets
    // it against the recorded stages.
    const LoopWatch watch;
    click(&w, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi stampa?"});
    // One progress from the gathering to the last letter, the dues and the letters counted on it in turn.
    ASSERT_EQ(progress.runs().size(), 5u);
    EXPECT_EQ(progress.runs()[0].labels.value(0), QStringLiteral("Stampa in corso..."));
    EXPECT_EQ(progress.runs()[1].labels.value(0), QStringLiteral("Preparazione della stampa in corso..."));
    // Run 2 is the gathering of the dues and run 4 the letters; both have to count the same 122
    // owners.
    for (const size_t counted : {2u, 4u}) {
        expectCountedToTheEnd(progress.runs()[counted]);
        EXPECT_EQ(progress.runs()[counted].total, kDue);
    }
    expectEveryStageTurned(progress, watch);
    ASSERT_EQ(printers.recordings().size(), 1u);
    EXPECT_EQ(printers.last()->documents, kDue);
}

// "Annulla" while the amounts are gathered prints nothing and asks nothing. While the letters print, each a
// job of its own, the letters handed over before the stop are printed whole, the one under way and every
// later one not at all, and the user is told how many went out and to whom the first that did not is. Either
// way the gathering's work tables are left empty.
TEST_F(NoticeWindowTest, AStopOfTheNoticesDropsTheLetterUnderWayAndEveryLaterOne)
{
    estate().manyOwners("0001", "001", "R1", kMany);
    frmSTA4 w(db());
    choose(&w, "Combokey(2)", 0);
    // A case gives the stage and count to stop at, the questions expected before the stop and the
    // letters that get out. "Stampa in corso..." is already shown before the gathering, so the
    // cases that stop among the letters also name the gathering's label, which has to come first.
    // The gathering is stopped at 122 / 2 = 61.
    const struct {
        StageStop stop;
        QStringList asked;
        int printed;
    } cases[] = {
        {{"gathering", "Preparazione della stampa in corso...", kDue / 2}, {}, 0},
        {{"first letter", "Stampa in corso...", 0, "Preparazione della stampa in corso..."}, {"Confermi stampa?"}, 0},
        {{"letter 11", "Stampa in corso...", 10, "Preparazione della stampa in corso..."}, {"Confermi stampa?"}, 10},
    };
    // Runs parallel to cases: the empty entry stands for the stop in the gathering, after which no
    // message is expected.
    const QString sent[] = {QString(), QStringLiteral("Non è stata stampata nessuna lettera su %1.").arg(kDue),
                            QStringLiteral("Sono state stampate 10 lettere su %1.").arg(kDue)};
    const QRegularExpression next(QStringLiteral("^La prima lettera non stampata è per (.+) \\(codice [0-9]+\\)\\.$"));
    int at = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stop.name);
        boxes.clear();
        // Left unused in the first case, where the stop comes before the question.
        boxes.answer(Answer::Yes);
        const platform::PrinterCapture printers;
        platform::ProgressCapture progress;
        pressStoppedAt(&w, "Cmd_sta", progress, c.stop);
        const QStringList told = boxes.texts();
        EXPECT_EQ(told.mid(0, int(c.asked.size())), c.asked);
        // The message about the stop follows the questions. When there is none, value() gives an
        // empty string and not an access past the end, and the branch below skips it.
        const QStringList stopped = told.value(int(c.asked.size())).split(QLatin1Char('\n'));
        if (sent[at].isEmpty()) {
            EXPECT_EQ(told.size(), c.asked.size());
        } else {
            ASSERT_EQ(stopped.size(), 3) << stopped.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(stopped[0], "Stampa interrotta dall'utente.");
            EXPECT_EQ(stopped[1], sent[at]);
            const QRegularExpressionMatch owner = next.match(stopped[2]);
            ASSERT_TRUE(owner.hasMatch()) << stopped[2].toStdString();
            // The owner named is the one of the letter stopped: none of those printed was for him.
            for (int d = 0; d < c.printed; ++d)
                for (const QString &line : printers.last()->textOf(1, d))
                    EXPECT_NE(line.trimmed(), owner.captured(1)) << d;
        }
        ++at;
        // A stop in the gathering may leave no recording at all, which counts as zero documents.
        const int documents = printers.recordings().empty() ? 0 : printers.last()->documents;
        EXPECT_EQ(documents, c.printed);
        if (!printers.recordings().empty()) {
            // With no letter printed the expected index is 0 - 1 = -1, the value for an empty
            // recording.
            EXPECT_EQ(lastDocumentDrawn(*printers.last()), c.printed - 1);
        }
        EXPECT_EQ(progress.runs().back().labels.value(0), QStringLiteral("Chiusura della stampa in corso..."));
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERS"), 0);
        boxes.clear();
    }
}

// The circulars of a large condominium read their recipients and print them one by one under the progress
// with "Annulla", with the window alive; a stop while they print keeps the window's choice of recipients.
TEST_F(NoticeWindowTest, CircularsOfALargeCondominiumShowTheirProgressAndAStopKeepsTheChoice)
{
    estate().manyOwners("0001", "001", "R1", kMany);
    frmCIRETI w(db());
    // Nothing is marked when the window opens, so inverting marks every row: 120 + 4 = 124.
    click(&w, "Cmd_inv");
    const int marked = w.lbl(8)->text().toInt();
    ASSERT_EQ(marked, kMany + 4);  // ROSSI's four units of the fixture and the many
    choose(&w, "Combokey(3)", 0);
    {
        boxes.answer(Answer::Yes);
        const platform::PrinterCapture printers;
        platform::ProgressCapture progress;
        const LoopWatch watch;
        click(&w, "Cmd_stacir");
        EXPECT_EQ(boxes.texts(), QStringList{"Confermi stampa circolari?"});
        ASSERT_GE(progress.runs().size(), 4u);
        EXPECT_EQ(progress.runs()[1].labels.value(0), QStringLiteral("Preparazione della stampa in corso..."));
        const platform::ProgressCapture::Run &letters = progress.runs().back();
        expectCountedToTheEnd(letters);
        EXPECT_EQ(letters.total, marked);
        expectEveryStageTurned(progress, watch);
        EXPECT_EQ(printers.last()->documents, marked);
    }
    boxes.clear();
    boxes.answer(Answer::Yes);
    // The captures of the full print ended with their block, so these record the stopped print
    // alone, made with the marks still standing from the first.
    const platform::PrinterCapture printers;
    platform::ProgressCapture progress;
    pressStoppedAt(&w, "Cmd_stacir", progress,
                   {"letter 6", QStringLiteral("Stampa in corso..."), 5, QStringLiteral("Preparazione della stampa in corso...")});
    EXPECT_EQ(printers.last()->documents, 5);
    EXPECT_EQ(w.lbl(8)->text().toInt(), marked);
    // The label and the work table must agree after the stop, as the choice is kept in both.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCIRETI WHERE APR_SELEZ = 'S'"), marked);
}
