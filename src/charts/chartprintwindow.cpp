/*
 * Lets the user choose an owner and year, prepares the chart's data for them and shows the report.
 * The controls and their OwnerSelection come from makeYearPrintControls(); the chart-specific part
 * is the preparePrint function and template name in kind_, kept as a copy because callers may pass
 * a temporary.
 */
#include "chartprintwindow.h"

#include "forms/yearprint.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QPushButton>

ChartPrintWindow::ChartPrintWindow(platform::Database &db, const Kind &kind, QWidget *parent)
    : QDialog(parent), db_(db), kind_(kind)
{
    setObjectName(kind_.objectName);
    setWindowTitle(kind_.title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const YearPrintControls controls = makeYearPrintControls(this, db_, kind_.owners, kind_.title, kind_.exitTip);
    connect(controls.preview, &QPushButton::clicked, this, &ChartPrintWindow::anteprima);
    connect(controls.cancel, &QPushButton::clicked, this, &ChartPrintWindow::annulla);
    connect(controls.exit, &QPushButton::clicked, this, &ChartPrintWindow::esci);

    selection_ = controls.selection;
    selection_->load();
}

void ChartPrintWindow::anteprima()
{
    if (!selection_->yearChosen()) {
        platform::MsgBox(QStringLiteral("Selezionare gestione!"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    try {
        {
            // The inner block ends the wait cursor before the preview opens. preparePrint must
            // come first, since the template prints what it has prepared for this owner and year.
            platform::WaitCursor wait;
            const bool super = selection_->supercondominiumChosen();
            kind_.preparePrint(db_, super, super ? selection_->codsup() : selection_->codcon(), selection_->codges(),
                               selection_->yearDescription());
        }
        platform::Report::preview(db_, platform::templatePath(kind_.templateName), kind_.title, this);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void ChartPrintWindow::annulla() { selection_->reset(); }

// Hands the chosen condominium on through the global before the window closes.
void ChartPrintWindow::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}
