/*
 * Supplies the controls and the course of action shared by the control print windows, which derive
 * from it. The constructor makes the lists and date fields, and the derived window then adds its
 * own controls, calls layOut once and loads the lists. A choice in one owner list empties the
 * other and stores a padded code, which ownerByMode later hands to the print together with the
 * owner's kind. For a preview, checkPeriod validates the dates and previewFilled runs the derived
 * window's fill before opening the report.
 */
#include "controlframe.h"

#include "controlprints.h"

#include "forms/buttonbar.h"
#include "forms/caption.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The lists carry the codes as numbers: the zeros on the left come back by padding.
QString controlListCode(const QString &code, int width)
{
    // Code "7" with width 3 becomes "007", and "0012" becomes "012", because the number is rebuilt
    // before padding. A text that is not a number, an empty one included, comes back unchanged.
    bool ok = false;
    const int number = code.toInt(&ok);
    return ok ? QString::number(number).rightJustified(width, QLatin1Char('0')) : code;
}

}  // namespace

// Only creates and connects the controls; nothing is placed or filled until layOut, loadOwners and
// loadSuppliers run. The owner lists' source comes from Years::ownerLists(), while their entries
// are read later through db_.
ControlPrintFrame::ControlPrintFrame(platform::Database &db, const QString &name, const QString &caption,
                                     QWidget *parent)
    : QDialog(parent), db_(db), lists_(Years::ownerLists())
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    condo_ = new QComboBox(this);
    super_ = new QComboBox(this);
    suppliers_ = new QComboBox(this);
    suppliers_->setObjectName(QStringLiteral("DBComboFor"));
    for (int i = 0; i < 2; ++i) {
        QComboBox *box = i == 0 ? condo_ : super_;
        box->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
    }
    for (QComboBox *box : {condo_, super_, suppliers_}) {
        // The width follows a fixed 20 characters rather than the longest entry, so a long name in
        // the data cannot stretch the fixed-size window.
        box->setMinimumContentsLength(20);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // activated is emitted for a user's choice and not when code sets the index, so emptying one
    // list from the handler of the other does not start that other handler.
    connect(condo_, &QComboBox::activated, this, &ControlPrintFrame::chooseCondominium);
    connect(super_, &QComboBox::activated, this, &ControlPrintFrame::chooseSupercondominium);
    connect(suppliers_, &QComboBox::activated, this, &ControlPrintFrame::pickSupplier);
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
    }
}

QLabel *ControlPrintFrame::caption(int index, const QString &text) { return makeCaption(this, index, text); }

// The explicit group makes the two buttons exclusive wherever the derived window places them, even
// under different parents. Neither is checked here, so the initial mode is left to the caller.
void ControlPrintFrame::makeModes(QRadioButton *(&modes)[2])
{
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        modes[i] = new QRadioButton(this);
        modes[i]->setObjectName(QStringLiteral("OptionCS(%1)").arg(i));
        group->addButton(modes[i]);
    }
}

// CLASSES must have room for as many buttons as there are captions, and NUMBERS at least as many
// entries. The returned layouts have no parent yet; layOut takes them over when they are passed to
// it as rows.
QList<QLayout *> ControlPrintFrame::supplierRows(const QStringList &captions, const QList<int> &numbers,
                                                 QRadioButton **classes, const std::function<void(int)> &choose)
{
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(caption(5, QStringLiteral("Fornitore")));
    supplierRow->addWidget(DBComboFor(), 1);
    supplierRow->addStretch(1);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QVBoxLayout(frame);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // Copied into the lambda with CHOOSE, because both the loop variable and the reference
        // parameter are gone by the time a click arrives.
        const int number = numbers.at(i);
        classes[i] = new QRadioButton(captions.at(i), frame);
        classes[i]->setObjectName(QStringLiteral("OptionSEL(%1)").arg(number));
        options->addWidget(classes[i]);
        connect(classes[i], &QRadioButton::clicked, this, [choose, number] { choose(number); });
    }
    // Needs at least one caption. setChecked does not emit clicked, so CHOOSE is not run for the
    // initial class and the caller has to load the matching list itself.
    classes[0]->setChecked(true);
    auto *classRow = new QHBoxLayout;
    classRow->addWidget(frame);
    classRow->addStretch(1);
    return {supplierRow, classRow};
}

// Tests the list's index and not the stored code, because a code can outlive its choice: choosing
// a condominium empties the other list but leaves supercondominiumCode_ as it was. An empty code
// in the result means that no entry is shown.
ControlPrints::Owner ControlPrintFrame::ownerByMode(bool condominiums) const
{
    if (condominiums)
        return {false, condo_->currentIndex() >= 0 ? condominiumCode_ : QString()};
    return {true, super_->currentIndex() >= 0 ? supercondominiumCode_ : QString()};
}

