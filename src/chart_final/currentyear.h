#pragma once

class ChartListWindow;

// The final-accounts lists open on the year the movement windows work on: whenever a condominium
// is chosen (and once now, for the one chosen at opening), its year described exactly as
// GestioneCorrente (the last of several) is chosen too.
void followCurrentYear(ChartListWindow &list);
