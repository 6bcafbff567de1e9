#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "platform/windowfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Runs `act` on the first modal message box that appears, from inside its own event loop.
void onNextBox(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}

QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList out;
    for (QAbstractButton *b : box->buttons())
        out << b->text();
    out.sort();
    return out;
}

}  // namespace

TEST(MsgBox, ScriptAnswersInOrderAndRecordsEveryBox)
{
    MsgBoxScript script;
    script.answer(Answer::No).answer(Answer::Retry);

    EXPECT_EQ(MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo, Icon::Question, 52), Answer::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Record in uso attendere!"), Buttons::RetryCancel, Icon::Exclamation, kNoHelp,
                     QStringLiteral("Archivio")),
              Answer::Retry);
    // The queue is spent: the box answers with its default button.
    EXPECT_EQ(MsgBox(QStringLiteral("Inserire data pagamento!")), Answer::Ok);

    ASSERT_EQ(script.shown().size(), 3u);
    const ShownMessage &q = script.shown()[0];
    EXPECT_EQ(q.text, QStringLiteral("Confermi cancellazione ?"));
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.helpContext, 52);
    EXPECT_EQ(q.title, QStringLiteral("Tessaro"));
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Archivio"));
    EXPECT_EQ(script.shown()[1].helpContext, kNoHelp);
    EXPECT_EQ(script.shown()[2].icon, Icon::None);
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Confermi cancellazione ?"),
                                           QStringLiteral("Record in uso attendere!"),
                                           QStringLiteral("Inserire data pagamento!")}));

    script.clear();
    EXPECT_TRUE(script.shown().empty());
}

TEST(MsgBox, EmptyQueueAnswersTheDefaultButton)
{
    struct Case {
        Buttons buttons;
        int defaultButton;
        Answer expected;
        int recordedDefault;
    };
    const Case cases[] = {
        {Buttons::Ok, 1, Answer::Ok, 1},
        {Buttons::YesNo, 1, Answer::Yes, 1},
        {Buttons::YesNo, 2, Answer::No, 2},
        {Buttons::YesNoCancel, 3, Answer::Cancel, 3},
        {Buttons::OkCancel, 2, Answer::Cancel, 2},
        {Buttons::AbortRetryIgnore, 3, Answer::Ignore, 3},
        {Buttons::RetryCancel, 1, Answer::Retry, 1},
        // A default beyond the buttons falls back to the first one.
        {Buttons::YesNo, 3, Answer::Yes, 1},
        {Buttons::OkCancel, 0, Answer::Ok, 1},
    };
    MsgBoxScript script;
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + c.defaultButton);
        EXPECT_EQ(MsgBox(QStringLiteral("?"), c.buttons, Icon::Question, kNoHelp, {}, c.defaultButton), c.expected);
        EXPECT_EQ(script.shown().back().defaultButton, c.recordedDefault);
    }
}


TEST(MsgBox, ADecliningScriptRefusesEveryChoiceButAnswersWhatIsQueued)
{
    const std::pair<Buttons, Answer> cases[] = {
        {Buttons::Ok, Answer::Ok},
        {Buttons::YesNo, Answer::No},
        {Buttons::YesNoCancel, Answer::No},
        {Buttons::OkCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, Answer::Abort},
    };
    MsgBoxScript script;
    script.declineChoices();
    for (const auto &[buttons, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(buttons));
        EXPECT_EQ(MsgBox(QStringLiteral("?"), buttons, Icon::Question, kNoHelp, {}, 1), expected);
    }
    script.answer(Answer::Yes);
    EXPECT_EQ(MsgBox(QStringLiteral("?"), Buttons::YesNo), Answer::Yes);
}
TEST(MsgBox, ShowErrorJoinsSourceAndDescriptionWithCriticalIcon)
{
    MsgBoxScript script;
    showError(QStringLiteral("frmSALGRID"), QStringLiteral("Archivio in uso, riprovare"));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("frmSALGRID Archivio in uso, riprovare"));
    EXPECT_EQ(script.shown()[0].icon, Icon::Critical);
    EXPECT_EQ(script.shown()[0].buttons, Buttons::Ok);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Tessaro"));
}

TEST(MsgBox, BeepsAreCountedWhileScripted)
{
    MsgBoxScript script;
    beep();
    beep();
    EXPECT_EQ(script.beeps(), 2);
    EXPECT_TRUE(script.shown().empty());
}