void ControlPrintFrame::layOut(QWidget *besideCondominiums, QWidget *besideSupercondominiums,
                               const QList<QLayout *> &aboveDates, const QList<QWidget *> &belowDates,
                               int widthTwips, int heightTwips)
{
    // Columns 2 and 5 are reserved for the optional neighbours and stay empty when a null pointer
    // is passed; only the two lists, in columns 1 and 4, share the spare width.
    auto *lists = new QGridLayout;
    lists->addWidget(caption(0, QStringLiteral("Condominio")), 0, 0);
    lists->addWidget(condo_, 0, 1);
    if (besideCondominiums)
        lists->addWidget(besideCondominiums, 0, 2);
    lists->addWidget(caption(1, QStringLiteral("Supercondominio")), 0, 3);
    lists->addWidget(super_, 0, 4);
    if (besideSupercondominiums)
        lists->addWidget(besideSupercondominiums, 0, 5);
    lists->setColumnStretch(1, 1);
    lists->setColumnStretch(4, 1);

    auto *period = new QHBoxLayout;
    period->addWidget(caption(4, QStringLiteral("Dal ")));
    period->addWidget(dates_[0]);
    period->addStretch(1);
    period->addWidget(caption(3, QStringLiteral("Al ")));
    period->addWidget(dates_[1]);
    period->addStretch(1);

    auto *buttons = new QHBoxLayout;
    preview_ = addButton(this, buttons, "Cmd_vis", QStringLiteral("A&nteprima"),
                         QStringLiteral("Visualizza l'anteprima di stampa "));
    buttons->addStretch(1);
    exit_ = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    // anteprima is pure virtual here, so the click runs the version of the derived window.
    connect(preview_, &QPushButton::clicked, this, [this] { anteprima(); });
    connect(exit_, &QPushButton::clicked, this, &ControlPrintFrame::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    for (QLayout *row : aboveDates)
        layout->addLayout(row);
    layout->addLayout(period);
    for (QWidget *row : belowDates)
        layout->addWidget(row);
    layout->addLayout(buttons);
    fixDesignedSize(this, widthTwips, heightTwips);
    condo_->setFocus();
}

void ControlPrintFrame::loadOwners()
{
    guarded(objectName(), [&] {
        fillChoices(condo_, lists_.condominiums(db_));
        fillChoices(super_, lists_.supercondominiums(db_));
    });
}

void ControlPrintFrame::loadSuppliers(const Choices &choices) { fillChoices(suppliers_, choices); }

QString ControlPrintFrame::pickedSupplier() const { return ::chosenCode(suppliers_); }

// A negative index only clears this list: the other list and both codes keep their values, and
// condominiumChosen is not called.
void ControlPrintFrame::chooseCondominium(int index)
{
    chooseQuietly(condo_, index);
    if (index < 0)
        return;
    try {
        // The other list is emptied before the hook runs, so condominiumChosen already sees a
        // single owner chosen. A database error raised by the hook ends in the message below, with
        // the new choice and code still in place.
        chooseQuietly(super_, -1);
        condominiumCode_ = controlListCode(::chosenCode(condo_), 3);
        condominiumChosen();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio"));
    }
}

// Mirrors chooseCondominium, with codes of two digits instead of three, and also clears
// condominiumCode_, so after this choice condominiumCode() is empty.
void ControlPrintFrame::chooseSupercondominium(int index)
{
    chooseQuietly(super_, index);
    if (index < 0)
        return;
    try {
        chooseQuietly(condo_, -1);
        condominiumCode_.clear();
        supercondominiumCode_ = controlListCode(::chosenCode(super_), 2);
        supercondominiumChosen();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio"));
    }
}

void ControlPrintFrame::pickSupplier(int index) { chooseQuietly(suppliers_, index); }

QDate ControlPrintFrame::from() const { return typedDate(dates_[0]->displayText()); }

QDate ControlPrintFrame::to() const { return typedDate(dates_[1]->displayText()); }

bool ControlPrintFrame::checkDates() { return checkDateFields({dates_[0], dates_[1]}); }

// The order matters: the fields' own checks come first, then the empty dates, which typedDate
// turns into invalid ones, and last the comparison, which therefore always receives two valid
// dates. Each refusal is tied to the field to correct, the final date when the order is wrong.
bool ControlPrintFrame::checkPeriod()
{
    if (!checkDates())
        return false;
    if (!from().isValid()) {
        refuseValue(QStringLiteral("Selezionare una data iniziale!"), dates_[0]);
        return false;
    }
    if (!to().isValid()) {
        refuseValue(QStringLiteral("Selezionare una data finale!"), dates_[1]);
        return false;
    }
    if (const auto refusal = ControlPrints::checkOrder(from(), to())) {
        refuseValue(*refusal, dates_[1]);
        return false;
    }
    return true;
}

// FILL must return the number of rows it wrote, since zero alone decides between the message and
// the preview.
void ControlPrintFrame::previewFilled(const std::function<int()> &fill, const QString &templateName,
                                      const QString &title)
{
    guarded(objectName(), [&] {
        int found = 0;
        {
            // The inner scope ends the hourglass before the message below can open.
            platform::WaitCursor wait;
            found = fill();
        }
        if (found == 0) {
            critical(ControlPrints::kNoData);
            return;
        }
        platform::WaitCursor wait;
        platform::Report::preview(db_, platform::templatePath(templateName), title, this);
    });
}

void ControlPrintFrame::esci()
{
    // Stores the text shown, not the code; it is empty after a supercondominium was chosen,
    // because that choice clears the condominium list.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    close();
}
