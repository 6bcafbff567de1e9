/*
 * Completes the common readings window for meters at a constant price, with its own totals, column
 * widths and buttons. Loading and saving the readings go through the base class and the bar, while
 * confirmation and print build a scope from the bar's four keys and hand it to ConstantWater. Both
 * pass the same check first, so a refused scope is neither confirmed nor printed.
 */
#include "frmLETTPC.h"

#include "constant.h"
#include "waterbar.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QPushButton>

namespace {

const char *const kConstantTotals[3] = {"Totale consumo", "Totale minimo", "Totale tabella"};

}  // namespace

frmLETTPC::frmLETTPC(platform::Database &db, QWidget *parent)
    : ReadingsWindow(db, ReadingsModel::Kind::Constant, QStringLiteral("frmLETTPC"),
                     QStringLiteral("Letture contatori a prezzo costante"), QStringLiteral("LettpcCol"),
                     {555, 645, 2190, 1575, 1200, 1050, 900, 900, 840}, kConstantTotals, parent)
{
    auto *save = addButton(this, buttons(), "Cmd_salva", QStringLiteral("&Salva"), QString());
    auto *preview = addButton(this, buttons(), "Cmd_sta", QStringLiteral("A&nteprima"), QStringLiteral("Stampa "));
    auto *confirm = addButton(this, buttons(), "Cmd_ela", QStringLiteral("&Conferma consumi"),
                              QStringLiteral("Avvia l'elaborazione della conferma consumi"));
    auto *exit = addButton(this, buttons(), "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera letture contatori a prezzo costante annullando le modifiche"));
    connect(save, &QPushButton::clicked, this, &frmLETTPC::salva);
    connect(preview, &QPushButton::clicked, this, &frmLETTPC::anteprima);
    connect(confirm, &QPushButton::clicked, this, &frmLETTPC::confermaConsumi);
    connect(exit, &QPushButton::clicked, this, &ReadingsWindow::esci);
    // Loaded last, when the window and its buttons are complete.
    bar_->load();
}

// The current condominium is remembered only after a successful save, so a failed one leaves the
// shared value as it was.
void frmLETTPC::salva()
{
    if (saveReadings())
        CondominioCorrente = bar_->condominiumText();
}

namespace {

// Returns true after telling the user why the scope is refused, so the caller just stops. A field
// of 0 or more picks the list of the bar that the refusal concerns; a negative one concerns none,
// and nullptr is passed.
bool refusedByConstantCheck(platform::Database &db, const ConstantWater::Scope &scope, WaterBar &bar)
{
    const auto refusal = ConstantWater::check(db, scope);
    if (!refusal)
        return false;
    refuseValue(*refusal, refusal->field >= 0 ? bar.list(refusal->field) : nullptr);
    return true;
}

}  // namespace

void frmLETTPC::confermaConsumi()
{
    const ConstantWater::Scope scope{bar_->keyC(), bar_->keyS(), bar_->keyG(), bar_->keyCN()};
    guarded(objectName(), [&] {
        if (refusedByConstantCheck(db_, scope, *bar_))
            return;
        {
            // The inner block ends the wait cursor before the closing message, which waits for the
            // user.
            platform::WaitCursor wait;
            ConstantWater::confirm(db_, scope);
        }
        platform::MsgBox(QStringLiteral("Elaborazione terminata!"), platform::Buttons::Ok, platform::Icon::Information);
    });
}

void frmLETTPC::anteprima()
{
    const ConstantWater::Scope scope{bar_->keyC(), bar_->keyS(), bar_->keyG(), bar_->keyCN()};
    guarded(objectName(), [&] {
        if (refusedByConstantCheck(db_, scope, *bar_))
            return;
        // The print data is prepared before the preview opens, with the headings taken from the
        // bar's texts and not from its keys.
        ConstantWater::preparePrint(db_, scope, bar_->ownerText(), bar_->meterText(), bar_->yearText());
        platform::Report::preview(db_, platform::templatePath(QStringLiteral("stAcqpc")),
                                  QStringLiteral("Stampa contatore acqua a prezzo costante"), this);
    });
}