// Without a script the real box is shown: Italian captions, the title, the icon and the default
// button, and the pressed button's answer comes back.
TEST(MsgBox, RealBoxShowsItalianButtonsAndReturnsThePressedOne)
{
    struct Case {
        Buttons buttons;
        int defaultButton;
        QStringList captions;  // sorted
        QString defaultCaption;
        QString press;
        Answer expected;
    };
    const QString yes = QStringLiteral("&Sì"), no = QStringLiteral("&No"), ok = QStringLiteral("&OK"),
                  cancel = QStringLiteral("&Annulla"), retry = QStringLiteral("&Riprova"),
                  abort = QStringLiteral("&Interrompi"), ignore = QStringLiteral("Ig&nora");
    const Case cases[] = {
        {Buttons::YesNo, 2, {no, yes}, no, yes, Answer::Yes},
        {Buttons::YesNoCancel, 1, {cancel, no, yes}, yes, cancel, Answer::Cancel},
        {Buttons::OkCancel, 1, {cancel, ok}, ok, ok, Answer::Ok},
        {Buttons::AbortRetryIgnore, 2, {abort, retry, ignore}, retry, ignore, Answer::Ignore},
        {Buttons::RetryCancel, 2, {cancel, retry}, cancel, retry, Answer::Retry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press.toStdString());
        QString title, defaultText;
        QStringList captions;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        onNextBox([&](QMessageBox *box) {
            title = box->windowTitle();
            captions = buttonTexts(box);
            icon = box->icon();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            QAbstractButton *pressed = buttonWithText(box, c.press);
            (pressed ? pressed : box->buttons().first())->click();
        });
        const Answer a = MsgBox(QStringLiteral("Testo"), c.buttons, Icon::Exclamation, kNoHelp, {}, c.defaultButton);
        EXPECT_EQ(a, c.expected);
        EXPECT_EQ(title, QStringLiteral("Tessaro"));
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(defaultText, c.defaultCaption);
    }
}

TEST(MsgBox, HelpButtonOpensTheHelpAndLeavesTheBoxOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"index.html", "52.html"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>pagina</body></html>");
    }
    Help::setFolder(dir.path());

    bool stillOpenAfterHelp = false;
    QString pageAfterHelp;
    QStringList captions;
    onNextBox([&](QMessageBox *box) {
        captions = buttonTexts(box);
        buttonWithText(box, QStringLiteral("&Guida"))->click();
        QTimer::singleShot(20, [&, box] {
            stillOpenAfterHelp = box->isVisible();
            pageAfterHelp = Help::currentPage();
            buttonWithText(box, QStringLiteral("&No"))->click();
        });
    });
    const Answer a = MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo, Icon::Question, 52);

    EXPECT_EQ(a, Answer::No);
    EXPECT_TRUE(stillOpenAfterHelp);
    EXPECT_EQ(pageAfterHelp, dir.filePath(QStringLiteral("52.html")));
    EXPECT_TRUE(captions.contains(QStringLiteral("&Guida")));
    // The help stays open and, the box answered, no longer blocks the program.
    ASSERT_NE(Help::window(), nullptr);
    EXPECT_TRUE(Help::window()->isVisible());
    EXPECT_EQ(Help::window()->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Help::window()->close();
    Help::setFolder({});
}

TEST(MsgBox, NoHelpButtonWithoutAContext)
{
    QStringList captions;
    onNextBox([&](QMessageBox *box) {
        captions = buttonTexts(box);
        box->buttons().first()->click();
    });
    MsgBox(QStringLiteral("Fatto"), Buttons::Ok, Icon::Information);
    EXPECT_EQ(captions, QStringList{QStringLiteral("&OK")});
}

TEST(MsgBox, EscapeAnswersCancelOrTheOnlyButton)
{
    struct Case {
        Buttons buttons;
        int helpContext;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::Ok, 52, Answer::Ok},  // the help button must not take over Escape
        {Buttons::OkCancel, kNoHelp, Answer::Cancel},
        {Buttons::YesNoCancel, kHelpIndex, Answer::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        bool ignored = false;
        onNextBox([&ignored](QMessageBox *box) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
            // A box that Escape closes is hidden by the key itself; one still showing ignored it, and is
            // closed rather than hang the run.
            if (box->isVisible()) {
                ignored = true;
                QTimer::singleShot(0, box, [box] { box->hide(); });
            }
        });
        const Answer a = MsgBox(QStringLiteral("Testo"), c.buttons, Icon::Information, c.helpContext, {}, 1);
        EXPECT_FALSE(ignored);
        EXPECT_EQ(a, c.expected);
    }
}

