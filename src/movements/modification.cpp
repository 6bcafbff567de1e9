/*
 * Calls up a recorded movement, decides from its row what kind it is, checks the window's values
 * for that kind and writes them back. select fills a Selected with the row as read and a State
 * from classify; check, asksAllocation and save then branch on that State. The stored row stays
 * the reference throughout: amounts to take back, fallbacks for empty choices and the test for
 * changes made elsewhere come from it, not from the window. The window runs check and the
 * allocation question first, because save repeats only the comparison and the question. Inside one
 * transaction save calls the writer of the state, then completion for the movements linked by
 * AMO_PUNT, and commits last.
 */
#include "modification.h"

#include "entry.h"
#include "movements.h"
#include "posting.h"

#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"
#include "shell/money.h"

#include <QRegularExpression>

namespace Modification {

using platform::Database;
using platform::Icon;

namespace {


// FIELD: the box refused, in the entry's numbering (MovementEntry::Focus).
Refusal stop(const QString &message, int field = MovementEntry::NoFocus) { return Refusal{message, Icon::Critical, field}; }

// A date box the state writes that holds digits but no date: the window refuses it when it is left,
// and again here, before the write. The refusal names the box by its index.
std::optional<Refusal> badDate(const Selected &m, const Input &in)
{
    // A bad date is refused only in a box that the state uses. In a Plain movement, for example,
    // unreadable digits in the invoice date do not stop the save, because savePlain writes that
    // date for suppliers only.
    const bool invoice = m.state != State::Plain && m.state != State::Payment && m.state != State::Split;
    const bool value = m.state != State::Invoice;
    // The order of this table is the numbering of the refusal: 0 is the invoice date, 1 the
    // movement date, 2 the value date. Moving an entry would send the focus to the wrong box.
    const std::pair<const QString *, bool> boxes[] = {
        {&in.invoiceDate, invoice}, {&in.movementDate, true}, {&in.valueDate, value}};
    for (int i = 0; i < 3; ++i)
        if (boxes[i].second && badDateTyped(*boxes[i].first))
            return Refusal{kBadDate, Icon::None, i};
    return std::nullopt;
}

// An empty or unreadable mask becomes a Null variant, so the column is cleared rather than filled
// with an invalid date.
QVariant dateValue(const QString &mask)
{
    const QDate d = typedDate(mask);
    return d.isValid() ? QVariant(d) : QVariant();
}

// The prefixes that mark the lines derived from an invoice or a split movement.
QString derivedPrefix(const QString &causale)
{
    // The trailing space belongs to the prefix: "RIT LUCE" is a derived line, "RITIRO" is not, and
    // the latter gives an empty result like any other causale.
    for (const char *prefix : {"RIT ", "PAG "})
        if (causale.left(4) == QLatin1String(prefix))
            return QString::fromLatin1(prefix);
    if (causale.left(7) == QLatin1String("CONTRO "))
        return QStringLiteral("CONTRO ");
    return {};
}

// The result is empty when the number is not found, and callers rely on that to tell a missing
// movement. Upper-case keys let the lookups by literal column name work however the database
// spells them.
QVariantMap readRow(Database &db, const QString &number)
{
    QVariantMap row;
    auto q = db.query(QStringLiteral("SELECT * FROM ANMOVIME WHERE AMO_CODMOV = ?"), {number});
    if (!q.next())
        return row;
    for (int i = 0; i < q.columnCount(); ++i)
        row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

bool hasAllocation(Database &db, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANSPERS WHERE ASS_CODMOV = ?"), {number}, 0).toInt() > 0;
}

// The code is trimmed before the comparison, so padding around the "B" does not matter.
bool isBank(Database &db, const QString &bank)
{
    return db.scalar(QStringLiteral("SELECT ATI_BCA FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {bank}).toString().trimmed() ==
           QLatin1String("B");
}

// 'S': the account is charged to single units (no millesimal table on its own row); else 'Z'.
QString allocationFlag(Database &db, const QString &year, const QString &account)
{
    // The empty ACN_SOTTO picks the account's own row instead of one of its sub-accounts.
    const QVariant table = db.scalar(
        QStringLiteral("SELECT ACN_CODTBM FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
        {year, account});
    // Only a value that is present and empty gives 'S'. A missing or Null value gives 'Z', the
    // same as a filled table code, and 'Z' is the answer that makes moveAllocation delete rows.
    return table.isValid() && !table.isNull() && table.toString().isEmpty() ? QStringLiteral("S") : QStringLiteral("Z");
}

bool changedMeanwhile(Database &db, const Selected &m)
{
    // A movement deleted in the meantime reads back as an empty map, so the difference in size
    // already reports it as changed.
    const QVariantMap now = readRow(db, m.number);
    if (now.size() != m.row.size())
        return true;
    // Null is compared separately from the value, so a column that went from Null to empty text
    // counts as changed even where the two variants compare equal.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (it.value() != m.row.value(it.key()) || it.value().isNull() != m.row.value(it.key()).isNull())
            return true;
    return false;
}

// The lines that point to the movement take its causale behind their prefix; a payment movement
// dates its invoice's withholding on '002' to the 16th of the following month.
void completion(Database &db, const Selected &m, const QString &causale, const QString &movementDate)
{
    // The new texts are collected before the first UPDATE, so the table is not written while the
    // query is still reading it. With the new causale "LUCE", a line "RIT ACQUA" becomes "RIT
    // LUCE"; lines without a known prefix keep their own text.
    auto q = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CAUSALE FROM ANMOVIME WHERE AMO_PUNT = ?"), {m.number});
    std::vector<std::pair<QString, QString>> renamed;
    while (q.next())
        if (const QString prefix = derivedPrefix(q.text(1)); !prefix.isEmpty())
            renamed.emplace_back(q.text(0), prefix + causale);
    for (const auto &[number, text] : renamed)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_CAUSALE = ? WHERE AMO_CODMOV = ?"), {text, number});

    // From here on only a movement whose new causale starts with "PAG " and which points to an
    // invoice goes further. The pointer comes from the stored row, since no save changes it.
    const QString invoice = m.text("AMO_PUNT");
    if (causale.left(4) != QLatin1String("PAG ") || invoice.isEmpty())
        return;
    // The date is worked out as mask text and parsed again; when no valid date results, the
    // withholding keeps the dates it has.
    const QDate sixteenth = typedDate(SediciMeseDopo(movementDate));
    if (!sixteenth.isValid())
        return;
    // The withholding of the same invoice, found by its pointer and its kind: the number one below
    // can be another workstation's movement. The pointer's index finds it ("+": not the kind's).
    auto w = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CAUSALE FROM ANMOVIME WHERE AMO_PUNT = ? "
                                     "AND +AMO_TIPMOV = ? AND AMO_CODMOV <> ?"),
                      {invoice, Movements::kWithholdings, m.number});
    QStringList withholdings;
    while (w.next())
        if (w.text(1).left(4) == QLatin1String("RIT "))
            withholdings << w.text(0);
    for (const QString &number : withholdings)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DTVAL = ? WHERE AMO_CODMOV = ?"),
                {sixteenth, sixteenth, number});
}

// Allocation rows follow the account charged to single units, or go when the answer allowed it.
void moveAllocation(Database &db, const QString &number, const QString &flag, const QString &account,
                    const QString &subAccount)
{
    // The delete branch is reached only with the user's consent: save refuses beforehand when the
    // flag is not 'S', rows exist and dropAllocation is false.
    if (flag == QLatin1String("S"))
        db.exec(QStringLiteral("UPDATE ANSPERS SET ASS_CONTO = ?, ASS_SOTTO = ? WHERE ASS_CODMOV = ?"),
                {account, subAccount, number});
    else
        db.exec(QStringLiteral("DELETE FROM ANSPERS WHERE ASS_CODMOV = ?"), {number});
}

// Writes a Plain or Supplier movement, the two kinds whose amount and side may change. The
// accounting year remains the one stored with the movement, so both the old and the new posting go
// to that year.
void savePlain(Database &db, const Selected &m, const Input &in)
{
    const QString year = m.text("AMO_CODGES");
    const QString flag = allocationFlag(db, year, in.account);
    if (hasAllocation(db, m.number))
        moveAllocation(db, m.number, flag, in.account, in.subAccount);

    // The fallback to 0.0 stands for a box left empty, because check has already refused text that
    // cannot be stored as an amount.
    const double amount = MovementEntry::storedAmount(in.amount, in.euro).value_or(0.0);
    const QString side = in.debit ? QStringLiteral("D") : QStringLiteral("A");
    // These old values describe what is posted at present. They can be trusted to match the
    // database because save compared the whole row just before, in the same transaction.
    const QString oldAccount = m.text("AMO_CONTO");
    const QString oldSub = m.text("AMO_SOTTO");
    const QString oldSide = m.text("AMO_DAAV");
    const double oldAmount = m.amount("AMO_IMPORTO");
    // The balances are touched only when account, sub-account, side or amount differ. A change of
    // 100 to 120 takes back 100 and then posts 120; a change of causale alone posts nothing.
    const bool moved = oldAccount != in.account || oldSub != in.subAccount || oldSide != side ||
                       !money::sameAmount(oldAmount, amount);
    if (moved) {
        Posting::takeBack(db, year, oldAccount, oldSub, oldAmount, Posting::sideOf(oldSide));
        Posting::post(db, year, in.account, in.subAccount, amount, Posting::sideOf(side));
    }

    // A bank the window did not offer keeps the movement's own.
    const QString bank = in.bank.isEmpty() ? m.text("AMO_TIPMOV") : in.bank;
    // An empty note is stored as a single space, the same convention noteOf applies for the other
    // kinds.
    const QString note = in.note.isEmpty() ? QStringLiteral(" ") : in.note;
    // A supplier the list no longer offers stays the movement's: no entry chosen is no change.
    const QString supplier = m.state == State::Supplier && in.supplier.isEmpty() ? m.text("AMO_CODFOR") : in.supplier;
    // AMO_RIP is written together with the account, so that the flag keeps describing how the new
    // account is allocated.
    db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DTVAL = ?, AMO_TIPMOV = ?, AMO_CODFOR = ?, "
                           "AMO_CONTO = ?, AMO_SOTTO = ?, AMO_CAUSALE = ?, AMO_DAAV = ?, AMO_NOTE = ?, AMO_RIP = ?, "
                           "AMO_IMPORTO = ? WHERE AMO_CODMOV = ?"),
            {dateValue(in.movementDate), dateValue(in.valueDate), bank, supplier, in.account, in.subAccount,
             in.causale, side, note, flag, amount, m.number});
    // The invoice date and total belong to the Supplier kind; on a Plain movement these columns
    // are left as they are, whatever the window holds.
    if (m.state == State::Supplier)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DDFATT = ?, AMO_TOTFAT = ? WHERE AMO_CODMOV = ?"),
                {dateValue(in.invoiceDate), MovementEntry::storedAmount(in.invoiceTotal, in.euro).value_or(0.0),
                 m.number});
}

