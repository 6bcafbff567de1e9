/*
 * Runs the transfer of excess payments for the deduction year chosen in the base class's fields.
 * The constructor adds the dates and buttons to the base grid; elabora() checks the dates, packs
 * the fields into a Transfer::Choice and shows either the refusal or the closing message that
 * Transfer builds.
 */
#include "frmTRAVER36.h"

#include "fiscalstatement.h"
#include "transfer.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmTRAVER36::frmTRAVER36(platform::Database &db, QWidget *parent)
    : DeductionYearWindow(db, QStringLiteral("frmTRAVER36"), QStringLiteral("Trasferimento versamenti eccedenti"),
                          QStringLiteral("Anno"), parent)
{
    grid_->addLayout(dateRow(), 2, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *run = addButton(this, buttons, "Cmd_ela", QStringLiteral("E&labora"));
    QPushButton *cancel =
        addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"), QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                                  QStringLiteral("Esci dalla maschera trasferimento versamenti eccedenti"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addLayout(buttons);

    // The pairs form one chain, from the second date through run and cancel to exit, and are set
    // in that order so that each link starts where the last one ended.
    setTabOrder(dates_[1], run);
    setTabOrder(run, cancel);
    setTabOrder(cancel, exit);

    connect(run, &QPushButton::clicked, this, &frmTRAVER36::elabora);
    connect(cancel, &QPushButton::clicked, this, &frmTRAVER36::annulla);
    connect(exit, &QPushButton::clicked, this, &frmTRAVER36::esci);

    finishOpening();
}

void frmTRAVER36::elabora()
{
    if (!datesValid())
        return;

    // The values are given by position and are all texts, so two swapped ones would still compile.
    const Transfer::Choice choice{year_->text(), dates_[0]->displayText(), dates_[1]->displayText(),
                                  selection_->codges()};
    guarded(objectName(), [&] {
        // Starts out as an empty Refusal, the first alternative, until run() assigns its result.
        std::variant<Refusal, Transfer::Done> outcome;
        {
            platform::WaitCursor wait;
            outcome = Transfer::run(db_, choice);
        }
        // get_if() gives null when the outcome is Done, which makes the std::get below valid.
        if (const Refusal *refusal = std::get_if<Refusal>(&outcome)) {
            refuse(*refusal);
            return;
        }
        platform::MsgBox(Transfer::closingMessage(choice, std::get<Transfer::Done>(outcome)), platform::Buttons::Ok,
                         platform::Icon::Information);
    });
}