// Every button of every box answers its access key, with Alt as without ("Stampi la ricevuta?" by Alt+S or
// Alt+N), the help button's key opening no answer of its own.
TEST(MsgBox, EveryButtonAnswersItsAccessKey)
{
    struct Case {
        Buttons buttons;
        int helpContext;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::YesNo, kNoHelp, Qt::Key_S, Qt::AltModifier, Answer::Yes},
        {Buttons::YesNo, kNoHelp, Qt::Key_N, Qt::AltModifier, Answer::No},
        {Buttons::YesNo, kNoHelp, Qt::Key_N, Qt::NoModifier, Answer::No},
        {Buttons::YesNoCancel, 52, Qt::Key_S, Qt::AltModifier, Answer::Yes},
        {Buttons::OkCancel, kNoHelp, Qt::Key_O, Qt::AltModifier, Answer::Ok},
        {Buttons::RetryCancel, kNoHelp, Qt::Key_R, Qt::AltModifier, Answer::Retry},
        {Buttons::AbortRetryIgnore, 52, Qt::Key_I, Qt::AltModifier, Answer::Abort},
        {Buttons::AbortRetryIgnore, 52, Qt::Key_N, Qt::AltModifier, Answer::Ignore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        QStringList keys;
        onNextBox([&](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons())
                keys << QKeySequence::mnemonic(b->text()).toString();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box, 60000));
            QTest::keyClick(box, c.key, c.modifiers);
            // The key presses its button as a click shown on screen, which ends the box a moment later; a key
            // that answers nothing leaves the box open, and it is closed rather than hang the run.
            if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 10000))
                box->hide();
        });
        // The default is the other answer where there is one, so that only the key can give the expected.
        const int def = static_cast<int>(c.expected == Answer::Yes || c.expected == Answer::Ok ||
                                         c.expected == Answer::Abort || c.expected == Answer::Retry) + 1;
        EXPECT_EQ(MsgBox(QStringLiteral("Stampi la ricevuta?"), c.buttons, Icon::None, c.helpContext, {}, def),
                  c.expected);
        EXPECT_FALSE(keys.contains(QString())) << keys.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << keys.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(MsgBox, OpensCentredOverTheDialogThatRaisedItWithItsTitleWhole)
{
    // A frameless dialog away from the screen's centre, as the adjustment causal's.
    QDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.resize(420, 180);
    dialog.move(30, 40);
    QRect box;
    int titleNeed = 0;
    QTimer::singleShot(0, &dialog, [&] {
        onNextBox([&](QMessageBox *shown) {
            QTimer::singleShot(50, shown, [&, shown] {
                box = shown->frameGeometry();
                titleNeed = titleBarWidth(shown, shown->windowTitle());
                shown->accept();
            });
        });
        MsgBox(QStringLiteral("Causale obbligatoria!"));
        dialog.accept();
    });
    dialog.exec();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), dialog.frameGeometry().center().x(), 2);
    EXPECT_NEAR(box.center().y(), dialog.frameGeometry().center().y(), 2);
    // "Tessaro" whole in the title bar, however short the message.
    EXPECT_GE(box.width(), titleNeed);
}

// A window that a modal window opened (a report's preview from its print window) keeps the box: parented
// to the modal window, the box would bring that one in front of the window the user works in.
TEST(MsgBox, ABoxFromAWindowThatAModalOneOpenedStaysOverThatWindow)
{
    QDialog printWindow;
    printWindow.resize(420, 300);
    printWindow.move(40, 40);
    QWidget *owner = nullptr;
    QRect box, preview;
    QTimer::singleShot(0, &printWindow, [&] {
        auto *shown = new QDialog(&printWindow);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->setGeometry(320, 260, 400, 300);
        shown->show();
        shown->activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != shown; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(QApplication::activeModalWidget(), &printWindow);
        ASSERT_EQ(QApplication::activeWindow(), shown);
        preview = shown->frameGeometry();
        onNextBox([&](QMessageBox *b) {
            QTimer::singleShot(50, b, [&, b] {
                owner = b->parentWidget();
                box = b->frameGeometry();
                b->accept();
            });
        });
        MsgBox(QStringLiteral("Nessuna stampante definita nel sistema!"), Buttons::Ok, Icon::Critical);
        EXPECT_EQ(owner, shown);
        shown->close();
        printWindow.accept();
    });
    printWindow.exec();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), preview.center().x(), 2);
    EXPECT_NEAR(box.center().y(), preview.center().y(), 2);
}

