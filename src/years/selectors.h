#pragma once

#include "platform/database.h"

#include <QString>

class QComboBox;

// The drop-down lists that choose a condominium, a supercondominium or a year: each entry shows the
// short description and carries the code as a number, padded back to the code's width.
void fillCondominiums(QComboBox *box, platform::Database &db, bool emptyFirst = false);
void fillSupercondominiums(QComboBox *box, platform::Database &db, bool emptyFirst = false);
// The years of a condominium (condo true) or of a supercondominium, latest start first.
void fillYears(QComboBox *box, platform::Database &db, bool condo, const QString &owner);
// The chosen entry's code padded to the width; empty when nothing (or the empty entry) is chosen.
QString chosenCode(const QComboBox *box, int width);
// The last entry whose text equals the description, or -1.
int lastEntryNamed(const QComboBox *box, const QString &descr);
// Selects an entry without running the handlers of the change.
void setChoiceQuietly(QComboBox *box, int index);
