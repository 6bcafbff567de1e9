#include "mainwindowfixture.h"

#include "forms/fieldwidgets.h"
#include "shell/keyboard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The box of one line a value is typed into, as the focus sees it: a line edit, an editable drop-down list (its
// text hands the focus to the list), a spin box. Null for any other control, a grid's cell editor among them.
QWidget *boxOf(QWidget *w, const QWidget *window)
{
    if (!w || !window->isAncestorOf(w))
        return nullptr;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->isEditable() ? combo : nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(w->parentWidget()); combo && combo->lineEdit() == w)
        return combo;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
        return spin->isReadOnly() ? nullptr : spin;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return spin->isReadOnly() ? nullptr : spin;
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit && !edit->isReadOnly() ? edit : nullptr;
}

QLineEdit *textOf(QWidget *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(box))
        return box->findChild<QLineEdit *>();
    return qobject_cast<QLineEdit *>(box);
}

// While alive, notes the last box of WINDOW the program hands the focus to after a message box has shown: the
// box the message refused. The scripted boxes take no focus, so any focus coming into a box after one is the
// window's own.
class RefusedBoxWatch : public QObject {
public:
    RefusedBoxWatch(const platform::MsgBoxScript &boxes, QWidget *window)
        : boxes_(boxes), window_(window), before_(boxes.shown().size())
    {
        qApp->installEventFilter(this);
    }
    ~RefusedBoxWatch() override { qApp->removeEventFilter(this); }

    // The box refused and the message that refused it, once the box still holds the focus; none otherwise.
    QWidget *box() const
    {
        QWidget *focus = window_ ? boxOf(QApplication::focusWidget(), window_) : nullptr;
        return focus && focus == box_ ? focus : nullptr;
    }
    QString message() const { return message_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && window_ && boxes_.shown().size() > before_)
            if (QWidget *box = boxOf(static_cast<QWidget *>(watched), window_)) {
                box_ = box;
                message_ = boxes_.shown().back().text;
            }
        return false;
    }

private:
    const platform::MsgBoxScript &boxes_;
    QPointer<QWidget> window_;
    std::size_t before_;
    QPointer<QWidget> box_;
    QString message_;
};

// The faults of a box the program gave back after refusing its value, the refusing button pressed by its access key
// with the focus left in the box just typed in: the box keeps the focus with its whole value selected, and
// what is typed next replaces it. Empty when they hold, or when the press refuses nothing this time.
QStringList keyPathFaults(const platform::MsgBoxScript &boxes, QWidget *window, QPushButton *button, QWidget *box,
                          const QString &message)
{
    QPointer<QWidget> guard(window);
    QPointer<QPushButton> pressed(button);
    QLineEdit *text = textOf(box);
    const QString value = fieldText(box);
    box->setFocus(Qt::TabFocusReason);
    processEvents();
    if (!guard || !pressed || !box->hasFocus() || !pressed->isEnabled())
        return {};
    // As after typing the value: the cursor behind it, nothing selected.
    if (text)
        text->end(false);
    const std::size_t before = boxes.shown().size();
    // By its access key where it has one of its own, as the user presses it after typing.
    const QKeySequence key = QKeySequence::mnemonic(pressed->text());
    const QList<AccessKey> keys = accessKeys(window);
    const AccessKey *own = key.isEmpty() ? nullptr : accessKeyFor(keys, key);
    if (own && own->owner == pressed)
        QTest::keyClick(QApplication::focusWidget(), key[0].key(), Qt::AltModifier);
    else
        pressed->click();
    processEvents();
    if (!guard || boxes.shown().size() == before || boxes.shown().back().text != message)
        return {};
    const QString way = QStringLiteral("%1 pressed from inside %2 holding \"%3\", then \"%4\"")
                            .arg(windowName(button), windowName(box), value, message);
    if (boxOf(QApplication::focusWidget(), window) != box)
        return {way + QStringLiteral(": the focus is not back in the box")};
    QStringList faults;
    if (text && !text->text().isEmpty()
        && (text->selectionStart() != 0 || text->selectionLength() != text->displayText().size()))
        faults << way + QStringLiteral(": the box comes back with its value not selected");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    const QString typed = fieldText(box);
    if (!value.isEmpty() && typed != value && typed.startsWith(value))
        faults << way + QStringLiteral(": 1 typed next goes beside the refused value: \"%1\"").arg(typed);
    setFieldText(box, value);
    return faults;
}

using RefusalTest = MainWindowTest;

// Every button of every window the walk reaches, pressed as a click leaves it (the focus on the button): where a
// message refuses the value of a box and hands it the focus, the same button is pressed again by its access key with
// the focus left in that box, as after typing; the box must come back with its value selected, so that what is typed
// next replaces it.
TEST_P(RefusalTest, EveryRefusedBoxComesBackSelectedWhereverTheFocusWas)
{
    QMap<QString, QStringList> faults;
    QMap<QString, QString> ways;
    int refusals = 0;
    ButtonWalk walk(*main, boxes, [](QWidget *, const QString &) {}, supercondominiums());
    walk.setPress([&](QWidget *window, QPushButton *button, const QString &how) {
        QPointer<QWidget> guard(window);
        QPointer<QPushButton> pressed(button);
        if (!button)
            return;
        button->setFocus(Qt::MouseFocusReason);
        processEvents();
        if (!guard || !pressed || !pressed->isEnabled() || !pressed->isVisible())
            return;
        QWidget *box = nullptr;
        QString message;
        {
            const RefusedBoxWatch watch(boxes, window);
            pressed->click();
            processEvents();
            box = watch.box();
            message = watch.message();
        }
        if (!guard || !pressed || !box)
            return;
        ++refusals;
        const QString name = windowName(window);
        if (!ways.contains(name))
            ways.insert(name, how);
        for (const QString &fault : keyPathFaults(boxes, window, pressed, box, message))
            if (!faults[name].contains(fault))
                faults[name] << fault;
    });
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    // The walk's estate meets refusals that hand a box the focus.
    EXPECT_GT(refusals, 0);
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        if (!it.value().isEmpty())
            ADD_FAILURE() << it.key().toStdString() << " (" << ways.value(it.key()).toStdString() << "):\n  "
                          << it.value().join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, RefusalTest, ::testing::Values(false, true), editionName);

}  // namespace
