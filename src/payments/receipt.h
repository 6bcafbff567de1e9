#pragma once

#include <QString>

// What the receipt takes from the payment being saved; the confirmed rows it lists are read from
// TMPVERS as the payment window left it.
struct ReceiptInput {
    QString owner;        // APE_CODPER
    QString paymentDate;  // as typed, dd/mm/yyyy
    bool lire = false;
    QString total;        // the payment total as the payment window shows it
    bool reduced = false; // "Formato ridotto"
};
