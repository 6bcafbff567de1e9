/*
 * Runs the dialog that prints a stored letter to the owners who owe. A scope picked in the shared
 * SlipSelection reaches scopeChosen, which loads the letter list and keeps the heading; stampa
 * then checks the choices, collects the dues and passes them with that heading to
 * Letters::StModA4. The heading and the letter list therefore belong to the last scope chosen.
 */
#include "frmSTA4.h"

#include "letters.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/printstep.h"
#include "payments/dues.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSTA4::frmSTA4(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTA4"));
    setWindowTitle(QStringLiteral("Stampa avvisi/solleciti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing destroys the dialog, so it has to be allocated with new and not used through a kept
    // pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout;
    selection_ = new SlipSelection(db_, {&Condominiums::all, &Supercondominiums::all, &Dues::ownerNames}, this,
                                   grid, true);
    auto *letterLabel = new QLabel(QStringLiteral("Lettera"), this);
    letterLabel->setObjectName(QStringLiteral("lbl(5)"));
    letter_ = new QComboBox(this);
    letter_->setObjectName(QStringLiteral("Combokey(2)"));
    letter_->setMinimumContentsLength(20);
    letterLabel->setBuddy(letter_);
    grid->addWidget(letterLabel, 1, 0);
    grid->addWidget(letter_, 1, 1);

    noLire_ = new QCheckBox(QStringLiteral("esclusione colonna Lire"), this);
    noLire_->setObjectName(QStringLiteral("Check1"));
    noLire_->setChecked(true);

    auto *buttons = new QHBoxLayout;
    QPushButton *print = addButton(this, buttons, "Cmd_sta", QStringLiteral("&Stampa"), QStringLiteral("Stampa "));
    buttons->addStretch(1);
    QPushButton *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(noLire_);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(print, &QPushButton::clicked, this, &frmSTA4::stampa);
    connect(cancel, &QPushButton::clicked, this, &frmSTA4::annulla);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    // The first date, once left and checked, becomes the last too (an empty one empties it).
    connect(selection_->MaskEdFields(0), &DateField::left, this,
            [this] { selection_->MaskEdFields(1)->setText(selection_->MaskEdFields(0)->displayText()); });

    // Set before load, so that a scope chosen while the lists are being filled already finds its
    // handler.
    selection_->onScope = [this] { scopeChosen(); };
    selection_->load();
}

void frmSTA4::scopeChosen()
{
    const bool super = selection_->super();
    const QString code = selection_->scopeCode();
    // Kept for the print: a heading edited in the database afterwards shows only when the scope is
    // chosen again.
    heading_ = Texts::headingOf(db_, super, code);
    fillChoices(letter_, Texts::of(db_, super, code));
}

void frmSTA4::annulla()
{
    // Emptied before the reset, so that a scope callback coming from the reset could still fill
    // the list.
    fillChoices(letter_, {});
    selection_->reset();
}

void frmSTA4::stampa()
{
    const std::optional<SlipChoice> choice = selection_->check([this] {
        if (!chosenCode(letter_).isEmpty())
            return true;
        refuseValue(QStringLiteral("Selezionare un testo!"), letter_);
        return false;
    });
    // Without a complete choice the print ends here, before any dues are collected.
    if (!choice)
        return;
    DirectPrint print;
    print.source = objectName();
    print.title = windowTitle();
    print.stoppable = true;
    print.empty = [this] { Dues::empty(db_); };
    const QString textCode = chosenCode(letter_);
    std::optional<Dues::Result> dues;
    // The callbacks hold references to the locals above, so they must run before stampa returns;
    // dues is filled by the first and dereferenced by the second.
    printManyJobs(
        print,
        [&]() -> std::optional<Refusal> {
            dues = Dues::RaccogliDovuti(db_, *choice);
            // anyRow is set before the minimum and the name range are applied: an owner owing 50
            // with a minimum of 100 sets it, yet gets no letter.
            if (!dues->anyRow)
                return Refusal{Dues::kNoRows};
            return std::nullopt;
        },
        QStringLiteral("Confermi stampa?"),
        [&](platform::Printer &printer) -> std::optional<Refusal> {
            Letters::StModA4(db_, printer, heading_, textCode, dues->owners, noLire_->isChecked(), ModoOlmeto);
            return std::nullopt;
        });
    activateWindow();
}
