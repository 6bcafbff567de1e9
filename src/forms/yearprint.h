#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

class QHBoxLayout;
class QPushButton;
class QWidget;

// What every print of one year of a condominium or supercondominium is chosen with: the lists
// Combokey(0) condominiums and Combokey(1) supercondominiums on the first row, Combokey(3) the years
// under them, each after its bold caption lbl(0..2); below, right-aligned, "A&nteprima" (Cmd_sta, the
// print's title as its tip), "&Annulla" (Cmd_annulla) and "&Esci" (Cmd_esci).
struct YearPrintControls {
    OwnerSelection *selection;  // over the three lists, not loaded yet
    QPushButton *preview;
    QPushButton *cancel;
    QPushButton *exit;
    QHBoxLayout *buttons;  // a stretch, then the three buttons
};

// Lays them out as WINDOW's whole layout.
YearPrintControls makeYearPrintControls(QWidget *window, platform::Database &db, const OwnerLists &owners,
                                        const QString &title, const QString &exitTip);