// A bank or cash code the window did not offer keeps the movement's own.
QString bankOf(const Selected &m, const Input &in) { return in.bank.isEmpty() ? m.text("AMO_TIPMOV") : in.bank; }

QString noteOf(const Input &in) { return in.note.isEmpty() ? QStringLiteral(" ") : in.note; }

// The checks of the bank or cash account every kind shares.
std::optional<Refusal> bankChecks(Database &db, const QString &bank, const Input &in)
{
    // The caller passes the code that will really be stored, usually from bankOf, so a bank kept
    // from the movement is checked like a chosen one. The withholdings account accepts only a
    // causale that begins with "RIT ".
    if (bank == Movements::kWithholdings && in.causale.left(4) != QLatin1String("RIT "))
        return stop(MovementEntry::kNotWithholding);
    // The value date is compulsory for accounts of kind "B" only; a cash code passes without it.
    if (!bank.isEmpty() && isBank(db, bank) && noDateTyped(in.valueDate))
        return stop(QStringLiteral("Inserire Data valuta"), MovementEntry::ValueDateField);
    return std::nullopt;
}

// The movement's amount stays as it is, but it follows its account to the new chart rows.
void moveAccount(Database &db, const Selected &m, const QString &account, const QString &subAccount)
{
    // With the account unchanged nothing is posted. Otherwise the same stored amount and side
    // leave the old account and enter the new one, so the total of the two stays equal.
    if (account == m.text("AMO_CONTO") && subAccount == m.text("AMO_SOTTO"))
        return;
    const QString year = m.text("AMO_CODGES");
    const Posting::Side side = Posting::sideOf(m.text("AMO_DAAV"));
    Posting::takeBack(db, year, m.text("AMO_CONTO"), m.text("AMO_SOTTO"), m.amount("AMO_IMPORTO"), side);
    Posting::post(db, year, account, subAccount, m.amount("AMO_IMPORTO"), side);
}

