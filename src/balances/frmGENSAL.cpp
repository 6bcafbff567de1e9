/*
 * Lets the user pick an owner and a year and runs the balance generation on them. Picking a year
 * reads its marks into marks_, choice() joins them with the selection, and elabora passes the
 * result to BalanceGeneration::run and shows the refusal or the success. marks_ must therefore
 * follow the selected year: it is replaced on each pick, updated after a run and emptied by
 * annulla.
 */
#include "frmGENSAL.h"

#include "forms/guard.h"
#include "forms/yearprint.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QLabel>
#include <QPushButton>

frmGENSAL::frmGENSAL(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    const QString title = QStringLiteral("Generazione saldi");
    setObjectName(QStringLiteral("frmGENSAL"));
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const YearPrintControls controls = makeYearPrintControls(this, db_, Years::ownerLists(), title,
                                                             QStringLiteral("Esci dalla maschera generazione saldi"));
    // The shared controls are made for a print, so the preview button is given the name, text and
    // tip of the run.
    controls.preview->setObjectName(QStringLiteral("Cmd_ela"));
    controls.preview->setText(QStringLiteral("E&labora"));
    controls.preview->setToolTip(QStringLiteral("Avvia l'elaborazione della generazione saldi"));
    selection_ = controls.selection;
    connect(controls.preview, &QPushButton::clicked, this, &frmGENSAL::elabora);
    connect(controls.cancel, &QPushButton::clicked, this, &frmGENSAL::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &frmGENSAL::esci);
    connect(selection_, &OwnerSelection::yearPicked, this, &frmGENSAL::yearPicked);
    // Loaded last, when selection_ is set and its signals are connected.
    selection_->load();
}

void frmGENSAL::yearPicked()
{
    try {
        marks_ = BalanceGeneration::marksOf(db_, selection_->codges());
    } catch (const platform::DbError &) {
        platform::MsgBox(selection_->failureMessage);
    }
}

BalanceGeneration::Choice frmGENSAL::choice() const
{
    BalanceGeneration::Choice c;
    c.supercondominium = selection_->supercondominiumChosen();
    c.codcon = selection_->codcon();
    // A condominium's year carries no supercondominium code.
    c.codsup = c.supercondominium ? selection_->codsup() : QString();
    c.year = selection_->codges();
    // With no year chosen the marks stay at their defaults; the check refuses the empty year
    // first.
    if (!c.year.isEmpty()) {
        c.previousYear = marks_.previousYear;
        c.generated = marks_.generated;
    }
    return c;
}

void frmGENSAL::elabora()
{
    const BalanceGeneration::Choice c = choice();
    guarded(objectName(), [&] {
        std::optional<Refusal> refusal;
        {
            // The inner block ends the wait cursor before a message opens.
            platform::WaitCursor wait;
            refusal = BalanceGeneration::run(db_, c);
        }
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        // Mirrors AGE_XREC, which the run sets only when there is a previous year, so a second
        // click is refused without picking the year again. With no previous year the second click
        // is stopped by the emptied TMPCONS instead.
        if (!c.previousYear.isEmpty())
            marks_.generated = true;
        platform::MsgBox(QStringLiteral("Generazione saldi effettuata!"), platform::Buttons::Ok,
                         platform::Icon::Information);
    });
}

void frmGENSAL::annulla()
{
    marks_ = {};
    selection_->reset();
}

void frmGENSAL::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}
