#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

// The six movement prints: the movements by account, the cash, the bank accounts, the withholding
// taxes to pay, the invoices to pay and the other accounts.
enum class PrintKind { Movements, Cash, Banks, Withholdings, Invoices, Others };

// What a print window hands its print: the two date fields as they read, the layout code of its
// state and the codes of the lists that have a chosen entry (empty for a list without one).
struct PrintRequest {
    PrintKind kind = PrintKind::Movements;
    QString start;  // "Dal giorno", "__/__/____" when empty
    QString end;    // "Al giorno"
    QString layout;
    bool euro = true;
    bool supercondominiums = false;  // movements print: "Supercondominio" selected
    QString codcon;
    QString codsup;
    QString codges;
    QString conto;        // movements print: the chosen account and sub-account ("*" the whole account)
    QString sotto;
    QString tipmov;       // the chosen bank or other account
    QString accountText;  // what the account list shows
    QString codfor;       // invoices: the chosen supplier ("00000" for the blank entry)
    bool withoutSupplier = false;
    QString supplierText;  // what the supplier list shows
};

namespace MovementPrint {

// Which date field a refusal sends the focus to.
enum DateField { StartField = 0, EndField = 1 };

// The checks before anything is written: both dates or none, each a real date, the end not before
// the start, and a layout code for the state of the window.
std::optional<Refusal> check(const PrintRequest &request);

// Empties the print's work tables and fills them with the opening-balance row (balance prints) and
// the movements of the request, all in one transaction: on a failure the tables keep the rows of
// the previous print and the DbError names the statement that failed. Call after check().
void fill(platform::Database &db, const PrintRequest &request);

// Empties the print's work tables, as its window does when it closes: they are held in memory.
void empty(platform::Database &db);

// "stMovsta" + base letter + layout code + "E"/"L", without folder or extension.
QString templateName(const PrintRequest &request);
// The print's title: its preview's and its heading's.
QString title(PrintKind kind);

// The period text and the opening-balance text for two typed dates (empty texts without dates).
QString periodText(const QDate &start, const QDate &end);
QString openingText(const QDate &start);

}  // namespace MovementPrint
