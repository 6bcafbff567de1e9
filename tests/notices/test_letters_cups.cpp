// The notices and the circulars of a condominium of many owners, a print job a letter, handed to a private
// print server (support/cupsserver) while the user watches the one progress dialog and clicks its "Annulla".
#include "support/apptest.h"
#include "support/cupsserver.h"

#include "notices/frmCIRETI.h"
#include "notices/frmSTA4.h"

#include "platform/printer.h"
#include "platform/progress.h"
#include "shell/globals.h"
#include "support/asidewatch.h"
#include "support/loopwatch.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QRegularExpression>

#include <gmock/gmock.h>

#include <optional>
#include <set>
#include <utility>

namespace {

const QString kGathering = QStringLiteral("Preparazione della stampa in corso...");
const QString kPrinting = QStringLiteral("Stampa in corso...");

constexpr int kMany = 150;

QProgressDialog *visibleProgressDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// How the user presses "Annulla": a click, or its access key.
enum class Press { Click, AltA };

// Where "Annulla" is pressed: while the rows are gathered, or once the bar has counted LETTER letters.
struct ClickAt {
    const char *name;
    bool gathering;
    int letter;  // -1: the last letter
    Press press = Press::Click;
};

// "Annulla" on the progress dialog, live, with its access key.
bool liveAnnulla(const QPushButton *annulla)
{
    return annulla && annulla->isVisible() && annulla->isEnabled() && annulla->text() == "&Annulla";
}

// Alt+A as the user types it, into the dialog in front; false while the dialog is not the active window yet
// (nothing typed).
bool typeAltA(QProgressDialog *dialog)
{
    if (QApplication::activeWindow() != dialog)
        return false;
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_A, Qt::AltModifier);
    return true;
}

// What the user sees at every turn of the event loop while the print is under way, until he clicks "Annulla"
// once, as the case says: the progress dialog, its "Annulla" and where it stands, and the letters its bar has
// counted.
class UserAtTheDialog {
public:
    UserAtTheDialog(const ClickAt &at, int letters) : at_(at), letters_(letters)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    UserAtTheDialog(const UserAtTheDialog &) = delete;
    UserAtTheDialog &operator=(const UserAtTheDialog &) = delete;

    bool clicked() const { return clicked_; }
    std::optional<QPoint> annullaAt() const { return where_; }
    // The letters the bar had counted when the dialog took the stop.
    int countedAtClick() const { return countedAtClick_; }
    int turnsWithoutTheDialog() const { return withoutDialog_; }
    int turnsWithAnotherDialog() const { return otherDialog_; }
    int turnsWithoutLiveAnnulla() const { return deadAnnulla_; }
    int turnsWithAnnullaMoved() const { return moved_; }
    int turnsWithAnotherCount() const { return otherCount_; }
    // The bar's values seen while the letters went out: each letter's turn.
    const std::set<int> &lettersSeen() const { return seen_; }

private:
    void look()
    {
        // Until the dialog takes the stop: a key presses "Annulla" a moment before it clicks.
        if (stopTaken_ || !platform::Progress::current())
            return;
        QProgressDialog *dialog = visibleProgressDialog();
        if (!dialog) {
            if (first_ || seenOnce_)
                ++withoutDialog_;
            return;
        }
        if (!seenOnce_) {
            seenOnce_ = true;
            first_ = dialog;
            // The dialog's own answer to the stop empties its bar: the count is the bar's last before it.
            QObject::connect(dialog->findChild<QProgressBar *>(), &QProgressBar::valueChanged, [this](int value) {
                if (value >= 0)
                    barValue_ = value;
            });
            QObject::connect(dialog, &QProgressDialog::canceled, [this, dialog] {
                countedAtClick_ = platform::Progress::currentLabel() == kPrinting && dialog->maximum() > 0 ? barValue_ : 0;
                stopTaken_ = true;
            });
        } else if (dialog != first_) {
            ++otherDialog_;
        }
        auto *annulla = dialog->findChild<QPushButton *>();
        const bool live = liveAnnulla(annulla);
        if (!live) {
            ++deadAnnulla_;
        } else {
            const QPoint at = annulla->mapToGlobal(QPoint(0, 0));
            if (!where_)
                where_ = at;
            else if (at != *where_)
                ++moved_;
        }
        const QString label = platform::Progress::currentLabel();
        const bool printing = label == kPrinting && dialog->maximum() > 0;
        if (printing) {
            if (dialog->maximum() != letters_)
                ++otherCount_;
            seen_.insert(dialog->value());
        }
        const int last = letters_ - 1;
        const bool due = at_.gathering ? label == kGathering
                                       : printing && dialog->value() >= (at_.letter < 0 ? last : at_.letter);
        if (clicked_ || !due || !live)
            return;
        if (at_.press == Press::AltA) {
            if (!typeAltA(dialog))
                return;
        } else {
            QTest::mouseClick(annulla, Qt::LeftButton);
        }
        clicked_ = true;
    }