// The lines of an invoice that point to the same invoice movement as `m`, with this causale prefix.
QStringList siblings(Database &db, const Selected &m, const QString &prefix)
{
    // Without a pointer there can be no siblings. The early return also keeps the query from
    // matching unrelated movements that simply have an empty AMO_PUNT too.
    QStringList out;
    if (m.text("AMO_PUNT").isEmpty())
        return out;
    auto q = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CAUSALE FROM ANMOVIME WHERE AMO_PUNT = ? AND AMO_CODMOV <> ?"),
                      {m.text("AMO_PUNT"), m.number});
    while (q.next())
        if (q.text(1).startsWith(prefix))
            out << q.text(0);
    return out;
}

// Writes the invoice movement and carries its dates, causale and note to the counter movement.
// Amount, side and bank are not changed here, so the posting can move only through the account.
void saveInvoice(Database &db, const Selected &m, const Input &in)
{
    const QString flag = allocationFlag(db, m.text("AMO_CODGES"), in.account);
    if (hasAllocation(db, m.number))
        moveAllocation(db, m.number, flag, in.account, in.subAccount);
    moveAccount(db, m, in.account, in.subAccount);
    // An invoice date left empty means no change: the stored value is written back. The counter
    // movements below follow the same rule with their own stored date, not with the invoice's.
    const QVariant invoiceDate = noDateTyped(in.invoiceDate) ? m.row.value(QStringLiteral("AMO_DDFATT")) : dateValue(in.invoiceDate);
    db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DDFATT = ?, AMO_CONTO = ?, AMO_SOTTO = ?, "
                           "AMO_CAUSALE = ?, AMO_RIP = ?, AMO_NOTE = ? WHERE AMO_CODMOV = ?"),
            {dateValue(in.movementDate), invoiceDate, in.account, in.subAccount, in.causale, flag, noteOf(in), m.number});
    // The counter movement: the one pointing to the invoice on the clearing account, found by its
    // pointer and its kind, never by the number above the invoice's (by the pointer's index: "+").
    auto q = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CAUSALE, AMO_DDFATT FROM ANMOVIME WHERE AMO_PUNT = ? AND +AMO_TIPMOV = ?"),
                      {m.number, Movements::kInvoiceClearing});
    // Each counter movement is kept with the date it is to receive, since that date may come from
    // its own row, and the updates run after the query has been read.
    std::vector<std::pair<QString, QVariant>> counters;
    while (q.next())
        if (q.text(1).left(7) == QLatin1String("CONTRO "))
            counters.emplace_back(q.text(0), noDateTyped(in.invoiceDate) ? q.value(2) : dateValue(in.invoiceDate));
    for (const auto &[number, date] : counters)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DDFATT = ?, AMO_CAUSALE = ?, AMO_NOTE = ? "
                               "WHERE AMO_CODMOV = ?"),
                {dateValue(in.movementDate), date, QStringLiteral("CONTRO ") + in.causale, noteOf(in), number});
}

