#pragma once

#include <QString>

class QLineEdit;

// The check of a key typed into an amount box, made before the key reaches the box. A text that does
// not read as a number (pasted, half-typed) becomes ZERO, the box's own text for nothing ("0,00" for an
// amount in euro), with "Errore nella digitazione!"; a key that would take the value past
// 9.999.999.999,99 empties the box with "Valore massimo 9.999.999.999,99!".
// Returns whether the key is dropped.
bool typedInAmount(QLineEdit *box, const QString &key, const QString &zero);

// The value of an amount box as the windows read it: "", "-" and "," are 0; a text that does not read as
// an amount is told as typedInAmount tells it, the box mended to ZERO before the message shows, and counts 0.
double amountInBox(QLineEdit *box, const QString &zero);
