/*
 * Completes the common readings window for meters at a progressive price, with its own totals,
 * column widths and two buttons. Saving goes through the base class, and leaving without saving is
 * handled there too.
 */
#include "frmLETTPP.h"

#include "waterbar.h"

#include "forms/buttonbar.h"
#include "shell/globals.h"

#include <QPushButton>

namespace {
const char *const kProgressiveTotals[3] = {"Totale consumo", "Totale tariffa base", "Totale agevolata"};
}

frmLETTPP::frmLETTPP(platform::Database &db, QWidget *parent)
    : ReadingsWindow(db, ReadingsModel::Kind::Progressive, QStringLiteral("frmLETTPP"),
                     QStringLiteral("Letture contatori a prezzo progressivo"), QStringLiteral("LettppCol"),
                     {570, 480, 1995, 1305, 1185, 1365, 1154, 930, 945}, kProgressiveTotals, parent)
{
    auto *save = addButton(this, buttons(), "Cmd_salva", QStringLiteral("&Salva"),
                           QStringLiteral("Esci dalla maschera letture contatori a prezzo progressivo salvando le modifiche"));
    auto *exit = addButton(this, buttons(), "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera letture contatori a prezzo progressivo annullando le modifiche"));
    connect(save, &QPushButton::clicked, this, &frmLETTPP::salva);
    connect(exit, &QPushButton::clicked, this, &ReadingsWindow::esci);
    bar_->load();
}

// A failed save returns early, which keeps the window open with the typed readings and the shared
// condominium unchanged. After a successful one the bar's text is read before close().
void frmLETTPP::salva()
{
    if (!saveReadings())
        return;
    CondominioCorrente = bar_->condominiumText();
    close();
}
