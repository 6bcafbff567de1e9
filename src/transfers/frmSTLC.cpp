/*
 * Previews the landlords, the tenants or both for one condominium or supercondominium, with no
 * year involved. The two lists act as alternatives: picking in one refills the other if it held a
 * choice. The preview turns the lists into one owner code and the radio buttons into a role, has
 * TransferLists::tenancies set the stored query, and opens the template unless that call refuses.
 * CondominioCorrente is read when the window is built and written when it is left through esci.
 */
#include "frmSTLC.h"

#include "lists.h"

#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kTenancyTitle = QStringLiteral("Elenco locatori/conduttori");
// Shown when refilling one of the lists fails on the database after a pick.
const QString kTenancyFailure = QStringLiteral("Selezionare Supercondominio o Condominio ");

QLabel *boldLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
}  // namespace

frmSTLC::frmSTLC(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTLC"));
    setWindowTitle(kTenancyTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    super_ = new QComboBox(this);
    super_->setObjectName(QStringLiteral("Combokey(1)"));
    for (QComboBox *box : {condo_, super_})
        box->setMinimumContentsLength(20);
    auto *grid = new QGridLayout;
    grid->addWidget(boldLabel(QStringLiteral("Condominio"), QStringLiteral("lbl(0)"), this), 0, 0);
    grid->addWidget(condo_, 0, 1);
    grid->addWidget(boldLabel(QStringLiteral("Supercondominio"), QStringLiteral("lbl(1)"), this), 0, 2);
    grid->addWidget(super_, 0, 3);
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame4"));
    auto *options = new QVBoxLayout(frame);
    const char *captions[3] = {"Locatori e conduttori", "Locatori/proprietari", "Conduttori/inquilini"};
    // The position carries the meaning: anteprima reads 1 as landlords, 2 as tenants and anything
    // else as both, so captions and indexes must keep this order.
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        options_[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        QFont bold = options_[i]->font();
        bold.setBold(true);
        options_[i]->setFont(bold);
        options->addWidget(options_[i]);
    }
    options_[0]->setChecked(true);
    grid->addWidget(frame, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *preview = addButton(this, buttons, "Cmd_sta", QStringLiteral("A&nteprima"), kTenancyTitle);
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                                  QStringLiteral("Esci dalla maschera stampa locatori/conduttori"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &frmSTLC::anteprima);
    connect(cancel, &QPushButton::clicked, this, &frmSTLC::annulla);
    connect(exit, &QPushButton::clicked, this, &frmSTLC::esci);
    pressOnEnterAndEsc(this, preview, exit);
    // The activated signal comes from the user's picks only, not from changes made in code, so
    // refilling or setting one list does not set off the other's handler.
    connect(condo_, qOverload<int>(&QComboBox::activated), this, &frmSTLC::chooseCondominium);
    connect(super_, qOverload<int>(&QComboBox::activated), this, &frmSTLC::chooseSupercondominium);
    // The lists must be filled before the current condominium can be looked up by its text.
    fillOwners();
    chooseNamed(condo_, CondominioCorrente);
}

// Reads both lists anew from the database. It catches nothing itself: annulla calls it under
// guarded, while the constructor calls it directly.
void frmSTLC::fillOwners()
{
    const OwnerLists lists = Years::ownerLists();
    fillChoices(condo_, lists.condominiums(db_));
    fillChoices(super_, lists.supercondominiums(db_));
}

// The other list is refilled only if it had a choice, which spares a query on repeated picks in
// the same list. The index is set here as well, so the method also works when called directly
// rather than by the signal. If the refill fails, that step is skipped and the message shown.
void frmSTLC::chooseCondominium(int index)
{
    try {
        if (super_->currentIndex() >= 0)
            fillChoices(super_, Years::ownerLists().supercondominiums(db_));
        chooseQuietly(condo_, index);
    } catch (const platform::DbError &) {
        platform::MsgBox(kTenancyFailure);
    }
}

// The mirror image of chooseCondominium, with the roles of the two lists exchanged.
void frmSTLC::chooseSupercondominium(int index)
{
    try {
        if (condo_->currentIndex() >= 0)
            fillChoices(condo_, Years::ownerLists().condominiums(db_));
        chooseQuietly(super_, index);
    } catch (const platform::DbError &) {
        platform::MsgBox(kTenancyFailure);
    }
}

// At least one of the codes must be present. Should both be, the condominium wins, because the
// supercondominium is used only when codcon is empty.
void frmSTLC::anteprima()
{
    const QString codcon = chosenCode(condo_);
    const QString codsup = chosenCode(super_);
    if (codcon.isEmpty() && codsup.isEmpty()) {
        critical(QStringLiteral("Selezionare condominio o supercondominio!"));
        return;
    }
    // Both is the fallback, and so also covers the first button, which is checked at the start.
    const TransferLists::Roles roles = options_[1]->isChecked()   ? TransferLists::Roles::Landlords
                                       : options_[2]->isChecked() ? TransferLists::Roles::Tenants
                                                                  : TransferLists::Roles::Both;
    guarded(objectName(), [&] {
        std::optional<Refusal> refusal;
        {
            // The wait cursor lasts for the query only and is released before any window opens.
            platform::WaitCursor wait;
            refusal = TransferLists::tenancies(db_, codcon.isEmpty(), codcon.isEmpty() ? codsup : codcon, roles);
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stLocaCond")), kTenancyTitle, this);
    });
}

void frmSTLC::annulla()
{
    // Only the two lists are filled again; the chosen role stays as it is.
    guarded(objectName(), [&] { fillOwners(); });
}

void frmSTLC::esci()
{
    // The text is taken from the condominium list alone, so leaving with just a supercondominium
    // chosen empties CondominioCorrente.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    close();
}

