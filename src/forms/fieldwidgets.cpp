/*
 * Supplies the text, list and date fields of the record windows and decides when a typed value is
 * checked. focusLeftByUser tells a move inside the window from a message box, a popup or a way
 * out, and DateField and whenLeft act on its answer. checkDateField completes and tests a date; a
 * refusal goes through refuseValue to focusRefused, which returns the focus on a later turn of the
 * event loop. These steps share dateConductBusy, raised while the message shows and while the
 * focus returns, so that their own focus changes start no further check.
 */
#include "fieldwidgets.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

// An editable drop-down list draws its rows edge to edge; these get a menu's spacing.
class SpacedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A minimum, not a fixed height: a font 16 pixels high gives at least 24, and a taller
        // hint from the style is kept.
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }
};

}  // namespace

QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
    // The line edit takes the text as validate() leaves it, so a typed letter is replaced rather
    // than refused.
    input = input.toUpper();
    return Acceptable;
}

QLineEdit *makeLineEdit(QWidget *parent, const QString &objectName, int maxLength, bool upperCase)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (upperCase)
        edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

QComboBox *makeListField(QWidget *parent, const QString &objectName, int maxLength, bool upperCase)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the entries.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null until setEditable(true) has run, so that call must stay above this one.
    combo->lineEdit()->setMaxLength(maxLength);
    combo->setItemDelegate(new SpacedRows(combo));
    if (upperCase)
        combo->setValidator(new UpperCaseValidator(combo));
    return combo;
}

namespace {

// Qt matches the text left in an editable list while the focus leaves it, within the delivery of that one event.
class LeavingWatch : public QObject {
public:
    explicit LeavingWatch(QComboBox *list) : QObject(list) { list->installEventFilter(this); }
    bool leaving() const { return leaving_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            leaving_ = true;
            // The zero timer fires once the FocusOut delivery is over, so an activated signal
            // raised within it still finds leaving_ true.
            QTimer::singleShot(0, this, [this] { leaving_ = false; });
            break;
        // A new gesture on the list ends the leaving at once, even if the timer has not fired yet,
        // so a real choice is not lost.
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            leaving_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool leaving_ = false;
};

}  // namespace

void onListChoice(QComboBox *list, QObject *context, std::function<void(int)> reaction)
{
    // The list owns the watch, so the pointer captured below stays valid while the list can still
    // signal.
    const auto *watch = new LeavingWatch(list);
    QObject::connect(list, &QComboBox::activated, context, [watch, reaction = std::move(reaction)](int index) {
        if (!watch->leaving())
            reaction(index);
    });
}

bool listFocusedByUser(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

namespace {

// A click, Tab, Shift+Tab or an access key.
bool movedByUser(const QEvent *event)
{
    switch (static_cast<const QFocusEvent *>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

// Where the focus has gone (Qt names the new focus before the old one hears that it lost it): a button
// that leaves the window or drops what it holds, or the frame of an MDI window, whose close box it is.
bool focusGoesOutOfTheWindow()
{
    const QWidget *to = QApplication::focusWidget();
    if (qobject_cast<const QMdiSubWindow *>(to))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(to);
    if (!button)
        return false;
    // The access key mark is dropped first, so "&Esci" compares as "Esci". The match is on the
    // caption, so renaming such a button makes going to it count as moving on inside the window.
    const QString caption = QString(button->text()).remove(QLatin1Char('&'));
    return caption == QLatin1String("Esci") || caption == QLatin1String("Annulla");
}

}  // namespace

bool focusGivenByUser(const QEvent *event) { return event->type() == QEvent::FocusIn && movedByUser(event); }

void fitToCaption(QPushButton *button)
{
    const QString caption = QString(button->text()).remove(QLatin1Char('&'));
    // A caption 40 pixels wide gives a minimum width of 56.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
}

QString fieldText(const QWidget *field)
{
    // In a masked box text() leaves out the unfilled positions; displayText() keeps them, so the
    // text has the full shape of the mask.
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(field))
        return text->toPlainText();
    return {};
}

// A list takes the text through setEditText, which works only on an editable one and chooses no
// entry. Other kinds of widget are left untouched.
void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setPlainText(text);
}

// --------------------------------------------------------------------------------- the date conduct

namespace {

// The date conduct's own focus changes: its message box on screen, or the focus going back to the box
// it refused. The boxes they take the focus from are not being left by the user.
bool dateConductBusy = false;

// Raises dateConductBusy for a scope and puts back the value it found, so that an inner scope
// ending does not clear the flag of an outer one.
class BusyWhile {
public:
    BusyWhile() : was_(dateConductBusy) { dateConductBusy = true; }
    ~BusyWhile() { dateConductBusy = was_; }
    BusyWhile(const BusyWhile &) = delete;
    BusyWhile &operator=(const BusyWhile &) = delete;

private:
    bool was_;
};

// A date box showing every digit of its mask.
bool fullDate(const QString &text)
{
    // Eight digits and two slashes make 10 characters: 05/03/2024 passes, 05/03/20__ does not.
    return text.size() == 10 && !text.contains(QLatin1Char('_')) && !text.contains(QLatin1Char(' '));
}

}  // namespace

bool focusLeftByUser(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut || dateConductBusy || focusGoesOutOfTheWindow())
        return false;
    // OtherFocusReason is what a plain setFocus() gives, so a focus moved on by the program counts
    // as leaving too.
    return movedByUser(event) || static_cast<const QFocusEvent *>(event)->reason() == Qt::OtherFocusReason;
}

namespace {

// Runs the callback on leaving and on Enter alike. Enter followed by Tab runs it twice, so the
// callback must bear repetition.
class LeftBox : public QObject {
public:
    LeftBox(QLineEdit *box, std::function<void()> left) : QObject(box), left_(std::move(left))
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::returnPressed, this, [this] { left_(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (focusLeftByUser(event))
            left_();
        return false;
    }

private:
    std::function<void()> left_;
};

}  // namespace

void whenLeft(QLineEdit *box, std::function<void()> left) { new LeftBox(box, std::move(left)); }

QDate DateField::date() const { return typedDate(displayText()); }

void DateField::showDate(const QVariant &stored) { setText(DataTesto(stored)); }

void DateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A box disabled or hidden (its window closing) while it has the focus hands it on: no leaving.
    if (!focusLeftByUser(event) || !isEnabled() || !isVisibleTo(window()))
        return;
    // With checkedOnLeaving_ off the check is skipped, and left() goes out whatever the box holds.
    if (!checkedOnLeaving_ || checkDateField(this))
        emit left();
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    // Typed from the start of a full date, the digits make a new date: the old one's digits would
    // otherwise stay behind the new ones (010224 over 05/03/2024 would read 01/02/2424).
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit() && !hasSelectedText() && cursorPosition() == 0 &&
        fullDate(displayText()) && !isReadOnly()) {
        setText(kEmptyDate);
        setCursorPosition(0);
    }
    // The digit that cleared the old date is still handled here, and so becomes the first digit of
    // the new one.
    QLineEdit::keyPressEvent(event);
}