// Writes an Allocated or InvoiceLine movement. Both take dates, causale, note and bank from the
// window, but only the Allocated kind can change account or supplier.
void saveLine(Database &db, const Selected &m, const Input &in)
{
    const bool allocated = m.state == State::Allocated;
    // A derived invoice line stays on its transit account; an allocated movement keeps its own
    // account when the list did not show it.
    const bool shown = allocated && !in.account.isEmpty() && !in.subAccount.isEmpty();
    // Account and sub-account are taken as a pair: if either is empty in the window, both stay as
    // stored, so a chosen account is never joined to an old sub-account.
    const QString account = shown ? in.account : m.text("AMO_CONTO");
    const QString subAccount = shown ? in.subAccount : m.text("AMO_SOTTO");
    const QString flag = allocationFlag(db, m.text("AMO_CODGES"), account);
    if (hasAllocation(db, m.number))
        moveAllocation(db, m.number, flag, account, subAccount);
    // The comparison is with the stored pair, the same one moveAccount makes, so AMO_RIP below is
    // rewritten exactly when the amount was posted to a new account.
    const bool moved = account != m.text("AMO_CONTO") || subAccount != m.text("AMO_SOTTO");
    moveAccount(db, m, account, subAccount);
    // A supplier can be replaced only where the movement already had one. If nothing was chosen
    // the text is empty, and the update then writes back the stored value, so that a Null stays
    // Null instead of turning into "".
    const QString supplier = allocated && !m.text("AMO_CODFOR").isEmpty() ? in.supplier : m.text("AMO_CODFOR");
    db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DTVAL = ?, AMO_CAUSALE = ?, AMO_NOTE = ?, "
                           "AMO_DDFATT = ?, AMO_CODFOR = ?, AMO_TIPMOV = ?, AMO_CONTO = ?, AMO_SOTTO = ? "
                           "WHERE AMO_CODMOV = ?"),
            {dateValue(in.movementDate), dateValue(in.valueDate), in.causale, noteOf(in), dateValue(in.invoiceDate),
             supplier.isEmpty() ? m.row.value(QStringLiteral("AMO_CODFOR")) : QVariant(supplier), bankOf(m, in),
             account, subAccount, m.number});
    if (moved)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_RIP = ? WHERE AMO_CODMOV = ?"), {flag, m.number});
    // A payment movement gives its invoice date to the withholding of the same invoice.
    if (m.text("AMO_CAUSALE").left(4) == QLatin1String("PAG "))
        for (const QString &number : siblings(db, m, QStringLiteral("RIT ")))
            db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DDFATT = ? WHERE AMO_CODMOV = ?"),
                    {dateValue(in.invoiceDate), number});
}

