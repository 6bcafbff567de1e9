/*
 * Lets the user pick an owner, a year and one of its accounts, type a new code and copy the
 * account. OwnerSelection drives the first three lists and its signals drive the rest: a new owner
 * empties the account list, a picked year refills it, and a chosen account sets fromCode_ and its
 * description. copia() hands year_, fromCode_ and the typed code to kind_.copyAccount, whose
 * result decides between a confirmation and a refusal. The two stored codes must follow the lists,
 * so a change higher up resets them.
 */
#include "chartcopywindow.h"

#include "chartfields.h"

#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

ChartCopyWindow::ChartCopyWindow(platform::Database &db, const Kind &kind, QWidget *parent)
    : QDialog(parent), db_(db), kind_(kind)
{
    setObjectName(kind_.objectName);
    setWindowTitle(kind_.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QComboBox *combos[3];
    for (int i = 0; i < 3; ++i) {
        combos[i] = new QComboBox(this);
        combos[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
    }
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QStringLiteral("Combokey(3)"));
    LabelConto = new QLabel(this);
    LabelConto->setObjectName(QStringLiteral("LabelConto"));
    LabelConto->setFrameShape(QFrame::Box);
    newCode_ = new QLineEdit(this);
    newCode_->setObjectName(QStringLiteral("txtFields(0)"));
    newCode_->setMaxLength(2);
    // The same code rules as the account record: no blanks, upper case.
    installKeyFilter(newCode_, NoSpazi);
    upperCaseAsTyped(newCode_);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Condominio"), this), 0, 0);
    grid->addWidget(combos[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Supercondominio"), this), 0, 2);
    grid->addWidget(combos[1], 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Gestione"), this), 1, 0);
    grid->addWidget(combos[2], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sigla conto da copiare"), this), 2, 0);
    grid->addWidget(accounts_, 2, 1);
    grid->addWidget(LabelConto, 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Sigla del nuovo conto"), this), 3, 0);
    grid->addWidget(newCode_, 3, 1);

    auto *cop = new QPushButton(QStringLiteral("&Copia"), this);
    cop->setObjectName(QStringLiteral("Cmd_cop"));
    cop->setToolTip(QStringLiteral("Seleziona un N. Ord."));
    auto *esci = new QPushButton(QStringLiteral("&Esci"), this);
    esci->setObjectName(QStringLiteral("Cmd_esci"));
    esci->setToolTip(kind_.exitTip);
    // Push buttons in a QDialog are auto-default, so without this Enter in the code box would
    // press one of them.
    for (QPushButton *b : {cop, esci})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cop);
    buttons->addStretch(1);
    buttons->addWidget(esci);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(cop, &QPushButton::clicked, this, &ChartCopyWindow::copia);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);
    connect(accounts_, &QComboBox::activated, this, &ChartCopyWindow::chooseAccount);

    selection_ = new OwnerSelection(db_, kind_.owners, combos[0], combos[1], combos[2], this);
    // Connected before load(), so that a choice made while loading is not missed. A year belongs
    // to its owner, so the old year and its accounts go when the owner changes.
    connect(selection_, &OwnerSelection::ownerChosen, this, [this] {
        year_.clear();
        clearAccounts();
    });
    connect(selection_, &OwnerSelection::yearPicked, this, &ChartCopyWindow::yearChosen);
    selection_->load();
}

void ChartCopyWindow::clearAccounts()
{
    const QSignalBlocker block(accounts_);
    accounts_->clear();
    fromCode_.clear();
    LabelConto->clear();
}

void ChartCopyWindow::yearChosen()
{
    year_ = selection_->codges();
    // Emptied before the read, so that a failure leaves no accounts of the previous year on offer.
    clearAccounts();
    try {
        const QSignalBlocker block(accounts_);
        accounts_->addItems(kind_.copyableAccounts(db_, year_));
        // addItems() on an empty list makes the first entry current; -1 undoes that, so the user
        // has to choose an account.
        accounts_->setCurrentIndex(-1);
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

void ChartCopyWindow::chooseAccount(int index)
{
    {
        // The index is set here because the method can also be called directly. setCurrentIndex()
        // does not emit activated, so the call does not come back.
        const QSignalBlocker block(accounts_);
        accounts_->setCurrentIndex(index);
    }
    fromCode_ = accounts_->currentText();
    try {
        LabelConto->setText(kind_.accountDescription(db_, year_, fromCode_));
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void ChartCopyWindow::copia()
{
    try {
        // With no account chosen the source code goes out empty, and copyAccount has to answer for
        // it.
        const ChartCopyResult result =
            kind_.copyAccount(db_, year_, accounts_->currentIndex() >= 0 ? fromCode_ : QString(), newCode_->text());
        // A refusal names the field to correct: the new code's box or the account list. The cast
        // gives both branches a common pointer type.
        if (result.copied)
            platform::MsgBox(result.message, platform::Buttons::Ok, platform::Icon::Information);
        else
            refuseValue(result.message, result.focusNewCode ? static_cast<QWidget *>(newCode_) : accounts_);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void ChartCopyWindow::done(int result)
{
    CondominioCorrente = selection_->condominiumText();
    QDialog::done(result);
}
