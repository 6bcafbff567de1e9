#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Database;
class Printer;
}  // namespace platform

// What the receipt takes from the payment being saved; the confirmed rows it lists are read from
// TMPVERS as the payment window left it.
struct ReceiptInput {
    QString owner;        // APE_CODPER
    QString paymentDate;  // as typed, dd/mm/yyyy
    bool lire = false;
    QString total;        // the payment total as the payment window shows it
    bool reduced = false; // "Formato ridotto"
};

// The owner's block, as ANPERS holds it; a missing row or field is empty.
struct ReceiptOwner {
    QString title, surname, name, addressB, addressA, postcode, city;
};

// One confirmed row of TMPVERS: the amount in the payment's currency (whole lire with lire).
struct ReceiptRow {
    QString cause;
    QDate due;  // null when the request has none
    double amount = 0;
};

// A unit the payment covers, with its descriptions and its confirmed rows.
struct ReceiptUnit {
    QString code;
    QString condominium, staircase, unit;  // ACO_DESCRB, ASC_DESCR, AIN_DESCR
    std::vector<ReceiptRow> rows;
};

struct Receipt {
    ReceiptInput input;
    ReceiptOwner owner;
    std::vector<ReceiptUnit> units;
    QString number;
    QString place;
    QString memo;  // lines separated by CR LF, as stored
};

// The printed lines of one copy, top to bottom, in a fixed-pitch font: columns are made with blanks.
// With the reduced format a short second copy follows on the same sheet when the listing and the memo
// are short enough to leave room for it.
QStringList receiptLines(const Receipt &receipt);

// One copy: the lines in "Courier New" 12 from the top-left corner, ended as one document.
void printReceipt(platform::Printer &printer, const Receipt &receipt);

// The data the receipt is printed from and the receipt book in TBVERS (its one row: the last number
// issued, the place of issue, the memo printed at the foot).
namespace Receipts {

ReceiptOwner owner(platform::Database &db, const QString &code);

// Every unit with confirmed rows in TMPVERS, by condominium code and unit code, whether or not the
// owner still holds it: its amounts are in the total.
std::vector<ReceiptUnit> confirmedUnits(platform::Database &db);

struct Book {
    long long last = 0;  // the last number issued; a missing row or an empty counter reads 0
    QString place;
    QString memo;
};
Book read(platform::Database &db);

// The next receipt number, written in a write transaction of its own (a savepoint of the print's
// transaction), so that two workstations never print the same one.
QString takeNumber(platform::Database &db);

// Keeps place and memo for the next receipt; the counter is left alone.
void storePlaceAndMemo(platform::Database &db, const QString &place, const QString &memo);

}  // namespace Receipts