// Moves an owner's payment to other dates or to another bank, together with all the lines that
// point to it. Accounts and amounts are not written, so nothing needs posting again.
void saveOwnerPayment(Database &db, const Selected &m, const Input &in)
{
    const QVariant valueDate = dateValue(in.valueDate);
    // The payment date is the value date, or the movement date when there is none. With movement
    // date 10/05 and no value date, APA_DTPAGA becomes 10/05 while AMO_DTVAL is set to Null.
    const QVariant paid = valueDate.isNull() ? dateValue(in.movementDate) : valueDate;
    const QString bank = bankOf(m, in);
    auto q = db.query(QStringLiteral("SELECT AMO_CODMOV FROM ANMOVIME WHERE AMO_PUNT = ?"), {m.number});
    QStringList lines;
    while (q.next())
        lines << q.text(0);
    const QString move = QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DTVAL = ?, AMO_TIPMOV = ? WHERE AMO_CODMOV = ?");
    for (const QString &line : lines) {
        db.exec(move, {dateValue(in.movementDate), valueDate, bank, line});
        db.exec(QStringLiteral("UPDATE ANPAGAM SET APA_DTPAGA = ? WHERE APA_CODMOV = ?"), {paid, line});
    }
    db.exec(move, {dateValue(in.movementDate), valueDate, bank, m.number});
}

// Writes the split movement and its ordinary lines with the same dates, causale and note. The bank
// goes to the movement itself only; the lines keep theirs.
void saveSplit(Database &db, const Selected &m, const Input &in)
{
    auto q = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CAUSALE FROM ANMOVIME WHERE AMO_PUNT = ? AND AMO_CAUSALE IS NOT NULL"),
                      {m.number});
    QStringList lines;
    // Lines with a derived prefix are left out, because the plain causale would wipe the prefix
    // that identifies them; completion renames them afterwards with the prefix in front.
    while (q.next())
        if (derivedPrefix(q.text(1)).isEmpty())
            lines << q.text(0);
    for (const QString &line : lines)
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DTVAL = ?, AMO_CAUSALE = ?, AMO_NOTE = ? "
                               "WHERE AMO_CODMOV = ?"),
                {dateValue(in.movementDate), dateValue(in.valueDate), in.causale, noteOf(in), line});
    db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_DTMOV = ?, AMO_DTVAL = ?, AMO_CAUSALE = ?, AMO_NOTE = ?, "
                           "AMO_TIPMOV = ? WHERE AMO_CODMOV = ?"),
            {dateValue(in.movementDate), dateValue(in.valueDate), in.causale, noteOf(in), bankOf(m, in), m.number});
}

}  // namespace

QString Selected::text(const char *column) const { return row.value(QLatin1String(column)).toString(); }

// A column that is not in the row counts as Null as well, since the map returns an invalid variant
// for it.
bool Selected::isNull(const char *column) const { return row.value(QLatin1String(column)).isNull(); }

QDate Selected::date(const char *column) const { return row.value(QLatin1String(column)).toDate(); }

// Null reads as 0.0, so a caller that must tell it from a real zero has to ask isNull.
double Selected::amount(const char *column) const { return row.value(QLatin1String(column)).toDouble(); }