void DateField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    keepCursorInTypedPart();
}

void DateField::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    keepCursorInTypedPart();
}

void DateField::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    keepCursorInTypedPart();
}

void DateField::keepCursorInTypedPart()
{
    // setCursorPosition() would drop the selection, so selected text is left alone.
    if (hasSelectedText())
        return;
    const QString shown = displayText();
    int typedEnd = 0;  // just past the last digit typed
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isDigit())
            typedEnd = i + 1;
    }
    // With 05/0_/____ the last digit is at index 3, so typedEnd is 4 and a click at 8 moves back
    // to 4. An empty mask gives 0.
    if (cursorPosition() > typedEnd)
        setCursorPosition(typedEnd);
}

DateField *makeDateField(QWidget *parent, const QString &objectName)
{
    auto *edit = new DateField(parent);
    edit->setObjectName(objectName);
    // The character after the semicolon is the mask's blank; fullDate() looks for that same
    // underscore.
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    return edit;
}

void focusRefused(QWidget *box)
{
    if (!box || !box->isEnabled())
        return;
    // With the box as context, the call is dropped if the box is deleted before the timer fires.
    QTimer::singleShot(0, box, [box] {
        // Raised anew, because the scope in refuseValue has ended by the time this runs.
        const BusyWhile busy;
        box->setFocus();
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
            spin->selectAll();
        else if (QLineEdit *text = textOfBox(box))
            text->selectAll();
    });
}

void refuseValue(const QString &message, QWidget *box, platform::Icon icon, const QString &title)
{
    {
        const BusyWhile busy;
        platform::MsgBox(message, platform::Buttons::Ok, icon, platform::kNoHelp, title);
    }
    focusRefused(box);
}

void refuseValue(const Refusal &refusal, QWidget *box) { refuseValue(refusal.message, box, refusal.icon); }

void selectOnEntry(QLineEdit *box)
{
    // Waiting a turn lets a mouse press that gave the focus finish first; its cursor placement
    // would undo the selection.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus())
            box->selectAll();
    });
}

bool checkDateField(QLineEdit *field)
{
    if (!field->isEnabled())
        return true;
    if (noDateTyped(field->displayText()))
        return true;
    const QString completed = CompletaAnno(field->displayText());
    // setText() moves the cursor and clears the undo history, so it runs only when completion
    // changed something.
    if (completed != field->displayText())
        field->setText(completed);
    // Reads the box again instead of using completed, so the test covers what the mask let in.
    if (typedDate(field->displayText()).isValid())
        return true;
    const auto *date = qobject_cast<const DateField *>(field);
    refuseDate(field, kBadDate, platform::Icon::None, date ? date->refusalTitle() : QString());
    return false;
}

void refuseDate(QLineEdit *field, const QString &message, platform::Icon icon, const QString &title)
{
    refuseValue(message, field, icon, title);
}

bool checkDateFields(std::initializer_list<QLineEdit *> fields)
{
    // Null entries are passed over.
    for (QLineEdit *field : fields)
        if (field && !checkDateField(field))
            return false;
    return true;
}

bool checkDateCell(const QString &text)
{
    // Stricter than checkDateField: there is no separate pass for an empty text and no
    // CompletaAnno call, and the focus is left to the caller.
    if (typedDate(text.trimmed()).isValid())
        return true;
    const BusyWhile busy;
    platform::MsgBox(kBadDate);
    return false;
}