    ClickAt at_;
    int letters_;
    QTimer timer_;
    bool seenOnce_ = false;
    QPointer<QProgressDialog> first_;
    std::optional<QPoint> where_;
    bool clicked_ = false;
    bool stopTaken_ = false;
    int countedAtClick_ = 0;
    int barValue_ = 0;
    int withoutDialog_ = 0, otherDialog_ = 0, deadAnnulla_ = 0, moved_ = 0, otherCount_ = 0;
    std::set<int> seen_;
};

// The dialog shows as soon as the work starts, as it does once work has lasted a moment.
struct DialogAtOnce {
    DialogAtOnce() { platform::Progress::setShowAfter(0); }
    ~DialogAtOnce() { platform::Progress::setShowAfter(-1); }
};

// What a stopped run told: the letters that went out, of how many, and the owner of the first that did not.
struct StopTold {
    QString cause;  // the first line
    int sent = -1;
    int total = -1;
    QString next;
};

StopTold stopTold(const QString &text)
{
    static const QRegularExpression counts(QStringLiteral("^(?:Sono state stampate (\\d+) lettere|È stata stampata (1) lettera|"
                                                          "Non è stata stampata (nessuna) lettera) su (\\d+)\\.$"));
    static const QRegularExpression next(QStringLiteral("^La prima lettera non stampata è per (.+)\\.$"));
    StopTold told;
    const QStringList lines = text.split(QLatin1Char('\n'));
    told.cause = lines.value(0);
    for (const QString &line : lines) {
        if (const QRegularExpressionMatch m = counts.match(line); m.hasMatch()) {
            told.sent = m.captured(3) == QLatin1String("nessuna") ? 0 : (m.captured(1) + m.captured(2)).toInt();
            told.total = m.captured(4).toInt();
        }
        if (const QRegularExpressionMatch m = next.match(line); m.hasMatch())
            told.next = m.captured(1);
    }
    return told;
}

class LettersToAQueue : public AppTest {
protected:
    LettersToAQueue() : LettersToAQueue(CupsServer::Setup{}, kMany) {}
    LettersToAQueue(const CupsServer::Setup &setup, int owners) : server(setup), owners_(owners) {}

    void SetUp() override
    {
        AppTest::SetUp();
        CupsServer::requireRunning(server);
        if (IsSkipped() || HasFatalFailure())
            return;
        estate().standard();
        db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = APE_COGNOME || ' ' || APE_NOME"));
        estate().cause("R1", "0001", "001", 100);
        estate().manyOwners("0001", "001", "R1", owners_);
        estate().row("ANTESTI", {{"ATA_CODTES", "00001"}, {"ATA_CODCON", "001"}, {"ATA_CODSUP", "  "},
                                 {"ATA_DESCR", "Avviso"}, {"ATA_TESTO", "<p>Gentile condomino</p>"}});
        CondominioCorrente = QStringLiteral("ROSSI");
    }

