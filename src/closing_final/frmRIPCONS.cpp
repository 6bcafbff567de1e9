/*
 * Runs a year's final-accounts allocation from a dialog and prints the listing files. choice turns
 * the lists and boxes into one Choice, from which both the run and the print commands work.
 * runSteps either writes the shares-only listing, or passes the unallocated check and the year's
 * state, computes into run_, settles the causal and then writes the listing and the balances.
 * resolveCausal leaves its result in Ccodcau and Cdscad, so it has to come before writeBalances.
 * The print commands compute nothing: they look for the file that the present choices name.
 */
#include "frmRIPCONS.h"

#include "adjustment.h"
#include "frmRIPCONS1.h"
#include "reopening.h"
#include "sharesonly.h"
#include "unallocated.h"

#include "closing_budget/allocationcontrols.h"
#include "forms/guard.h"
#include "forms/printstep.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/stampafiletesto.h"
#include "years/years.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns nothing, so a void step can show the message and stop in one statement, as in "return
// refuse(...)".
void refuse(const QString &text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical); }

}  // namespace

frmRIPCONS::frmRIPCONS(platform::Database &db, QWidget *parent)
    : QDialog(parent), db_(db),
      lists_(db, [](platform::Database &d, bool condo, const QString &code) { return Years::ofOwner(d, {condo, code}); })
{
    build();
    lists_.fillOwners();
    lists_.chooseCurrent();
    lists_.txtKeyG = QStringLiteral("");
}

