#pragma once

#include <QString>
#include <QVariant>

// The amount in figures ("1.234,50") and in Italian words ("Milleduecentotrentaquattro/50") for
// the payment slips. Returns 0; or 1 with both texts "ERRORE" when the amount is Null, empty, not
// a number, negative or above 999.999.999,99. Text amounts are read in the Italian way ("1.234,5").
int ImportoInLettere(const QVariant &amount, QString &figures, QString &words);

// The words of a whole number 0..999 999 999, written together in small letters.
QString NumeroInLettere(long long number);