    // Presses the print button of WINDOW with "Annulla" clicked as AT says; LETTERS the run would print.
    void printStopped(QWidget *window, const QString &button, const ClickAt &at, int letters)
    {
        const size_t before = server.jobs().size();
        boxes.clear();
        boxes.answer(platform::Answer::Yes);
        // The question is answered with the normal pointer, over the dialog that waits beneath it.
        bool normalPointer = false;
        bool dialogBeneath = false;
        bool asked = false;
        boxes.inspectBoxes([&](QWidget *, const QWidget *over) {
            if (std::exchange(asked, true))
                return;  // the stop's message, once the dialog has gone
            const QCursor *cursor = QGuiApplication::overrideCursor();
            normalPointer = !cursor || cursor->shape() == Qt::ArrowCursor;
            dialogBeneath = over && over == visibleProgressDialog();
        });
        const DialogAtOnce atOnce;
        const UserAtTheDialog user(at, letters);
        click(window, button);
        const int received = int(server.jobs().size() - before);

        ASSERT_TRUE(user.clicked());
        if (at.gathering) {
            EXPECT_EQ(boxes.texts(), QStringList());
        } else {
            // The stop tells how many letters went out, and to whom the first that did not is.
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(boxes.texts()[0], question);
            const StopTold told = stopTold(boxes.texts()[1]);
            EXPECT_EQ(told.cause, "Stampa interrotta dall'utente.");
            EXPECT_EQ(told.sent, received);
            EXPECT_EQ(told.total, letters);
            EXPECT_THAT(told.next.toStdString(), testing::MatchesRegex(".+ \\(codice [0-9]+\\)"));
            EXPECT_TRUE(normalPointer);
            EXPECT_TRUE(dialogBeneath);
        }
        // The letters handed over before the click print; of the rest, at most the one under way.
        EXPECT_GE(received, user.countedAtClick());
        EXPECT_LE(received, user.countedAtClick() + 1);
        EXPECT_LT(received, letters);
        // One dialog, from the gathering on, with its "Annulla" live and in one place, its bar counting the
        // letters: every letter handed over had a turn of the window under it.
        EXPECT_EQ(user.turnsWithoutTheDialog(), 0);
        EXPECT_EQ(user.turnsWithAnotherDialog(), 0);
        EXPECT_EQ(user.turnsWithoutLiveAnnulla(), 0);
        EXPECT_EQ(user.turnsWithAnnullaMoved(), 0);
        EXPECT_EQ(user.turnsWithAnotherCount(), 0);
        for (int letter = 0; letter < user.countedAtClick(); ++letter)
            EXPECT_TRUE(user.lettersSeen().count(letter)) << "no turn at letter " << letter;
        EXPECT_EQ(visibleProgressDialog(), nullptr);
        // And where it stood in the first run.
        ASSERT_TRUE(user.annullaAt());
        if (!annullaAt)
            annullaAt = user.annullaAt();
        EXPECT_EQ(*user.annullaAt(), *annullaAt);
    }

    CupsServer server;
    int owners_;
    QString question;
    std::optional<QPoint> annullaAt;
};

const ClickAt kClicks[] = {
    {"while the amounts are gathered", true, 0},
    {"after the first letter", false, 1},
    {"half-way", false, kMany / 2},
    {"at the last letter", false, -1},
    {"Alt+A half-way", false, kMany / 2, Press::AltA},
};

}  // namespace

// The notices stop at the first click of "Annulla" wherever it falls, or at its access key, and the gathering's
// work tables are left empty.
TEST_F(LettersToAQueue, NoticesStopAtTheFirstClickOfAnnulla)
{
    frmSTA4 w(db());
    w.show();
    choose(&w, "Combokey(2)", 0);
    question = QStringLiteral("Confermi stampa?");
    for (const ClickAt &at : kClicks) {
        SCOPED_TRACE(at.name);
        printStopped(&w, QStringLiteral("Cmd_sta"), at, kMany);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERS"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRICH"), 0);
    }
}

// The circulars stop the same way; the window's choice of recipients is kept.
TEST_F(LettersToAQueue, CircularsStopAtTheFirstClickOfAnnulla)
{
    frmCIRETI w(db());
    w.show();
    click(&w, "Cmd_inv");
    const int marked = w.lbl(8)->text().toInt();
    choose(&w, "Combokey(3)", 0);
    question = QStringLiteral("Confermi stampa circolari?");
    for (const ClickAt &at : kClicks) {
        SCOPED_TRACE(at.name);
        printStopped(&w, QStringLiteral("Cmd_stacir"), at, marked);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCIRETI WHERE APR_SELEZ = 'S'"), marked);
    }
}

namespace {

const QString kQueueFull = QStringLiteral("La coda della stampante \"Lenta\" è piena: la stampa riprende appena accetta altri lavori...");
const QString kPrinterStopped = QStringLiteral("La stampante \"Lenta\" è ferma: la stampa riprende appena viene riavviata...");

// An office's slow printer whose print system holds three jobs at once. Before each run its printer is held
// busy on its first job, or stopped, so that the fourth letter finds the queue full whatever the machine's
// speed, and the case says what happens while the run waits.
class LettersToAFullQueue : public LettersToAQueue {
protected:
    static constexpr int kHeld = 3;
    LettersToAFullQueue() : LettersToAQueue({kHeld, 0.2}, 8) {}

