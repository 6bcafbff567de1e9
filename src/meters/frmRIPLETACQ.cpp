/*
 * Carries water readings over for the meter and years chosen in a bar of lists. The dialog holds
 * no data of its own: it reads the bar's keys, passes them to WaterAssign::carryOver and shows
 * either the refusal or the closing message. The bar is built first, since the buttons act on it,
 * and loaded last.
 */
#include "frmRIPLETACQ.h"

#include "assignment.h"
#include "waterbar.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmRIPLETACQ::frmRIPLETACQ(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmRIPLETACQ"));
    setWindowTitle(QStringLiteral("Riporto letture acqua"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout;
    bar_ = new WaterBar(db_, this, grid, true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *run = addButton(this, buttons, "Cmd_ela", QStringLiteral("E&labora"),
                          QStringLiteral("Avvia l'elaborazione del riporto letture acqua"));
    auto *cancel = addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"),
                             QStringLiteral("Annulla i dati impostati"));
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera riporto letture acqua"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(run, &QPushButton::clicked, this, &frmRIPLETACQ::elabora);
    connect(cancel, &QPushButton::clicked, this, [this] { guarded(objectName(), [this] { bar_->reset(); }); });
    // Leaving by this button hands the chosen condominium to the shared global; the close box does
    // not pass through here.
    connect(exit, &QPushButton::clicked, this, [this] {
        CondominioCorrente = bar_->condominiumText();
        close();
    });
    bar_->load();
}

void frmRIPLETACQ::elabora()
{
    guarded(objectName(), [this] {
        // Declared outside the inner block so that the result outlives the wait cursor, which must
        // be gone before a message waits for the user.
        std::optional<Refusal> refusal;
        {
            platform::WaitCursor wait;
            refusal = WaterAssign::carryOver(db_, bar_->keyCN(), bar_->keyG(), bar_->keyGA());
        }
        if (refusal) {
            // A negative field means that the refusal concerns no list of the bar.
            refuseValue(*refusal, refusal->field >= 0 ? bar_->list(refusal->field) : nullptr);
            return;
        }
        platform::MsgBox(QStringLiteral("Elaborazione terminata!"), platform::Buttons::Ok, platform::Icon::Information);
    });
}