// The tests overlap and the first that holds wins, so their order is part of the rule. For a
// supplier of kind "SI" on '001', an empty AMO_PUNT gives Invoice, while a filled one gives
// InvoiceLine because that test comes earlier.
State classify(const QVariantMap &row, bool allocated, const QString &supplierKind)
{
    const auto field = [&](const char *name) { return row.value(QLatin1String(name)); };
    // "Is not X" holds only on a value that is not Null.
    const auto isNot = [&](const char *name, const char *value) {
        // As in SQL, a Null field satisfies neither helper: with AMO_TIPMOV Null, both the "is"
        // and the "is not" test on '001' fail and the row goes on to later cases.
        const QVariant v = field(name);
        return !v.isNull() && v.toString() != QLatin1String(value);
    };
    const auto is = [&](const char *name, const char *value) {
        const QVariant v = field(name);
        return !v.isNull() && v.toString() == QLatin1String(value);
    };
    const QVariant codfor = field("AMO_CODFOR");
    // An empty code and "00000" both mean no supplier, but Null is kept apart: a movement with a
    // pointer becomes Allocated below only if its supplier code is not Null, otherwise it can end
    // as Plain.
    const bool noSupplierCode = !codfor.isNull() && (codfor.toString().isEmpty() || codfor.toString() == QLatin1String("00000"));
    const bool noSupplier = codfor.isNull() || noSupplierCode;
    const bool invoicing = supplierKind == QLatin1String("SI");

    // Suppliers of kind "SI" are excluded here, so an invoice that has allocation rows still
    // reaches the invoice cases.
    if (!invoicing && allocated && isNot("AMO_TIPMOV", "001"))
        return State::Allocated;
    if (is("AMO_CONTO", "xy"))
        return State::Payment;
    if (is("AMO_CONTO", "%"))
        return State::Split;
    if (noSupplierCode && isNot("AMO_PUNT", "") && isNot("AMO_TIPMOV", "001"))
        return State::Allocated;
    if (noSupplier && isNot("AMO_TIPMOV", "001"))
        return State::Plain;
    if (noSupplier && is("AMO_TIPMOV", "001"))
        return State::Clearing;
    if (invoicing && isNot("AMO_PUNT", ""))
        return State::InvoiceLine;
    if (invoicing && is("AMO_TIPMOV", "001"))
        return State::Invoice;
    // What remains is mainly a supplier without separate invoice movements, but also any row that
    // Null fields kept out of the cases above.
    return State::Supplier;
}

Selection select(Database &db, const QString &typed)
{
    Selection s;
    const QString digits = typed.trimmed();
    if (digits.isEmpty()) {
        s.refusal = stop(QStringLiteral("Inserire numero di movimento !"));
        return s;
    }
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,7}$"));
    const QString stored = Movements::storedNumber(digits);
    // Text that is not 1 to 7 digits never reaches the query and gets the same refusal as an
    // unknown number, so "12A" and "12345678" are both reported as not existing.
    const QVariantMap row = number.match(digits).hasMatch() ? readRow(db, stored) : QVariantMap();
    if (row.isEmpty()) {
        s.refusal = stop(QStringLiteral("Numero di movimento inesistente !"));
        return s;
    }
    // A line on 'ZZ' is not opened; the message names the movement in its AMO_PUNT, which has to
    // be called up in its place.
    if (row.value(QStringLiteral("AMO_CONTO")).toString() == QLatin1String("ZZ")) {
        s.refusal = stop(QStringLiteral("Modificare il movimento ") + row.value(QStringLiteral("AMO_PUNT")).toString().trimmed() +
                         QStringLiteral(" !"));
        return s;
    }
    Selected &m = s.movement;
    // The row must be in place before the lookups below, since text() reads from it, and classify
    // needs the allocation and the supplier kind found here.
    m.number = stored;
    m.row = row;
    m.allocated = hasAllocation(db, stored);
    // IFNULL keeps the name readable when one half is missing, as joining with a Null would make
    // the whole text Null.
    auto q = db.query(QStringLiteral("SELECT AFO_TIPFAT, IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '') "
                                     "FROM ANFORN WHERE AFO_CODFOR = ?"),
                      {m.text("AMO_CODFOR")});
    // With no matching supplier the kind stays empty, which classify treats as not invoicing.
    if (q.next()) {
        m.supplierKind = q.text(0);
        m.supplierName = q.text(1);
    }
    m.state = classify(row, m.allocated, m.supplierKind);
    if (!m.text("AMO_CODCON").isEmpty())
        m.condominium = db.scalar(QStringLiteral("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODCON = ?"),
                                  {m.text("AMO_CODCON")}).toString();
    else if (!m.text("AMO_CODSUP").isEmpty())
        m.supercondominium = db.scalar(QStringLiteral("SELECT ASU_DESCRB FROM ANSUPER WHERE ASU_CODSUP = ?"),
                                       {m.text("AMO_CODSUP")}).toString();
    m.yearName = db.scalar(QStringLiteral("SELECT AGE_DESCR FROM ANGEST WHERE AGE_CODGES = ?"), {m.text("AMO_CODGES")})
                     .toString();
    // A closed year and an account already verified are warnings only: the movement is still
    // returned and can be edited.
    if (auto closed = closedYear(db, m))
        s.warnings.push_back(*closed);
    if (m.date("AMO_DTMOV").isValid())
        if (auto checked = verified(db, m.text("AMO_TIPMOV"), DataTesto(m.date("AMO_DTMOV"))))
            s.warnings.push_back(*checked);
    return s;
}

