#pragma once

#include "platform/database.h"

#include <QString>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the windows that allocate a year to the units are built of, in the order they are tabbed through.

// The lists Combokey(0..3), condominium, supercondominium, staircase and year, each on its row of the
// returned grid after its bold caption.
QGridLayout *makeAllocationLists(QWidget *window, QComboBox *(&combos)[4]);

struct AllocationOptions {
    QHBoxLayout *frames;      // "Riparto", "Formato stampa", "Mantieni unite"
    QHBoxLayout *buttons;     // a stretch, then the six buttons
    QPushButton *button[6];   // Cmd_rip, Cmd_sta, Cmd_sta1, Cmd_stanom, Cmd_annulla, Cmd_esci
};

// The frame "Riparto" with the boxes Check1(i) of SHOWN ("senza millesimi", "accorpato per proprietario",
// "visualizza bozza", "solo millesimi"); the print format (OptionSR, into TIPOSEL: "A4", "A3", "A4A3") and
// what a page keeps together (OptionPO, into TIPOPO: "V" the units, "O" the columns); the buttons, the
// second and third captioned PRINT1 and PRINT2.
AllocationOptions makeAllocationOptions(QWidget *window, QCheckBox *(&checks)[4], std::initializer_list<int> shown,
                                        QString &tiposel, QString &tipoPO, const QString &print1,
                                        const QString &print2);

// Whether BOX has an entry chosen.
bool hasSelection(const QComboBox *box);

// The code of BOX's entry INDEX, padded to WIDTH.
QString entryCode(const QComboBox *box, int index, int width);

// A supercondominium chosen: COMBOS' condominiums become its own and its years fill the year list; the
// staircase list empties.
void fillSupercondominiumLists(platform::Database &db, QComboBox *(&combos)[4], const QString &codsup);

// "&Nominativi" of both allocation windows: the owners of the condominium CODCON whose allocation name
// differs from their surname and name, previewed through stDnr; a refusal when no condominium is chosen
// or every name matches.
void namesCheck(platform::Database &db, const QString &codcon, QWidget *window);
