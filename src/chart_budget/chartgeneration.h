#pragma once

#include "platform/database.h"

#include <QString>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the automatic generation windows of both charts build and fill in the same way.
namespace ChartGeneration {

// Fills the target and source owner lists, condominiums or supercondominiums, both left unchosen; returns
// the entry of the current condominium (condominiums only), -1 when none.
int fillOwners(platform::Database &db, bool supercondominium, QComboBox *target, QComboBox *source);
// The chosen owner's code, padded as stored.
QString ownerCode(const QComboBox *owners, bool supercondominium);
// Fills a year list with the owner's years, latest first, left unchosen and without signals.
void fillYears(platform::Database &db, bool supercondominium, QComboBox *combo, const QString &ownerCode);
// The "Conferma" (Cmd_ins) and "Esci" (Cmd_annulla) buttons, right-aligned in a row; the caller connects them.
QHBoxLayout *confirmExitButtons(QWidget *parent, QPushButton *&ok, QPushButton *&out);

}  // namespace ChartGeneration
