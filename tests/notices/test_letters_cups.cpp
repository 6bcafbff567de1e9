// The notices and the circulars of a condominium of many owners, a print job a letter, handed to a private
// print server (support/cupsserver) while the user watches the one progress dialog and clicks its "Annulla".
#include "support/apptest.h"
#include "support/cupsserver.h"

#include "notices/frmCIRETI.h"
#include "notices/frmSTA4.h"

#include "platform/progress.h"
#include "shell/globals.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <set>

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

// Where "Annulla" is clicked: while the rows are gathered, or once the bar has counted LETTER letters.
struct ClickAt {
    const char *name;
    bool gathering;
    int letter;  // -1: the last letter
};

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
        if (clicked_ || !platform::Progress::current())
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
        } else if (dialog != first_) {
            ++otherDialog_;
        }
        auto *annulla = dialog->findChild<QPushButton *>();
        const bool live = annulla && annulla->isVisible() && annulla->isEnabled() && annulla->text() == "Annulla";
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
        if (!due || !live)
            return;
        clicked_ = true;
        countedAtClick_ = printing ? dialog->value() : 0;
        QTest::mouseClick(annulla, Qt::LeftButton);
    }

    ClickAt at_;
    int letters_;
    QTimer timer_;
    bool seenOnce_ = false;
    QPointer<QProgressDialog> first_;
    std::optional<QPoint> where_;
    bool clicked_ = false;
    int countedAtClick_ = 0;
    int withoutDialog_ = 0, otherDialog_ = 0, deadAnnulla_ = 0, moved_ = 0, otherCount_ = 0;
    std::set<int> seen_;
};

// The dialog shows as soon as the work starts, as it does once work has lasted a moment.
struct DialogAtOnce {
    DialogAtOnce() { platform::Progress::setShowAfter(0); }
    ~DialogAtOnce() { platform::Progress::setShowAfter(-1); }
};

class LettersToAQueue : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CupsServer::requireRunning(server);
        if (IsSkipped() || HasFatalFailure())
            return;
        estate().standard();
        db().exec(QStringLiteral("UPDATE ANPERS SET APE_NOMSTA1 = APE_COGNOME || ' ' || APE_NOME"));
        estate().cause("R1", "0001", "001", 100);
        estate().manyOwners("0001", "001", "R1", kMany);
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
        boxes.inspectBoxes([&](QWidget *, const QWidget *over) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            normalPointer = !cursor || cursor->shape() == Qt::ArrowCursor;
            dialogBeneath = over && over == visibleProgressDialog();
        });
        const DialogAtOnce atOnce;
        const UserAtTheDialog user(at, letters);
        click(window, button);
        const int received = int(server.jobs().size() - before);

        ASSERT_TRUE(user.clicked());
        EXPECT_EQ(boxes.texts(), at.gathering ? QStringList() : QStringList{question});
        if (!at.gathering) {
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
    QString question;
    std::optional<QPoint> annullaAt;
};

const ClickAt kClicks[] = {
    {"while the amounts are gathered", true, 0},
    {"after the first letter", false, 1},
    {"half-way", false, kMany / 2},
    {"at the last letter", false, -1},
};

}  // namespace

// The notices stop at the first click of "Annulla" wherever it falls, and the gathering's work tables are left
// empty.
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
