#pragma once

#include "platform/printer.h"

#include <QString>

// The movement voucher: one page at fixed positions in a fixed-pitch font, for the movement just
// saved. Windows fill it from their fields; a row whose value is absent is left blank in its place.
struct Voucher {
    bool condominium = true;  // "Condominio", else "Supercondominio"
    QString owner, year;
    bool hasSupplier = false;
    QString supplier;
    QString invoiceDate, movementDate, valueDate;  // mask texts; an empty mask leaves the row off
    QString number;                                // as stored, blanks in front
    QString bank, account, causale;
    bool debit = true;  // "Dare", else "Avere"
    bool lire = false;
    bool invoice = false;
    // Amount texts as the window shows them; reformatted for the print.
    QString invoiceTotal, amount, difference;
    QString taxable, cashRate, cashFund, vatRate, vat, exempt, withholdingRate, withholding, interest,
        withholdingCharges, net, paymentCharges, total;
};

// Draws the voucher as one document; a printer failure throws platform::PrintError.
void printVoucher(platform::Printer &printer, const Voucher &voucher);
