#pragma once

// Announces this subsystem's windows to the main window.
void registerFinalChartWindows();

class QString;
class QWidget;

// The movement windows' way to the final-accounts lists ("frmCOCOGRID", "frmCOSOGRID"): the year they
// work on becomes GestioneCorrente, then the list is brought to the front as it is, or opened
// without the count of open windows, on that year of the current condominium.
QWidget *openFinalListOnYear(const QString &windowName, const QString &yearDescription);
