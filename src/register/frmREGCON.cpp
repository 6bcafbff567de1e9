/*
 * Runs the accounting register window: the user picks an owner, previews the numbered register and
 * may then write its numbers to the movements. Picking an owner proposes the dates and number that
 * follow its last register. A completed preview leaves its result in printed_ and enables the
 * update button, and aggiorna writes exactly that result. Choosing another owner or cancelling
 * drops printed_, so numbers gathered for one owner are not written while another is shown.
 */
#include "frmREGCON.h"

#include "ownerchoice.h"
#include "printbuttons.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/worktables.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kRegisterCaption = QStringLiteral("Registro contabilità");
const QString kRegisterDateFormat = QStringLiteral("dd/MM/yyyy");
}  // namespace

frmREGCON::frmREGCON(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmREGCON"));
    setWindowTitle(kRegisterCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    owner_ = new OwnerChoice(db_, this, QStringLiteral("Selezionare Supercondominio o Condominio!"));

    auto *fields = new QGridLayout;
    const char *labels[3] = {"Dal giorno", "Al giorno", "Ultima data"};
    for (int i = 0; i < 3; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        // "Ultima data" is checked when the update uses it, not when it is left.
        dates_[i]->setCheckedOnLeaving(i < 2);
        auto *label = new QLabel(QString::fromUtf8(labels[i]), this);
        label->setBuddy(dates_[i]);
        // The grid has two label and field pairs to a row: the first date goes to columns 0 and 1
        // of row 0, the second to columns 2 and 3, and the third starts row 1. That leaves columns
        // 2 and 3 of row 1 for the number.
        fields->addWidget(label, i < 2 ? 0 : 1, i == 1 ? 2 : 0);
        fields->addWidget(dates_[i], i < 2 ? 0 : 1, i == 1 ? 3 : 1);
    }
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("Text1"));
    number_->setAlignment(Qt::AlignRight);
    installKeyFilter(number_, &SoloNumeri);
    auto *numberLabel = new QLabel(QStringLiteral("Ultimo numero"), this);
    numberLabel->setBuddy(number_);
    fields->addWidget(numberLabel, 1, 2);
    fields->addWidget(number_, 1, 3);

    auto *buttons = new QHBoxLayout;
    QPushButton *preview = addPreviewButton(this, buttons);
    update_ = addButton(this, buttons, "Cmd_aggiorna", QStringLiteral("Aggiorna"),
                        QStringLiteral("Aggiorna registro di contabilità"));
    QPushButton *cancel = addClosingButtons(this, buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(owner_->frame());
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(preview, &QPushButton::clicked, this, &frmREGCON::anteprima);
    connect(update_, &QPushButton::clicked, this, &frmREGCON::aggiorna);
    connect(cancel, &QPushButton::clicked, this, &frmREGCON::annulla);
    // Changing the kind of owner ends the current print and clears the fields, since both belonged
    // to the previous choice.
    connect(owner_, &OwnerChoice::optionClicked, this, [this] {
        forgetPrint();
        resetPanel();
    });
    owner_->onPicked = [this] {
        forgetPrint();
        showLastRegister();
    };

    owner_->fill();
    resetPanel();
    // There is nothing to write back until a preview has completed.
    update_->setEnabled(false);
    emptyOnClose(this, [this] { AccountingRegister::empty(db_); });
}

// Refills the owner lists and blanks the dates and the number. It does not touch printed_, so the
// handlers that change the choice call forgetPrint first.
void frmREGCON::resetPanel()
{
    owner_->fill();
    for (QLineEdit *d : dates_)
        d->setText(QString());
    number_->clear();
}

// Drops the kept print and disables the button together, so that the button is not left enabled
// without a print behind it.
void frmREGCON::forgetPrint()
{
    printed_.reset();
    update_->setEnabled(false);
}

void frmREGCON::showLastRegister()
{
    const AccountingRegister::Scope scope{owner_->superSelected(),
                                          owner_->superSelected() ? owner_->codsup : owner_->codcon};
    const AccountingRegister::LastRegister last = AccountingRegister::lastRegister(db_, scope);
    // A condominium added after the register began has no last date yet: the user types the dates.
    if (last.date.isValid()) {
        // The proposed period starts the day after the last date and ends 30 days after it, which
        // makes 30 days counting both ends.
        dates_[2]->setText(last.date.toString(kRegisterDateFormat));
        dates_[0]->setText(last.date.addDays(1).toString(kRegisterDateFormat));
        dates_[1]->setText(last.date.addDays(30).toString(kRegisterDateFormat));
    } else {
        for (QLineEdit *d : dates_)
            d->setText(QString());
    }
    // An owner with no stored number shows 0, so its first movement will get number 1.
    number_->setText(QString::number(last.number));
}

void frmREGCON::annulla()
{
    owner_->selectCondominiumOption();
    forgetPrint();
    resetPanel();
}

QWidget *frmREGCON::fieldOf(int field) const
{
    // The other field numbers, 0 to 2, are used directly as indexes into dates_, so the Field
    // enumeration and the order of the date fields must stay in step. A negative number means no
    // field.
    if (field == AccountingRegister::LastNumberField)
        return number_;
    return field >= 0 ? dates_[field] : nullptr;
}

void frmREGCON::anteprima()
{
    // displayText gives the dates with their mask characters, the form in which check expects
    // them. The texts are copied here, so the checks and the gathering work on the same values.
    const AccountingRegister::Typed typed{owner_->anyChosen(), dates_[0]->displayText(), dates_[1]->displayText(),
                                          dates_[2]->displayText(), number_->text()};
    if (const auto refusal = AccountingRegister::check(typed)) {
        refuseValue(*refusal, fieldOf(refusal->field));
        return;
    }
    // Only the display changes: typed still holds the blank text, which lastNumber reads as 0 as
    // well.
    if (number_->text().trimmed().isEmpty())
        number_->setText(QStringLiteral("0"));
    const AccountingRegister::Scope scope{owner_->superSelected(),
                                          owner_->superSelected() ? owner_->codsup : owner_->codcon};
    guarded(objectName(), [&] {
        // The result is gathered in a local and moved to printed_ only after the preview, so an
        // unfinished run does not replace the kept print.
        AccountingRegister::Printed printed;
        const bool gathered = gatherForPrint(
            [&] {
                // lastNumber has a value here, because check has already refused any text for
                // which it returns none.
                printed = AccountingRegister::fill(db_, scope, typedDate(typed.from), typedDate(typed.to),
                                                   *AccountingRegister::lastNumber(typed.lastNumber));
                // The register shows the movement prints' title; its job goes under its own name.
                platform::Report::preview(db_, platform::templatePath(QStringLiteral("stRegconBE")),
                                          QStringLiteral("Stampa movimenti"), this, kRegisterCaption);
            },
            [this] { AccountingRegister::empty(db_); });
        if (!gathered)
            return;
        printed_ = std::move(printed);
        update_->setEnabled(true);
    });
}

void frmREGCON::aggiorna()
{
    if (!printed_)
        return;
    const QString text = dates_[2]->displayText();
    if (noDateTyped(text)) {
        refuseValue(QStringLiteral("Selezionare ultima data!"), dates_[2]);
        return;
    }
    // Checked before anything is written: a bad date must not leave the movements renumbered.
    if (!checkDateField(dates_[2]))
        return;
    // The date stored with the update is the one in the field now, which may have been changed
    // since the preview; the numbers are still those of the preview.
    const QDate date = dates_[2]->date();
    if (platform::MsgBox(QStringLiteral("Vuoi aggiornare i movimenti con i numeri registro contabilità?"),
                         platform::Buttons::YesNo, platform::Icon::Question)
        != platform::Answer::Yes)
        return;
    const bool done = guarded(objectName(), [&] {
        platform::WaitCursor wait;
        AccountingRegister::update(db_, *printed_, date);
    });
    // After a failure printed_ is kept and the button stays enabled, so the same update can be
    // tried again.
    if (!done)
        return;
    platform::MsgBox(QStringLiteral("Dati aggiornati!"), platform::Buttons::Ok, platform::Icon::Information);
    // The same print is not offered for writing twice: the button comes back with the next
    // completed preview.
    update_->setEnabled(false);
}