QString bankName(Database &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT ATI_DESCR FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {code}).toString();
}

std::optional<Refusal> closedYear(Database &db, const Selected &movement)
{
    if (db.scalar(QStringLiteral("SELECT AGE_CHIUSA FROM ANGEST WHERE AGE_CODGES = ?"), {movement.text("AMO_CODGES")})
            .toInt() != 0)
        return Refusal{QStringLiteral("GESTIONE CHIUSA!"), Icon::Information};
    return std::nullopt;
}

// Reads the database but writes nothing. Since the first failure ends it, the order of the tests
// decides which message the user sees and which box is named.
std::optional<Refusal> check(Database &db, const Selected &m, const Input &in)
{
    switch (m.state) {
    case State::None:
        return Refusal{QStringLiteral("Selezionare un movimento !"), Icon::Information};
    default:
        break;
    }
    // The clearing movement changes its causale and note only.
    if (m.state != State::Clearing)
        if (auto bad = badDate(m, in))
            return bad;
    switch (m.state) {
    case State::None:
        break;
    case State::Plain:
    case State::Supplier: {
        // Only a Plain movement needs a bank chosen in the window; for a Supplier movement
        // savePlain falls back on the stored one.
        if (m.state == State::Plain && in.bank.isEmpty())
            return stop(QStringLiteral("Selezionare banca / cassa!"));
        if (m.state == State::Supplier && noDateTyped(in.invoiceDate))
            return stop(QStringLiteral("Inserire Data fattura!"), MovementEntry::InvoiceDateField);
        if (noDateTyped(in.movementDate))
            return stop(QStringLiteral("Inserire Data movimento!"), MovementEntry::MovementDateField);
        if (in.causale.isEmpty())
            return stop(QStringLiteral("Selezionare la Causale!"), MovementEntry::CausaleField);
        if (in.bank == Movements::kWithholdings && in.causale.left(4) != QLatin1String("RIT "))
            return stop(MovementEntry::kNotWithholding);
        if (!in.bank.isEmpty() && isBank(db, in.bank) && noDateTyped(in.valueDate))
            return stop(QStringLiteral("Inserire Data valuta"), MovementEntry::ValueDateField);
        // Only accounts the window showed are written and posted to.
        if (in.account.isEmpty() || in.subAccount.isEmpty())
            return stop(QStringLiteral("Selezionare il Codice conto!"));
        if (auto refused = MovementEntry::checkAmounts(in.amount, m.state == State::Supplier ? in.invoiceTotal : QString(),
                                                        in.euro))
            return refused;
        // A box that holds text must convert to an amount, while a blank one passes. This is what
        // lets savePlain read a missing amount as zero without hiding a typing error.
        for (const auto &[box, field] : {std::pair{&in.amount, MovementEntry::AmountField},
                                         std::pair{&in.invoiceTotal, MovementEntry::InvoiceTotalField}})
            if (!box->trimmed().isEmpty() && !MovementEntry::storedAmount(*box, in.euro))
                return stop(QStringLiteral("Errore nella digitazione del campo numerico!"), field);
        return std::nullopt;
    }
    case State::Invoice:
        if (noDateTyped(in.movementDate))
            return stop(QStringLiteral("Inserire Data movimento!"), MovementEntry::MovementDateField);
        if (in.causale.isEmpty())
            return stop(QStringLiteral("Selezionare la Causale!"), MovementEntry::CausaleField);
        if (auto refused = bankChecks(db, bankOf(m, in), in))
            return refused;
        if (in.account.isEmpty() || in.subAccount.isEmpty())
            return stop(QStringLiteral("Selezionare il Codice conto!"));
        return std::nullopt;
    case State::Clearing:
        return bankChecks(db, bankOf(m, in), in);
    case State::Allocated:
    case State::InvoiceLine:
        if (noDateTyped(in.movementDate))
            return stop(QStringLiteral("Inserire Data movimento!"), MovementEntry::MovementDateField);
        if (in.causale.isEmpty())
            return stop(QStringLiteral("Selezionare la Causale!"), MovementEntry::CausaleField);
        if (auto refused = bankChecks(db, bankOf(m, in), in))
            return refused;
        // The invoice date is needed here because saveLine hands it on to the withholding of the
        // same invoice.
        if (m.text("AMO_CAUSALE").left(4) == QLatin1String("PAG ") && noDateTyped(in.invoiceDate))
            return stop(QStringLiteral("Inserire Data fattura!"), MovementEntry::InvoiceDateField);
        return std::nullopt;
    case State::Payment:
    case State::Split:
        if (noDateTyped(in.movementDate))
            return stop(QStringLiteral("Inserire Data movimento!"), MovementEntry::MovementDateField);
        // An owner's payment may have an empty causale, as saveOwnerPayment does not write one.
        if (m.state == State::Split && in.causale.isEmpty())
            return stop(QStringLiteral("Selezionare la Causale!"), MovementEntry::CausaleField);
        return bankChecks(db, bankOf(m, in), in);
    }
    return std::nullopt;
}

