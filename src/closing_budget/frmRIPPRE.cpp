/*
 * Gathers the owner, staircase, year and options of a budget allocation, starts the run and prints
 * the resulting files. The txtKey members hold the codes behind the list selections and are kept
 * in step by the choose methods, where a new owner invalidates the codes that depended on the old
 * one. choice() joins these codes with the state of the widgets, and the run and both prints call
 * it afresh, so they follow what the window shows at that moment. The print handlers only locate a
 * file and print it; they allocate nothing.
 */
#include "frmRIPPRE.h"

#include "allocationcontrols.h"
#include "budgetrun.h"
#include "ripprints.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by all four lists, whichever of them failed to read.
const QString kChooseFirst =
    QStringLiteral("Selezionare Supercondominio o Condominio e gestione, eventualmente scala!");

}  // namespace

frmRIPPRE::frmRIPPRE(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    // build has to come first, because load fills and sets the widgets it creates.
    build();
    load();
}

void frmRIPPRE::build()
{
    setObjectName(QStringLiteral("frmRIPPRE"));
    setWindowTitle(QStringLiteral("Elaborazione e stampa riparto preventivo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The indexes of combos_ are used throughout the class: 0 is the condominium, 1 the
    // supercondominium, 2 the staircase and 3 the year.
    QGridLayout *grid = makeAllocationLists(this, combos_);
    rounding_ = new QLineEdit(this);
    rounding_->setObjectName(QStringLiteral("txtFields(0)"));
    rounding_->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Arrotondamento"), this), 4, 0);
    grid->addWidget(rounding_, 4, 1);
    installKeyFilter(rounding_, SoloDecimali);
    rounding_->installEventFilter(this);

    const AllocationOptions options = makeAllocationOptions(
        this, checks_, {0, 1, 2, 3}, sTiposel, sTipoPO, QStringLiteral("R&iparto"), QStringLiteral("Ra&teazione"));
    // The buttons are connected by position, so these indexes must follow the order in which
    // makeAllocationOptions creates them.
    QPushButton *const *button = options.button;
    connect(button[0], &QPushButton::clicked, this, &frmRIPPRE::ripartisci);
    connect(button[1], &QPushButton::clicked, this, &frmRIPPRE::stampaRiparto);
    connect(button[2], &QPushButton::clicked, this, &frmRIPPRE::stampaRateazione);
    connect(button[3], &QPushButton::clicked, this, &frmRIPPRE::nominativi);
    connect(button[4], &QPushButton::clicked, this, &frmRIPPRE::annulla);
    connect(button[5], &QPushButton::clicked, this, &frmRIPPRE::esci);

    connect(combos_[0], &QComboBox::activated, this, &frmRIPPRE::chooseCondominium);
    connect(combos_[1], &QComboBox::activated, this, &frmRIPPRE::chooseSupercondominium);
    connect(combos_[2], &QComboBox::activated, this, &frmRIPPRE::chooseStaircase);
    connect(combos_[3], &QComboBox::activated, this, &frmRIPPRE::chooseYear);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options.frames);
    layout->addLayout(options.buttons);
}

void frmRIPPRE::fillOwners()
{
    fillChoices(combos_[0], Condominiums::all(db_));
    fillChoices(combos_[1], Supercondominiums::all(db_));
}

void frmRIPPRE::load()
{
    fillOwners();
    const int current = lastEntryNamed(combos_[0], CondominioCorrente);
    if (current >= 0) {
        chooseQuietly(combos_[0], current);
        // The selection made from code does not run the handler, so the staircases and years are
        // filled by this direct call.
        chooseCondominium(current);
    }
    checks_[2]->setChecked(true);
    rounding_->setText(QStringLiteral("1,00"));
}

// A DbError ends the step where it occurs. Codes cleared before that point stay empty, so the
// choose methods clear the dependent codes before they read anything.
void frmRIPPRE::listStep(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(kChooseFirst);
    }
}