void frmRIPCONS::build()
{
    setObjectName(QStringLiteral("frmRIPCONS"));
    setWindowTitle(QStringLiteral("Elaborazione e stampa riparto consuntivo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QGridLayout *grid = lists_.build(this);
    // Only indices 0, 1 and 3 are asked for; checks_[2] stays null and must not be read.
    const AllocationOptions options = makeAllocationOptions(
        this, checks_, {0, 1, 3}, sTiposel, sTipoPO, QStringLiteral("R&iparto €"), QStringLiteral("Ri&parto £"));
    QPushButton *const *button = options.button;
    button[0]->setToolTip(QStringLiteral("Avvia l'elaborazione del riparto consuntivo"));
    // The buttons are told apart by position alone, so this order has to match the one
    // makeAllocationOptions builds.
    connect(button[0], &QPushButton::clicked, this, &frmRIPCONS::ripartisci);
    connect(button[1], &QPushButton::clicked, this, &frmRIPCONS::stampaEuro);
    connect(button[2], &QPushButton::clicked, this, &frmRIPCONS::stampaLire);
    connect(button[3], &QPushButton::clicked, this, [this] { namesCheck(db_, lists_.txtKeyC, this); });
    connect(button[4], &QPushButton::clicked, this, &frmRIPCONS::annulla);
    connect(button[5], &QPushButton::clicked, this, &frmRIPCONS::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options.frames);
    layout->addLayout(options.buttons);
}

FinalScope::Choice frmRIPCONS::choice() const
{
    FinalScope::Choice c = FinalScope::chosen(lists_);
    c.withoutValues = checks_[0]->isChecked();
    c.merged = checks_[1]->isChecked();
    c.valuesOnly = checks_[3]->isChecked();
    return c;
}

FinalListing::ListTexts frmRIPCONS::listTexts() const { return lists_.texts(); }

void frmRIPCONS::ripartisci()
{
    guarded(objectName(), [this] { runSteps(); });
}

void frmRIPCONS::runSteps()
{
    const FinalScope::Choice c = choice();
    if (c.codges.isEmpty())
        return refuse(QStringLiteral("Selezionare gestione!"));
    if (c.withoutValues && c.valuesOnly)
        return refuse(QStringLiteral("Selezione errata"));
    // The shares-only run ends in this branch: it goes through neither the unallocated check nor
    // the test of the year's state, and it leaves run_ and the causal as they were.
    if (c.valuesOnly) {
        QStringList notices;
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait cursor before a message box opens; the notices are
            // therefore gathered in a list, and the refusal is declared outside the block.
            platform::WaitCursor wait;
            refusal = SharesOnly::write(db_, c, listTexts(), [&notices](const QString &text) { notices << text; });
        }
        for (const QString &text : notices)
            platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
        if (refusal)
            return showRefusal(*refusal);
        platform::MsgBox(QStringLiteral("Fine riparto."), platform::Buttons::Ok, platform::Icon::Information);
        return;
    }

    // The year's movements still to be charged to single units would be left out of the run.
    if (!Unallocated::checkBeforeRun(db_, {c.supercondominium, c.codges, true}, this))
        return;

    switch (FinalRun::yearState(db_, c.codges)) {
    case FinalRun::YearState::Missing:
        return refuse(QStringLiteral("Consuntivo inesistente!"));
    case FinalRun::YearState::Generated:
        // Yes leads to the reopening of the year's allocation; the allocation itself never runs here.
        if (platform::MsgBox(QStringLiteral("Generazione saldi già effettuata!\nPer elaborare nuovamente il riparto, è "
                                            "necessario verificare i saldi della gestione precedente.\nVuoi continuare?"),
                             platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return;
        {
            platform::WaitCursor wait;
            Reopening::AnnullaGenerazioneSaldi(db_, {c.supercondominium, c.codcon, c.codsup, c.codges, c.codgesLinked});
        }
        platform::MsgBox(Reopening::kCheckPreviousYear, platform::Buttons::Ok, platform::Icon::Information);
        close();
        return;
    case FinalRun::YearState::Recovered:
        return refuse(QStringLiteral("Recupero saldi già effettuato impossibile rifare riparto!"));
    case FinalRun::YearState::Open:
        break;
    }

    QStringList notices;
    std::optional<Refusal> refusal;
    {
        platform::WaitCursor wait;
        // compute continues on the units and heading that prepare puts in run_, so it is skipped
        // once prepare refuses.
        refusal = FinalRun::prepare(db_, c, run_);
        if (!refusal)
            refusal = FinalRun::compute(db_, c, run_, [&notices](const QString &text) { notices << text; });
    }
    // Notices gathered before a refusal are still shown, ahead of it.
    for (const QString &text : notices)
        platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Information);
    if (refusal)
        return showRefusal(*refusal);

    // Nothing is written before the causal and its due date are known: a run stopped here leaves the
    // previous run's files and rows together.
    if (!resolveCausal(c))
        return;

    {
        platform::WaitCursor wait;
        // The listing comes first: when it is refused, no balances are written. The balances go
        // under the causal and due date that resolveCausal has just set.
        refusal = FinalListing::write(run_, c, listTexts());
        if (!refusal)
            Adjustment::writeBalances(db_, c, run_.units, run_.table, Ccodcau, Cdscad);
    }
    if (refusal)
        return showRefusal(*refusal);
    platform::MsgBox(QStringLiteral("Fine riparto."), platform::Buttons::Ok, platform::Icon::Information);
}

void frmRIPCONS::printListing(const QString &path)
{
    printListingFile(objectName(), db_, path, sTiposel, sTipoPO, checks_[1]->isChecked());
}

// Looks first under the current file name, then under the older one, and prints the first file
// that exists. With neither there it reports the missing file; it starts no run.
void frmRIPCONS::stampaEuro()
{
    guarded(objectName(), [this] {
        const FinalScope::Choice c = choice();
        if (c.codges.isEmpty())
            return refuse(QStringLiteral("Selezionare gestione!"));
        if (c.valuesOnly && c.withoutValues)
            return refuse(QStringLiteral("Selezione errata"));
        // Shares-only files take their suffix from the merged option alone; the others also depend
        // on withoutValues and on the currency, where false stands for euro.
        const QString current = FinalListing::filePath(
            c, listTexts(),
            c.valuesOnly ? FinalListing::valuesOnlySuffix(c.merged) : FinalListing::suffix(c.withoutValues, c.merged, false));
        if (QFileInfo::exists(current))
            return printListing(current);
        // The shares-only listing has no name of the older kind.
        const QString older = c.valuesOnly ? QString() : FinalListing::olderFilePath(c, false);
        if (!older.isEmpty() && QFileInfo::exists(older))
            return printListing(older);
        refuse(widelisting::kMissingFile);
    });
}

// Follows stampaEuro with the currency flag set to true. A shares-only choice is refused here
// whatever the other boxes say, so the file names need no case for it.
void frmRIPCONS::stampaLire()
{
    guarded(objectName(), [this] {
        const FinalScope::Choice c = choice();
        if (c.codges.isEmpty())
            return refuse(QStringLiteral("Selezionare gestione!"));
        if (c.valuesOnly)
            return refuse(QStringLiteral("Selezione errata"));
        const QString current = FinalListing::filePath(c, listTexts(), FinalListing::suffix(c.withoutValues, c.merged, true));
        if (QFileInfo::exists(current))
            return printListing(current);
        const QString older = FinalListing::olderFilePath(c, true);
        if (QFileInfo::exists(older))
            return printListing(older);
        refuse(widelisting::kMissingFile);
    });
}

// Ends in one of three ways: a refusal from findCausal is shown and gives false, a causal found
// gives true with its code and date, and otherwise the dialog asks for one. The caller stops on
// false without a further message.
bool frmRIPCONS::resolveCausal(const FinalScope::Choice &c)
{
    Ccodcau = QStringLiteral("");
    const Adjustment::Found found = Adjustment::findCausal(db_, c);
    if (found.refusal) {
        showRefusal(*found.refusal);
        return false;
    }
    if (found.causal) {
        Ccodcau = found.causal->code;
        Cdscad = found.causal->due;
        return true;
    }
    // The year's text and end date only propose values: a year shown as "Gestione 2023" gives the
    // description "Saldo gestione 2023".
    frmRIPCONS1 dialog(db_, Adjustment::ownerOf(c), lists_.combo(3)->currentText(), lists_.Cdtfin, this);
    // Acceptance alone is not enough: without a code there is nothing to book the balances under.
    if (dialog.exec() != QDialog::Accepted || dialog.Ccodcau.isEmpty())
        return false;
    Ccodcau = dialog.Ccodcau;
    Cdscad = dialog.Cdscad;
    return true;
}

void frmRIPCONS::annulla()
{
    checks_[0]->setChecked(false);
    checks_[1]->setChecked(false);
    guarded(objectName(), [this] { lists_.clear(); });
}

void frmRIPCONS::esci()
{
    // Stored before closing, so the condominium shown in the first list outlives this window; the
    // close that follows a reopening does not store it.
    CondominioCorrente = lists_.combo(0)->currentText();
    close();
}
