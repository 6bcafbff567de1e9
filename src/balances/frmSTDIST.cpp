/*
 * Prints the assembly list for one millesimal table. It reuses the selection built for owners and
 * years, but feeds it tables instead of years, so everything the selection calls a year is a table
 * in this window. anteprima copies the selection into a choice, stores the query for it and opens
 * the report preview.
 */
#include "frmSTDIST.h"

#include "assemblylist.h"

#include "forms/guard.h"
#include "forms/yearprint.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kAssemblyTitle = QStringLiteral("Stampa distinta assemblea");

// The owner lists of the years' selection, with the owner's millesimal tables in place of its years.
OwnerLists tableLists()
{
    // Only the function that fills the second list is replaced; the owners are still listed as for
    // the years.
    OwnerLists lists = Years::ownerLists();
    lists.years = [](platform::Database &db, bool condo, const QString &owner) {
        return AssemblyList::tablesOf(db, condo, owner);
    };
    return lists;
}

}  // namespace

frmSTDIST::frmSTDIST(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSTDIST"));
    setWindowTitle(kAssemblyTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const YearPrintControls controls = makeYearPrintControls(
        this, db_, tableLists(), kAssemblyTitle, QStringLiteral("Esci dalla maschera stampa distinta assemblea"));
    // The caption made by the shared controls speaks of the year; if no label has this name,
    // nothing is changed.
    if (auto *caption = findChild<QLabel *>(QStringLiteral("lbl(2)")))
        caption->setText(QStringLiteral("Tabella"));
    selection_ = controls.selection;
    connect(controls.preview, &QPushButton::clicked, this, &frmSTDIST::anteprima);
    connect(controls.cancel, &QPushButton::clicked, this, &frmSTDIST::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &frmSTDIST::esci);
    selection_->load();
}

void frmSTDIST::anteprima()
{
    // Without a table there is no code to filter by, so the print stops before the stored query is
    // touched.
    if (!selection_->yearChosen()) {
        critical(QStringLiteral("Selezionare tabella!"));
        return;
    }
    guarded(objectName(), [&] {
        AssemblyList::Choice c;
        c.supercondominium = selection_->supercondominiumChosen();
        c.codcon = selection_->codcon();
        c.codsup = selection_->codsup();
        // codges() gives the code of the table here, and yearDescription() its text in the list.
        c.codtbm = selection_->codges();
        c.tableDescription = selection_->yearDescription();
        {
            platform::WaitCursor wait;
            // The query must be stored before the preview opens on the same database.
            AssemblyList::fill(db_, c);
        }
        platform::Report::preview(db_, platform::templatePath(AssemblyList::kTemplate), kAssemblyTitle, this);
    });
}

void frmSTDIST::annulla() { selection_->reset(); }

void frmSTDIST::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}
