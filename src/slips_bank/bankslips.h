#pragma once

#include "forms/selectors.h"
#include "payments/dues.h"

#include <QString>

#include <vector>

namespace platform {
class Database;
class Printer;
}  // namespace platform

// Bank payment slips made from the amounts due: the pre-printed forms of the banks, drawn at fixed
// places on the printer, and the generic slips written to TMPSTBAN for the template stBan.
namespace BankSlips {

// The chosen account as the window holds it: empty texts where the database has none.
struct Account {
    QString codban;    // slip layout code
    QString bankName;  // TBA_DESCR of that code
    QString conto, cin, agenzia, descont1, descont2, descont3, cab, abi, tlib, iban;
};

// What a slip prints besides the owner: the account, the description lines of the condominium or
// supercondominium and the two dates as their fields show them ("__/__/____" when empty).
struct SlipContext {
    Account account;
    QString descr1, descr2;
    QString invitation;  // "Data invito pagamento"
    QString payBy;       // "Da pagare entro il"
};

Account account(platform::Database &db, const QString &tipmov);
// Description lines 1 and 2 of a condominium or supercondominium.
void descriptionLines(platform::Database &db, bool super, const QString &code, QString &line1, QString &line2);

// The generic slips: TMPSTBAN emptied and one row per owner written, in the owners' order, counted on the
// print's progress (PrintCount).
void fillGeneric(platform::Database &db, const std::vector<Dues::DovutoProprietario> &owners,
                 const SlipContext &context);
// Empties TMPSTBAN and the work tables of the gathering.
void empty(platform::Database &db);

// True when the slip layout code (exact case) has a pre-printed form.
bool hasLayout(const QString &codban);
// Draws one page per owner on the form of the account's layout code and ends the document, also when
// there is nobody to print, counted on the print's progress (PrintCount). The forms that number their slips
// take the owners' numbers at once; run it inside the print's transaction (printDirect) so that a failed or
// stopped print gives them back.
void printLayout(platform::Database &db, platform::Printer &printer, const std::vector<Dues::DovutoProprietario> &owners,
                 const SlipContext &context);

}  // namespace BankSlips