void frmRIPPRE::chooseCondominium(int index)
{
    listStep([&] {
        // A staircase belongs to one condominium, so its code cannot outlive a change of
        // condominium.
        txtKeySc.clear();
        txtKeyC = entryCode(combos_[0], index, 3);
        fillChoices(combos_[2], Condominiums::staircases(db_, txtKeyC, false));
        // With a supercondominium selected, the condominium only narrows that choice: the year
        // list and the chosen year remain the supercondominium's.
        if (!hasSelection(combos_[1])) {
            fillChoices(combos_[3], Years::ofOwner(db_, {true, txtKeyC}));
            // The year list now holds this condominium's years only: a year kept from before would
            // allocate these units over another condominium's budget.
            txtKeyG.clear();
        }
    });
}

void frmRIPPRE::chooseSupercondominium(int index)
{
    listStep([&] {
        // The supercondominium ranks above the other three lists, so their codes are dropped
        // before the lists are refilled. To combine the two owners, the supercondominium has to be
        // chosen first and the condominium after it.
        txtKeyC.clear();
        txtKeyG.clear();
        txtKeySc.clear();
        txtKeyS = entryCode(combos_[1], index, 2);
        fillSupercondominiumLists(db_, combos_, txtKeyS);
    });
}

void frmRIPPRE::chooseStaircase(int index)
{
    listStep([&] {
        // A staircase means something only within a condominium, so without one the choice is
        // ignored and no code is stored.
        if (!hasSelection(combos_[0]))
            return;
        txtKeySc = entryCode(combos_[2], index, 3);
    });
}

void frmRIPPRE::chooseYear(int index)
{
    listStep([&] {
        // A year may belong to either kind of owner, so one selection is enough.
        if (!hasSelection(combos_[0]) && !hasSelection(combos_[1]))
            return;
        txtKeyG = entryCode(combos_[3], index, 4);
    });
}

