/*
 * Builds two ready inputs for the movement tests, with amounts and dates as the Italian text a
 * user types. The invoice starts from the plain entry, so a field changed there reaches both
 * unless it is overridden below.
 */
#include "entryinputs.h"

MovementEntry::Input plainEntry()
{
    MovementEntry::Input in;
    in.kind = MovementEntry::Kind::Plain;
    in.codcon = "001";
    in.codges = "0001";
    in.bank = "100";
    in.account = "10";
    in.subAccount = "001";
    in.flagRip = "Z";
    in.causale = "PULIZIA SCALE";
    in.debit = true;
    in.invoiceDate = in.movementDate = in.valueDate = "05/03/2026";
    in.invoiceTotal = "0,00";
    in.amount = "1.234,50";
    return in;
}

MovementEntry::Input invoiceEntry()
{
    MovementEntry::Input in = plainEntry();
    in.kind = MovementEntry::Kind::Invoice;
    in.codfor = "00001";
    in.bank.clear();
    in.withholdingBank = "002";
    in.paymentBank = "003";
    in.withholdingDate = "16/04/2026";
    in.paymentDate = "05/03/2026";
    in.valueDate = "__/__/____";
    in.amount = "0";
    in.taxable = "1.000,00";
    in.withholdingRate = "20";
    // 20% of the taxable 1.000,00 is 200,00, and the net is the remaining 800,00.
    in.withholding = "200,00";
    in.net = "800,00";
    for (QString *zero : {&in.cashRate, &in.cashFund, &in.vatRate, &in.vat, &in.exempt, &in.interest,
                          &in.withholdingCharges, &in.paymentCharges})
        *zero = "0";
    return in;
}
