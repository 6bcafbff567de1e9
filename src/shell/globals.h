#pragma once

#include "platform/database.h"

#include <QString>

// Program-wide state shared by every window. Start-up (fMDIMain::load) sets it; the windows that
// change a value say so where they do it.

extern platform::Database DbArchivio;   // the one database, open for the whole run

extern QString CondominioCorrente;      // ACO_DESCRB of the condominium last used ("" when none)
extern QString GestioneCorrente;        // AGE_DESCR of the year last used by the movement windows
extern QString ModoRate;                // "A" only while the instalment plan shows frmCAUSGRID
extern QString TipoSaldi;               // "P" or "C": the mode frmSALGRID opens in
extern QString PercorsoDati;            // data folder, ending with a separator
extern QString PercorsoBackup;          // backup folder
extern qint16 FinestreAmmesse;          // loaded windows that do not block an exclusive list window
extern bool ModoMinimo;                 // frmASSMIN: minimum charges (true) or base tariff (false)
extern bool ModoOlmeto;                 // edition of the installation, fixed for the run
extern int OffsetStampaX;               // printer offsets, hundredths of a millimetre
extern int OffsetStampaY;

// The folder of the running program, which holds "dati", "stampe" and "help". Tests point it elsewhere.
QString programFolder();
void setProgramFolder(const QString &path);  // empty restores the program's own folder

// Back to the values of a fresh start (tests, and start-up itself).
void resetGlobals();