bool frmRIPPRE::eventFilter(QObject *watched, QEvent *event)
{
    // leaving_ is set while leaveRounding shows its refusal. The message box takes the focus
    // itself, and without the flag that could start the same check again.
    if (watched == rounding_ && focusLeftByUser(event) && !leaving_)
        leaveRounding();
    // The event is passed on in both cases, so the field still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void frmRIPPRE::leaveRounding()
{
    // Two commas, as in "1,2,3", are refused here. Other text that does not parse is left as
    // typed, and the run receives it unchanged through roundingText.
    if (ContaVirgole(rounding_->text()) > 1) {
        leaving_ = true;
        refuseValue(QStringLiteral("Numero non corretto!"), rounding_);
        leaving_ = false;
        return;
    }
    if (const auto value = parseDecimal(rounding_->text(), false))
        rounding_->setText(FormatoImporto(*value));
}

// Selections and codes are reported separately: the flags come from the lists, the codes from the
// txtKey members. Code that clears one must clear the other too, or the choice contradicts itself.
Allocation::Choice frmRIPPRE::choice() const
{
    Allocation::Choice c;
    c.codcon = txtKeyC;
    c.codsup = txtKeyS;
    c.codsca = txtKeySc;
    c.codges = txtKeyG;
    c.supercondominium = hasSelection(combos_[1]);
    c.condominium = hasSelection(combos_[0]);
    c.staircase = hasSelection(combos_[2]);
    c.condominiumText = combos_[0]->currentText();
    c.staircaseText = combos_[2]->currentText();
    c.roundingText = rounding_->text();
    c.withoutValues = checks_[0]->isChecked();
    c.merged = checks_[1]->isChecked();
    c.valuesOnly = checks_[3]->isChecked();
    return c;
}

void frmRIPPRE::ripartisci()
{
    // Taken once, so the check and the run work on the same values.
    const Allocation::Choice c = choice();
    guarded(objectName(), [&] {
        // check has to pass before BudgetRun::run, which relies on it. Field 0 is the rounding,
        // the only widget that a refusal is tied to here.
        if (auto refusal = Allocation::check(db_, c)) {
            refuseValue(*refusal, refusal->field == 0 ? rounding_ : nullptr);
            return;
        }
        // The run reports its notices while its transaction is open, so they are collected here
        // and shown afterwards; a message box inside the run would keep the transaction open until
        // the user answered.
        QStringList notices;
        BudgetRun::Result result;
        {
            platform::WaitCursor wait;
            const AllocationFile::ListTexts texts{combos_[1]->currentText(), combos_[0]->currentText(),
                                                  combos_[2]->currentText(), combos_[3]->currentText()};
            result = BudgetRun::run(db_, c, texts, ModoOlmeto, [&notices](const QString &text) { notices << text; });
        }
        // Shown before the refusal is examined, so the user also sees the notices of a run that
        // stopped halfway.
        for (const QString &text : notices)
            platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
        if (result.refusal) {
            showRefusal(*result.refusal);
            return;
        }
        if (!result.changes.empty()) {
            // A box stays readable: past a screenful the rest is only counted.
            constexpr size_t kShown = 30;
            QStringList lines{QStringLiteral("Richieste di precedenti proprietari principali:")};
            for (size_t i = 0; i < result.changes.size() && i < kShown; ++i) {
                const auto &change = result.changes[i];
                // The five texts go into a single arg call, which replaces all markers in one
                // pass, so a "%2" inside a unit's description is not taken for a marker.
                lines << QStringLiteral("interno %1, rata %2, persona %3, importo %4: %5")
                             .arg(change.descb, change.codcau, change.codper, FormatoImporto(change.amount),
                                  change.kept ? QStringLiteral("mantenuta (con versamenti)")
                                              : QStringLiteral("sostituita"));
            }
            // With 34 changes, 30 are listed and this line counts the other 4; with exactly 30 it
            // is left out.
            if (result.changes.size() > kShown)
                lines << QStringLiteral("... e altre %1.").arg(result.changes.size() - kShown);
            platform::MsgBox(lines.join(QLatin1Char('\n')), platform::Buttons::Ok, platform::Icon::Information);
        }
        platform::MsgBox(QStringLiteral("Fine riparto."), platform::Buttons::Ok, platform::Icon::Information);
    });
}

RipPrints::ListTexts frmRIPPRE::listTexts() const
{
    return {combos_[1]->currentText(), combos_[0]->currentText(), combos_[2]->currentText(),
            combos_[3]->currentText()};
}

void frmRIPPRE::stampaRiparto()
{
    const Allocation::Choice c = choice();
    // Gives either a refusal or the path of the file, so the path is used only after the refusal
    // has been ruled out.
    const RipPrints::Found file = RipPrints::allocationFile(c, listTexts());
    if (file.refusal) {
        showRefusal(*file.refusal);
        return;
    }
    printListingFile(objectName(), db_, file.path, sTiposel, sTipoPO, c.merged);
}

// Prints the instalment file line by line through printDirect. Unlike stampaRiparto, it does not
// use sTiposel and sTipoPO.
void frmRIPPRE::stampaRateazione()
{
    const RipPrints::Found file = RipPrints::instalmentFile(choice(), listTexts());
    if (file.refusal) {
        showRefusal(*file.refusal);
        return;
    }
    DirectPrint print;
    print.source = objectName();
    print.title = windowTitle();
    printDirect(print, [&](platform::Printer &printer) { return RipPrints::printLines(file.path, printer); });
}

void frmRIPPRE::nominativi() { namesCheck(db_, txtKeyC, this); }

void frmRIPPRE::annulla()
{
    for (QComboBox *box : combos_)
        box->clear();
    checks_[0]->setChecked(false);
    checks_[1]->setChecked(false);
    checks_[2]->setChecked(true);
    rounding_->setText(FormatoImporto(0));
    // The codes go together with the lists: choice() reads them even without a selection, so one
    // left behind would reach the next run.
    txtKeyC.clear();
    txtKeyS.clear();
    txtKeyG.clear();
    txtKeySc.clear();
    // Staircases and years depend on an owner, so those two lists stay empty until one is chosen.
    guarded(objectName(), [this] { fillOwners(); });
}

void frmRIPPRE::esci()
{
    // Kept as the entry's text, which load searches for when the window is next created.
    CondominioCorrente = combos_[0]->currentText();
    close();
}