    enum class PrinterIs { Busy, Stopped };
    enum class WhileFull { PrinterGoesOn, ClickAnnulla, AltA, SpaceOnAnnulla, QueueRejects };

    struct Run {
        QString waitSaid;               // the dialog's text when the wait first showed
        int barAt = -1;                 // its bar then
        int barOf = -1;
        int waitingWithoutAnnulla = 0;  // turns of the wait without a live "Annulla"
        bool keyMissed = false;         // the key the user pressed did not press "Annulla"
        int received = 0;
        QStringList boxes;
    };

    // The letters of WINDOW's run, in the order they print, each as the texts of its first page.
    std::vector<QStringList> lettersInOrder(QWidget *window, const QString &button)
    {
        platform::PrinterCapture capture;
        boxes.clear();
        boxes.answer(platform::Answer::Yes);
        click(window, button);
        std::vector<QStringList> out;
        for (int d = 0; d < capture.last()->documents; ++d)
            out.push_back(capture.last()->textOf(1, d));
        return out;
    }

    // The user acts at the first turn of the wait where he can: "Annulla" live, and for a key the dialog
    // active with the focus where the key needs it. False until then.
    bool act(WhileFull whileFull, QProgressDialog *dialog, QPushButton *annulla, Run &run)
    {
        switch (whileFull) {
        case WhileFull::PrinterGoesOn:
            EXPECT_TRUE(server.holdPrinting(false));
            EXPECT_TRUE(server.resume(CupsServer::kSlow));
            return true;
        case WhileFull::ClickAnnulla: QTest::mouseClick(annulla, Qt::LeftButton); return true;
        case WhileFull::AltA:
            if (!typeAltA(dialog))
                return false;
            break;
        case WhileFull::SpaceOnAnnulla:
            if (QApplication::activeWindow() != dialog || QApplication::focusWidget() != annulla)
                return false;
            QTest::keyClick(annulla, Qt::Key_Space);
            break;
        case WhileFull::QueueRejects: EXPECT_TRUE(server.rejectJobs(CupsServer::kSlow)); return true;
        }
        // A key that did not press the button: the user clicks it, so that the run ends.
        if (!annulla->isDown() && !dialog->wasCanceled()) {
            run.keyMissed = true;
            annulla->click();
        }
        return true;
    }

    Run print(QWidget *window, const QString &button, PrinterIs printer, WhileFull whileFull)
    {
        const size_t before = server.kept().size();
        EXPECT_TRUE(printer == PrinterIs::Busy ? server.holdPrinting(true) : server.pause(CupsServer::kSlow));
        boxes.clear();
        boxes.answer(platform::Answer::Yes);
        Run run;
        bool acted = false;
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            const QString label = platform::Progress::currentLabel();
            if (!label.startsWith(kQueueFull) && !label.startsWith(kPrinterStopped))
                return;
            QProgressDialog *dialog = visibleProgressDialog();
            auto *annulla = dialog ? dialog->findChild<QPushButton *>() : nullptr;
            if (!liveAnnulla(annulla))
                ++run.waitingWithoutAnnulla;
            // A button without its access key is still there to click.
            if (acted || !annulla || !annulla->isVisible() || !annulla->isEnabled())
                return;
            if (run.waitSaid.isEmpty()) {
                run.waitSaid = dialog->labelText();
                run.barAt = dialog->value();
                run.barOf = dialog->maximum();
            }
            acted = act(whileFull, dialog, annulla, run);
        });
        user.start();
        const DialogAtOnce atOnce;
        click(window, button);
        user.stop();
        EXPECT_TRUE(server.holdPrinting(false));
        EXPECT_TRUE(server.resume(CupsServer::kSlow));
        run.received = int(server.kept().size() - before);
        run.boxes = boxes.texts();
        return run;
    }

    void SetUp() override
    {
        LettersToAQueue::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(server.makeDefault(CupsServer::kSlow));
    }
};

}  // namespace

