/*
 * Runs the late-interest print from one dialog that has two editions, picked by a constructor
 * flag. Choosing an owner fills the banks, choosing a year proposes the closing date and fills the
 * sub-accounts, and choosing a sub-account fetches its codes, flag and caption; each step discards
 * what depended on the one before. The preview gathers the fields as typed into one input, and the
 * run answers with a refusal, which sends the focus to a field, or with an optional warning
 * followed by the report. The requests edition has no bank, sub-account or reason fields, so the
 * code that fills or clears them tests the flag first.
 */
#include "frmINMORA.h"

#include "interestlists.h"
#include "interestrun.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"
#include "years/years.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox *interestList(QWidget *parent, int index)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("Combokey(%1)").arg(index));
    box->setMinimumContentsLength(20);
    // The width follows the minimum length of 20 characters, not the longest entry, so filling a
    // list with long names does not widen the window.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

}  // namespace

InterestWindow::InterestWindow(platform::Database &db, bool requests, QWidget *parent)
    : QDialog(parent), db_(db), requests_(requests)
{
    setObjectName(requests ? QStringLiteral("frmINMORAP") : QStringLiteral("frmINMORA"));
    setWindowTitle(requests ? QStringLiteral("Interessi di mora Olmeto") : QStringLiteral("Interessi di mora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *grid = new QGridLayout;
    const auto label = [&](const char *text, int row, int column) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, column);
    };
    QComboBox *condominiums = interestList(this, 0);
    QComboBox *supercondominiums = interestList(this, 1);
    QComboBox *years = interestList(this, 2);
    label("Condominio", 0, 0);
    grid->addWidget(condominiums, 0, 1);
    label("Supercondominio", 0, 2);
    // Spans columns 3 to 5, because the row of three caption and field pairs below makes the grid
    // six columns wide.
    grid->addWidget(supercondominiums, 0, 3, 1, 3);
    label("Gestione", 1, 0);
    grid->addWidget(years, 1, 1);
    label("Chiusura al", 1, 2);
    closing_ = makeDateField(this, QStringLiteral("MaskEdFields(0)"));
    // The sample is one digit longer than a date with a four-digit year, which with the 16 pixels
    // leaves room for the frame and cursor.
    closing_->setMinimumWidth(closing_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    grid->addWidget(closing_, 1, 3);
    const char *captions[3] = {"Giorni di franchigia", "Tasso di interesse", "Importo minimo"};
    const int lengths[3] = {4, 5, 15};
    const int shown[3] = {6, 8, 16};  // room for the longest text, thousands dots included
    // Pair i takes columns 2i and 2i + 1: the rate, i = 1, has its caption in column 2 and its
    // field in column 3.
    for (int i = 0; i < 3; ++i) {
        label(captions[i], 2, 2 * i);
        // The temporary byte array lives until the end of this statement, and addField makes its
        // own string from the pointer, so no pointer outlives it.
        fields_[i] = addField(QStringLiteral("txtFields(%1)").arg(i).toLatin1().constData(), lengths[i], Qt::AlignRight);
        fields_[i]->setMinimumWidth(fields_[i]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * shown[i] + 16);
        grid->addWidget(fields_[i], 2, 2 * i + 1);
    }
    installKeyFilter(fields_[0], SoloCifre);
    installKeyFilter(fields_[1], SoloDecimaliSegno);
    installKeyFilter(fields_[2], SoloDecimali);
    // These widgets exist only in the edition without requests. Code added elsewhere that touches
    // them, or the fourth text field, must test requests_ first.
    if (!requests_) {
        accountCaption_ = new QLabel(this);
        accountCaption_->setObjectName(QStringLiteral("LabelConto"));
        grid->addWidget(accountCaption_, 3, 1, 1, 5);
        subAccounts_ = interestList(this, 3);
        banks_ = interestList(this, 4);
        label("C/s interessi", 4, 0);
        grid->addWidget(subAccounts_, 4, 1);
        label("Banca/Cassa", 4, 2);
        grid->addWidget(banks_, 4, 3, 1, 3);
        label("Causale", 5, 0);
        fields_[3] = addField("txtFields(3)", 40, Qt::AlignLeft);
        grid->addWidget(fields_[3], 5, 1, 1, 5);
        // The activated signal comes only from a choice by the user, so clearing and refilling the
        // list in yearChosen, or setting its index in code, does not start the lookups.
        connect(subAccounts_, &QComboBox::activated, this, &InterestWindow::chooseSubAccount);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *preview =
        addButton(this, buttons, "Cmd_sta", QStringLiteral("A&nteprima"), QStringLiteral("Stampa consuntivo"));
    QPushButton *cancel =
        addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"), QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                                  QStringLiteral("Esci dalla maschera interessi di mora"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The selection works on the first three lists, whose years list is Combokey(2) here;
    // Combokey(3) is the sub-accounts.
    selection_ = new OwnerSelection(db_, Years::ownerLists(), condominiums, supercondominiums, years, this);
    // The slots are connected before load() below, so that a choice announced while the lists are
    // loading is not missed.
    connect(selection_, &OwnerSelection::ownerChosen, this, &InterestWindow::ownerChosen);
    connect(selection_, &OwnerSelection::yearPicked, this, &InterestWindow::yearChosen);
    connect(preview, &QPushButton::clicked, this, &InterestWindow::anteprima);
    connect(cancel, &QPushButton::clicked, this, &InterestWindow::annulla);
    connect(exit, &QPushButton::clicked, this, &InterestWindow::esci);

    startValues();
    selection_->load();
}

// Days and rate are plain numbers; the minimum is an amount.
void InterestWindow::startValues()
{
    fields_[0]->setText(QStringLiteral("0"));
    fields_[1]->setText(QStringLiteral("0"));
    fields_[2]->setText(FormatoImporto(0));
}

QLineEdit *InterestWindow::addField(const char *name, int maxLength, Qt::Alignment align)
{
    QLineEdit *field = makeLineEdit(this, QString::fromLatin1(name), maxLength);
    field->setAlignment(align);
    // All the text fields are watched, though eventFilter acts on the minimum amount alone.
    field->installEventFilter(this);
    return field;
}

bool InterestWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (focusLeftByUser(event) && watched == fields_[2]) {
        // The minimum is shown as an amount; a text that is no number stays as typed for the check.
        if (const std::optional<double> amount = parseDecimal(fields_[2]->text(), false))
            fields_[2]->setText(FormatoImporto(*amount));
    }
    // The event is passed on in either case, so the field still does its own handling of the lost
    // focus.
    return QDialog::eventFilter(watched, event);
}

void InterestWindow::ownerChosen()
{
    if (requests_)
        return;
    // The literal equals the object name here, since the other edition has already returned.
    guarded(QStringLiteral("frmINMORA"), [&] {
        // Sub-accounts and caption belong to a year, and a new owner has none chosen yet; the
        // banks depend on the owner alone and are refilled at once.
        subAccounts_->clear();
        accountCaption_->clear();
        const bool super = selection_->supercondominiumChosen();
        fillChoices(banks_, InterestLists::bankAccounts(db_, super, super ? selection_->codsup() : selection_->codcon()));
    });
}

void InterestWindow::yearChosen()
{
    guarded(objectName(), [&] {
        const QDate end = InterestLists::yearEnd(db_, selection_->codges());
        // Without a valid end date the closing date already in the field is kept.
        if (end.isValid())
            closing_->setText(DataTesto(end));
        if (requests_)
            return;
        // Cleared before the query, so that if it fails the list is left empty instead of offering
        // the accounts of the year chosen before.
        accountCaption_->clear();
        subAccounts_->clear();
        // Each entry carries its account and sub-account codes in this order; chooseSubAccount
        // reads them back by position.
        for (const InterestLists::SubAccount &s : InterestLists::interestSubAccounts(db_, selection_->codges()))
            subAccounts_->addItem(s.text, QStringList{s.account, s.subAccount});
        // A combo box that is not editable selects its first entry when it is filled from empty.
        // This undoes that, so that no account counts as chosen until the user picks one.
        subAccounts_->setCurrentIndex(-1);
    });
}

void InterestWindow::chooseSubAccount(int index)
{
    if (index < 0 || index >= subAccounts_->count())
        return;
    subAccounts_->setCurrentIndex(index);
    const QStringList codes = subAccounts_->itemData(index).toStringList();
    // value() gives an empty string when an entry has no such code, and anteprima takes an empty
    // account as none chosen.
    account_ = codes.value(0);
    subAccount_ = codes.value(1);
    guarded(objectName(), [&] {
        // The flag is read at the choice and kept for the run, which receives it with the two
        // codes; the three must always describe the same sub-account.
        allocationFlag_ = InterestRun::allocationFlag(db_, selection_->codges(), account_, subAccount_);
        accountCaption_->setText(InterestLists::accountCaption(db_, selection_->codges(), account_));
    });
}

void InterestWindow::anteprima()
{
    // A blank number of grace days means none, and the field shows the 0 that is used.
    if (fields_[0]->text().trimmed().isEmpty())
        fields_[0]->setText(QStringLiteral("0"));
    InterestRun::Input in;
    in.requests = requests_;
    in.supercondominium = selection_->supercondominiumChosen();
    // The condominium code is left empty for a supercondominium, so that the run does not receive
    // two owners.
    in.codcon = in.supercondominium ? QString() : selection_->codcon();
    in.codsup = selection_->codsup();
    in.ownerName = in.supercondominium ? findChild<QComboBox *>(QStringLiteral("Combokey(1)"))->currentText()
                                       : selection_->condominiumText();
    in.codges = selection_->codges();
    in.yearDescr = selection_->yearDescription();
    // displayText() is the field as shown, with the blanks of an input mask that text() would
    // leave out. This and the three texts below go to the run unconverted.
    in.closingText = closing_->displayText();
    in.graceText = fields_[0]->text();
    in.rateText = fields_[1]->text();
    in.minimumText = fields_[2]->text();
    if (!requests_) {
        // The codes alone are not enough: they survive a change of owner or year, while the
        // emptied list has index -1. Both conditions together reject a sub-account left from the
        // earlier year.
        in.subAccountChosen = subAccounts_->currentIndex() >= 0 && !account_.isEmpty();
        in.account = account_;
        in.subAccount = subAccount_;
        in.allocationFlag = allocationFlag_;
        in.bank = chosenCode(banks_);
        in.causale = fields_[3]->text();
    }
    guarded(objectName(), [&] {
        platform::WaitCursor wait;
        const InterestRun::Outcome outcome = InterestRun::run(db_, in);
        // The wait object lives to the end of the lambda, so it is restored by hand before a
        // message box or the preview appears.
        wait.restore();
        if (outcome.refusal) {
            // Stays null for a refusal that is tied to none of the fields listed below.
            QWidget *focus = nullptr;
            switch (outcome.refusal->field) {
            case InterestRun::YearField: focus = findChild<QComboBox *>(QStringLiteral("Combokey(2)")); break;
            case InterestRun::ClosingField: focus = closing_; break;
            case InterestRun::GraceField: focus = fields_[0]; break;
            case InterestRun::RateField: focus = fields_[1]; break;
            case InterestRun::MinimumField: focus = fields_[2]; break;
            case InterestRun::SubAccountField: focus = subAccounts_; break;
            case InterestRun::BankField: focus = banks_; break;
            case InterestRun::CausaleField: focus = fields_[3]; break;
            default: break;
            }
            refuseValue(*outcome.refusal, focus);
            return;
        }
        // A warning, unlike a refusal, does not end the run: the preview follows once the box is
        // closed.
        if (!outcome.warning.isEmpty())
            platform::MsgBox(outcome.warning, platform::Buttons::Ok, platform::Icon::Information);
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stInmora")),
                                  QStringLiteral("Stampa interessi di mora"), this);
    });
}

void InterestWindow::annulla()
{
    // The flag may keep its old value, because the next choice of a sub-account overwrites it and
    // none counts as chosen until then.
    account_.clear();
    subAccount_.clear();
    if (!requests_) {
        subAccounts_->clear();
        banks_->clear();
        accountCaption_->clear();
        fields_[3]->clear();
    }
    startValues();
    // Reset comes last, after the lists that depend on the owner and year have been emptied.
    selection_->reset();
}

void InterestWindow::esci()
{
    // The condominium's text is kept for the other windows even if a supercondominium was chosen.
    CondominioCorrente = selection_->condominiumText();
    accept();
}
