#pragma once

#include "movements/entry.h"

// What the entry window hands to the save for ROSSI's year 0001 on bank 100 and sub-account 10/001.

// A movement without supplier: PULIZIA SCALE, 1.234,50 on the debit side, dated 05/03/2026.
MovementEntry::Input plainEntry();

// The worked supplier invoice of supplier 00001: ritenuta 200,00, netto 800,00, no charges, the withholding on
// "002" dated 16/04/2026 and the payment on "003".
MovementEntry::Input invoiceEntry();
