#include "fieldwidgets.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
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
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
        return size;
    }
};

}  // namespace

QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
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
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    combo->setItemDelegate(new SpacedRows(combo));
    if (upperCase)
        combo->setValidator(new UpperCaseValidator(combo));
    return combo;
}

bool listFocusedByUser(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool focusGivenByUser(const QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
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

void fitToCaption(QPushButton *button)
{
    const QString caption = QString(button->text()).remove(QLatin1Char('&'));
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
}

QString fieldText(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(field))
        return text->toPlainText();
    return {};
}

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setPlainText(text);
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
    if (hasSelectedText())
        return;
    const QString shown = displayText();
    int typedEnd = 0;  // just past the last digit typed
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isDigit())
            typedEnd = i + 1;
    }
    if (cursorPosition() > typedEnd)
        setCursorPosition(typedEnd);
}

QLineEdit *makeDateField(QWidget *parent, const QString &objectName)
{
    auto *edit = new DateField(parent);
    edit->setObjectName(objectName);
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    return edit;
}

bool noDateTyped(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

QDate typedDate(const QString &text) { return noDateTyped(text) ? QDate() : parseTypedDate(text); }

bool checkDateField(QLineEdit *field)
{
    if (field->displayText() == kEmptyDate)
        return true;
    field->setText(CompletaAnno(field->displayText()));
    if (parseTypedDate(field->displayText()).isValid())
        return true;
    platform::MsgBox(QStringLiteral("Data non corretta !"));
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return false;
}
