/*
 * Lays out a payment receipt as fixed-pitch text lines, prints them, and reads or updates the
 * database rows behind them. The layout functions work from a filled Receipt and touch no
 * database; printReceipt sends their lines to the printer in order. The Receipts functions supply
 * the parts: the owner's address, the confirmed rows grouped by unit, and the number, place and
 * memo held in TBVERS. The confirmed rows come from the work table, so they must be read while it
 * still holds the payment.
 */
#include "receipt.h"

#include "platform/database.h"
#include "platform/printer.h"
#include "shell/funzioni.h"

namespace {

constexpr int kCauseWidth = 30;
constexpr int kAmountWidth = 15;
// A listing this long, or a longer memo, leaves no room for the short copy on the sheet.
constexpr int kShortCopyListing = 6;
constexpr int kShortCopyMemoLines = 2;

// The 42 blanks make the text start in column 43, where the owner's block stands; at6 likewise
// starts its text in column 6.
QString at43(const QString &text) { return QString(42, QLatin1Char(' ')) + text; }
QString at6(const QString &text) { return QString(5, QLatin1Char(' ')) + text; }

QString currency(const ReceiptInput &input)
{
    return input.lire ? QStringLiteral("Lire") : QStringLiteral("Euro");
}

// Trimmed so that the width is set by the caller's alignment alone, not by blanks the formatting
// may add.
QString amountText(double amount, bool lire)
{
    return (lire ? FormatoIntero(amount) : FormatoImporto(amount)).trimmed();
}

// Adds five lines even when fields are empty, so a missing title or address does not shift the
// lines below it.
void ownerBlock(QStringList &lines, const ReceiptOwner &o)
{
    lines << at43(o.title.trimmed()) << at43(o.surname.trimmed() + QLatin1Char(' ') + o.name.trimmed())
          << at43(o.addressB) << at43(o.addressA) << at43(o.postcode.trimmed() + QLatin1Char(' ') + o.city.trimmed());
}

// Returns the listing count: headings plus rows.
int unitSection(QStringList &lines, const Receipt &r)
{
    int count = 0;
    for (const ReceiptUnit &u : r.units) {
        // A unit without rows gets neither a heading nor a share of the count.
        if (u.rows.empty())
            continue;
        lines << QString() << at6(u.condominium + QLatin1Char(' ') + u.staircase + QLatin1Char(' ') + u.unit);
        // Two units with one and three rows count 2 + 4 = 6, which already reaches
        // kShortCopyListing. The blank line before each heading is not counted.
        ++count;
        for (const ReceiptRow &row : u.rows) {
            const QString due = row.due.isValid() ? row.due.toString(QStringLiteral("dd/MM/yyyy")) : QString();
            lines << at6(AllineaSinistra(row.cause, kCauseWidth) + QLatin1Char(' ') + due
                         + AllineaDestra(amountText(row.amount, r.input.lire), kAmountWidth));
            ++count;
        }
    }
    return count;
}

// The 22 blanks bring the text before the amount to 14 + 22 + 4 + 1 = 41 columns, the same as
// cause, blank and date (30 + 1 + 10) in a dated row, so the total stands under the amounts. Both
// currency names have four letters; another length would shift it.
QString totalLine(const Receipt &r)
{
    return at6(QStringLiteral("Totale versato") + QString(22, QLatin1Char(' ')) + currency(r.input)
               + QLatin1Char(' ') + AllineaDestra(r.input.total, kAmountWidth));
}

// Cut at every carriage return, line feeds dropped; an empty memo has no line.
QStringList memoPieces(const QString &memo)
{
    // Splitting an empty string would give one empty piece, which would print as a blank line.
    if (memo.isEmpty())
        return {};
    // "A\r\nB" splits into "A" and "\nB", and dropping the line feed leaves "A" and "B". A closing
    // CR LF adds an empty piece, which counts as a memo line.
    QStringList pieces = memo.split(QLatin1Char('\r'));
    for (QString &piece : pieces)
        piece.remove(QLatin1Char('\n'));
    return pieces;
}

// Only the first ten characters are parsed, so a time after the date is ignored. Null or
// unreadable text gives an invalid date, which the listing prints as nothing.
QDate storedDate(const QVariant &value)
{
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

}  // namespace

QStringList receiptLines(const Receipt &r)
{
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QString();
    ownerBlock(lines, r.owner);
    // Without a place the date stands alone, not behind a comma.
    const QString place = r.place.trimmed();
    const QString placeAndDate = place.isEmpty() ? r.input.paymentDate : place + QStringLiteral(", ") + r.input.paymentDate;
    lines << QString() << at6(placeAndDate) << QString() << at6(QStringLiteral("Ricevuta N. ") + r.number)
          << QString() << QString()
          << at6(QStringLiteral("Ricevo la somma di ") + currency(r.input) + QLatin1Char(' ') + r.input.total)
          << QString() << at6(QStringLiteral("per le seguenti unità immobiliari:")) << QString();
    const int listing = unitSection(lines, r);
    lines << QString() << totalLine(r) << QString()
          << at6(QStringLiteral("Esente bollo ai sensi della legge 29/12/1990 n. 405 art. 7")) << QString();
    const QStringList memo = memoPieces(r.memo);
    for (const QString &piece : memo)
        lines << (piece.isEmpty() ? QString() : at6(piece));

    // The short copy needs all three conditions: the reduced format, at most five listing lines
    // and at most two memo pieces.
    if (!r.input.reduced || listing >= kShortCopyListing || memo.size() > kShortCopyMemoLines)
        return lines;
    // The gap is 12 - listing blank lines, 10 for a listing of 2 and 7 for one of 5, so a longer
    // listing uses up part of it. The check above keeps it from reaching zero.
    for (int i = 0; i < 11 - listing + 1; ++i)
        lines << QString();
    lines << at6(QStringLiteral("Ricevuta N. ") + r.number + QString(20, QLatin1Char(' ')) + placeAndDate)
          << QString();
    // The short copy repeats the whole listing and the total but leaves out the tax note and the
    // memo, and puts the owner's block last. The count was needed only for the first copy.
    unitSection(lines, r);
    lines << QString() << totalLine(r) << QString();
    ownerBlock(lines, r.owner);
    return lines;
}

void printReceipt(platform::Printer &printer, const Receipt &receipt)
{
    printer.setFontName(QStringLiteral("Courier New"));
    printer.setFontSize(12);
    for (const QString &line : receiptLines(receipt))
        printer.printLine(line);
    printer.endDoc();
}

namespace Receipts {

ReceiptOwner owner(platform::Database &db, const QString &code)
{
    ReceiptOwner o;
    auto q = db.query(QStringLiteral("SELECT APE_TITOLO, APE_COGNOME, APE_NOME, APE_INDIRIZB, APE_INDIRIZA, APE_CAP,"
                                     " APE_CITTA FROM ANPERS WHERE APE_CODPER = ?"),
                      {code});
    if (q.next()) {
        o.title = q.text(0);
        o.surname = q.text(1);
        o.name = q.text(2);
        o.addressB = q.text(3);
        o.addressA = q.text(4);
        o.postcode = q.text(5);
        o.city = q.text(6);
    }
    return o;
}

// The left joins keep a confirmed row even when its unit, staircase or condominium is missing, so
// the listed amounts still add up to the payment.
std::vector<ReceiptUnit> confirmedUnits(platform::Database &db)
{
    // A unit's rows in the order the payment window showed them: due date (none last), year, cause.
    auto q = db.query(QStringLiteral(
        "SELECT T.ARI_CODINT, C.ACO_DESCRB, S.ASC_DESCR, I.AIN_DESCR, T.ACA_DESCR, T.ARI_DTSCAD, T.CONFERMATO"
        " FROM TMPVERS T"
        " LEFT JOIN ANINTER I ON I.AIN_CODINT = T.ARI_CODINT"
        " LEFT JOIN ANSCALE S ON S.ASC_CODSCA = I.AIN_CODSCA"
        " LEFT JOIN ANCONDO C ON C.ACO_CODCON = S.ASC_CODCON"
        " WHERE T.CONFERMATO <> 0"
        " ORDER BY C.ACO_CODCON, T.ARI_CODINT, T.ARI_DTSCAD IS NULL, T.ARI_DTSCAD, T.AGE_CODGES, T.ACA_CODCAU,"
        " T.ASU_CODSUP, T.ACO_CODCON"));
    std::vector<ReceiptUnit> units;
    while (q.next()) {
        const QString code = q.text(0);
        // Grouping compares with the last unit only and relies on the query returning a unit's
        // rows next to each other; another sort order could list the same unit twice. The empty
        // test must come first, as back() needs an element.
        if (units.empty() || units.back().code != code) {
            ReceiptUnit u;
            u.code = code;
            u.condominium = q.text(1);
            u.staircase = q.text(2);
            u.unit = q.text(3);
            units.push_back(std::move(u));
        }
        units.back().rows.push_back({q.text(4), storedDate(q.value(5)), q.real(6)});
    }
    return units;
}

Book read(platform::Database &db)
{
    Book book;
    auto q = db.query(QStringLiteral("SELECT TBV_CTVER, TBV_CITTA, TBV_MEMO FROM TBVERS LIMIT 1"));
    if (q.next()) {
        book.last = static_cast<long long>(nVal(q.value(0)));
        book.place = q.text(1);
        book.memo = q.text(2);
    }
    return book;
}

QString takeNumber(platform::Database &db)
{
    // The write transaction opens before the counter is read. If the read came first, two
    // workstations could both see 41 and both print 42.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    const auto rows = db.rows(QStringLiteral("SELECT TBV_CTVER FROM TBVERS LIMIT 1"));
    const QString number = QString::number(rows.empty() ? 1 : static_cast<long long>(nVal(rows.front().at(0))) + 1);
    // Without a row an UPDATE would change nothing and the number would be lost, so the first
    // receipt inserts the row with counter 1.
    if (rows.empty())
        db.exec(QStringLiteral("INSERT INTO TBVERS (TBV_CTVER, TBV_CITTA) VALUES (?, '')"), {number});
    else
        db.exec(QStringLiteral("UPDATE TBVERS SET TBV_CTVER = ?"), {number});
    tx.commit();
    return number;
}

void storePlaceAndMemo(platform::Database &db, const QString &place, const QString &memo)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // A count of 0 means the table has no row yet. The row is then inserted with counter 0, so the
    // next takeNumber still issues 1.
    if (db.exec(QStringLiteral("UPDATE TBVERS SET TBV_CITTA = ?, TBV_MEMO = ?"), {place, memo}) == 0)
        db.exec(QStringLiteral("INSERT INTO TBVERS (TBV_CTVER, TBV_CITTA, TBV_MEMO) VALUES ('0', ?, ?)"),
                {place, memo});
    tx.commit();
}

}  // namespace Receipts