bool asksAllocation(Database &db, const Selected &m, const Input &in)
{
    switch (m.state) {
    case State::Plain:
    case State::Supplier:
    case State::Invoice:
        break;
    case State::Allocated:
    case State::InvoiceLine: {
        // The account is chosen exactly as in saveLine. The two must stay alike, otherwise the
        // question would be about one account and the rows would be moved or deleted for another.
        const bool shown = m.state == State::Allocated && !in.account.isEmpty() && !in.subAccount.isEmpty();
        return hasAllocation(db, m.number) &&
               allocationFlag(db, m.text("AMO_CODGES"), shown ? in.account : m.text("AMO_CONTO")) != QLatin1String("S");
    }
    default:
        return false;
    }
    return hasAllocation(db, m.number) && allocationFlag(db, m.text("AMO_CODGES"), in.account) != QLatin1String("S");
}

std::optional<Refusal> verified(Database &db, const QString &bank, const QString &movementDate)
{
    const QDate checked = db.scalar(QStringLiteral("SELECT ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {bank}).toDate();
    const QDate date = typedDate(movementDate);
    // The comparison is strict: with an account verified to 31/03, a movement of 30/03 gives the
    // warning and one of 31/03 does not. A missing date on either side gives none.
    if (checked.isValid() && date.isValid() && date < checked)
        return Refusal{QStringLiteral("Conto verificato al ") + DataTesto(checked), Icon::Information};
    return std::nullopt;
}

Saved save(Database &db, const Selected &m, const Input &in, bool dropAllocation)
{
    Saved saved;
    // The transaction opens before the comparison, so the check for changes and the writes belong
    // together. Both early returns leave without a commit, at a point where nothing has been
    // written.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Allocation rows are not part of the compared row, so the question is evaluated again: if it
    // has become necessary since the window asked, the save is refused rather than deleting rows
    // without an answer.
    if (changedMeanwhile(db, m) || (!dropAllocation && asksAllocation(db, m, in))) {
        saved.refusal = stop(QStringLiteral("Il movimento è stato modificato da un'altra postazione: "
                                            "viene selezionato di nuovo."));
        return saved;
    }
    switch (m.state) {
    case State::None:
        saved.refusal = check(db, m, in);
        return saved;
    case State::Plain:
    case State::Supplier:
        savePlain(db, m, in);
        break;
    case State::Invoice:
        saveInvoice(db, m, in);
        break;
    case State::Clearing:
        // The clearing movement has no posting or date to change here; its dates follow when the
        // invoice itself is saved.
        db.exec(QStringLiteral("UPDATE ANMOVIME SET AMO_CAUSALE = ?, AMO_NOTE = ? WHERE AMO_CODMOV = ?"),
                {in.causale, noteOf(in), m.number});
        break;
    case State::Allocated:
    case State::InvoiceLine:
        saveLine(db, m, in);
        break;
    case State::Payment:
        saveOwnerPayment(db, m, in);
        break;
    case State::Split:
        saveSplit(db, m, in);
        break;
    }
    // Runs after the state's own writes and before the commit, so linked movements are renamed and
    // dated in the same transaction or not at all.
    completion(db, m, in.causale, in.movementDate);
    tx.commit();
    saved.message = QStringLiteral("Modificato movimento ") + m.number.trimmed();
    return saved;
}

}  // namespace Modification