// More letters than the print system holds at once, to a slow printer: the run waits for the full queue, saying
// so, or that the printer is stopped where it is, with "Annulla" live and the count of letters out of how many
// kept in sight, every hand-over aside while the window turns; every letter goes out once the printer goes on,
// with no box. A stop while it waits, the user's (a click, Alt+A, Space) or a printer that stops taking jobs,
// tells how many letters went out and the owner of the first that did not, never under the window's internal
// name.
TEST_F(LettersToAFullQueue, ARunWaitsForAFullQueueShowingItsCountAndAStopSaysHowManyWentOutAndWhoIsNext)
{
    frmSTA4 notices(db());
    notices.show();
    choose(&notices, "Combokey(2)", 0);
    frmCIRETI circulars(db());
    circulars.show();
    click(&circulars, "Cmd_inv");
    choose(&circulars, "Combokey(3)", 0);
    const struct {
        QWidget *window;
        QString button;
        QString question;
    } windows[] = {{&notices, QStringLiteral("Cmd_sta"), QStringLiteral("Confermi stampa?")},
                   {&circulars, QStringLiteral("Cmd_stacir"), QStringLiteral("Confermi stampa circolari?")}};
    const QString byTheUser = QStringLiteral("Stampa interrotta dall'utente.");
    const struct {
        const char *name;
        PrinterIs printer;
        WhileFull whileFull;
        QString cause;  // empty: no stop
    } cases[] = {
        {"the busy printer finishes its job", PrinterIs::Busy, WhileFull::PrinterGoesOn, {}},
        {"the stopped printer starts again", PrinterIs::Stopped, WhileFull::PrinterGoesOn, {}},
        {"Annulla clicked while the printer is stopped", PrinterIs::Stopped, WhileFull::ClickAnnulla, byTheUser},
        {"Alt+A while the printer is busy", PrinterIs::Busy, WhileFull::AltA, byTheUser},
        {"Space on Annulla while the printer is stopped", PrinterIs::Stopped, WhileFull::SpaceOnAnnulla, byTheUser},
        {"the stopped printer stops taking jobs", PrinterIs::Stopped, WhileFull::QueueRejects,
         QStringLiteral("Stampa interrotta. La stampante \"Lenta\" non accetta lavori di stampa.")},
    };
    for (const auto &w : windows) {
        const std::vector<QStringList> letters = lettersInOrder(w.window, w.button);
        ASSERT_GT(int(letters.size()), kHeld + 1);
        for (const auto &c : cases) {
            SCOPED_TRACE(w.window->objectName().toStdString() + ": " + c.name);
            const LoopWatch loop;
            const AsideWatch aside(loop);
            const Run run = print(w.window, w.button, c.printer, c.whileFull);
            // The three the queue holds went out: the wait says why the fourth waits, and how far the run has got.
            const QString waitSays = (c.printer == PrinterIs::Busy ? kQueueFull : kPrinterStopped)
                                     + QStringLiteral("\nSono state stampate %1 lettere su %2.").arg(kHeld).arg(letters.size());
            EXPECT_EQ(run.waitSaid.toStdString(), waitSays.toStdString());
            EXPECT_EQ(run.barAt, kHeld);
            EXPECT_EQ(run.barOf, int(letters.size()));
            EXPECT_EQ(run.waitingWithoutAnnulla, 0);
            EXPECT_FALSE(run.keyMissed);
            // Every hand-over went aside while the window turned.
            EXPECT_GE(aside.files().count(CupsServer::kSlow), std::min(run.received + 1, int(letters.size())));
            EXPECT_FALSE(aside.stalled().contains(CupsServer::kSlow)) << aside.text();
            ASSERT_GE(run.boxes.size(), 1);
            EXPECT_EQ(run.boxes[0], w.question);
            if (c.cause.isEmpty()) {
                EXPECT_EQ(run.boxes.size(), 1) << run.boxes.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(run.received, int(letters.size()));
                continue;
            }
            // The fourth waited and did not go out.
            ASSERT_EQ(run.boxes.size(), 2);
            EXPECT_FALSE(run.boxes[1].startsWith(w.window->objectName()));
            const StopTold told = stopTold(run.boxes[1]);
            EXPECT_EQ(told.cause, c.cause);
            EXPECT_EQ(run.received, kHeld);
            EXPECT_EQ(told.sent, kHeld);
            EXPECT_EQ(told.total, int(letters.size()));
            const QString owner = told.next.section(QStringLiteral(" (codice "), 0, 0);
            ASSERT_FALSE(owner.isEmpty()) << run.boxes[1].toStdString();
            for (int letter = 0; letter <= kHeld; ++letter)
                EXPECT_EQ(letters[size_t(letter)].join(QLatin1Char('\n')).contains(owner), letter == kHeld)
                    << "letter " << letter << " and " << owner.toStdString();
        }
    }
}