// Raised from a child window of the main window that is not maximised, the box opens over that child window.
TEST(MsgBox, OpensCentredOverTheChildWindowThatRaisedIt)
{
    QMdiArea area;
    area.resize(780, 560);
    auto *page = new QWidget;
    auto *field = new QLineEdit(page);
    (new QVBoxLayout(page))->addWidget(field);
    QMdiSubWindow *child = area.addSubWindow(page);
    child->setGeometry(360, 300, 300, 200);
    child->show();
    area.show();
    area.activateWindow();
    area.setActiveSubWindow(child);
    field->setFocus();
    for (int i = 0; i < 100 && QApplication::focusWidget() != field; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QRect box;
    onNextBox([&](QMessageBox *shown) {
        QTimer::singleShot(50, shown, [&, shown] {
            box = shown->frameGeometry();
            shown->accept();
        });
    });
    MsgBox(QStringLiteral("Data non corretta !"));
    ASSERT_FALSE(box.isEmpty());
    const QPoint centre = QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).center();
    EXPECT_NEAR(box.center().x(), centre.x(), 2);
    EXPECT_NEAR(box.center().y(), centre.y(), 2);
}

TEST(WaitCursor, SetsTheBusyPointerAndRestoresItOnce)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    // An outer override shows whether the inner scope restores more than it set.
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    {
        WaitCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        busy.restore();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();

    {
        WaitCursor busy;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// After a box the window that showed it is active again, on the child window and the field it had:
// another child window must not come to the front, even when that field goes away right after the
// box (a grid cell's editor closes once its value is refused).
TEST(MsgBox, TheWindowThatShowedTheBoxStaysActiveOnItsChildWindow)
{
    for (const bool fieldGoesAway : {false, true}) {
        SCOPED_TRACE(fieldGoesAway);
        QMdiArea area;
        area.resize(800, 600);
        auto addChild = [&area] {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            auto *field = new QLineEdit(page);
            layout->addWidget(field);
            area.addSubWindow(page)->show();
            return field;
        };
        QLineEdit *first = addChild();  // earlier in the focus order
        QPointer<QLineEdit> second = addChild();
        area.show();
        area.activateWindow();
        area.setActiveSubWindow(area.subWindowList().at(1));
        second->setFocus();
        for (int i = 0; i < 100 && QApplication::focusWidget() != second; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(QApplication::focusWidget(), second.data());

        onNextBox([](QMessageBox *box) { box->buttons().front()->click(); });
        MsgBox(QStringLiteral("Data non corretta !"));
        if (fieldGoesAway)
            delete second.data();
        // The window system's own activation of the window, which comes later.
        QApplication::setActiveWindow(&area);
        QApplication::processEvents();

        EXPECT_EQ(QApplication::activeWindow(), &area);
        EXPECT_EQ(area.activeSubWindow(), area.subWindowList().at(1));
        EXPECT_FALSE(first->hasFocus());
        if (!fieldGoesAway) {
            EXPECT_TRUE(second->hasFocus());
        }
    }
}

// A notice is told over a modal window while the user types: the call does not wait, the box leaves
// the keyboard with the field, and its OK button closes it.
TEST(MsgBox, ANoticeLeavesTheKeyboardWithTheField)
{
    QDialog window;
    auto *field = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.setModal(true);
    window.show();
    window.activateWindow();
    field->setFocus();
    for (int i = 0; i < 100 && QApplication::focusWidget() != field; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::focusWidget(), field);

    Notice(QStringLiteral("GESTIONE CHIUSA!"), Icon::Information);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("GESTIONE CHIUSA!"));
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (const QChar c : QStringLiteral("LUCE MARZO")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(field->text(), QStringLiteral("LUCE MARZO"));

    QPointer<QMessageBox> open = box;
    box->buttons().front()->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}
