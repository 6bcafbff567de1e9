/*
 * Finds a movement by its typed number, shows it, and cancels it by taking its postings back and
 * deleting its rows. select gives a Selected with the row and its kind; view builds the window's
 * lists from that, and deleteRefusal decides by kind whether it may go. cancel is handed just the
 * number and works out row and kind again inside its transaction, so a stale selection cannot
 * decide amounts. Movements are linked by AMO_PUNT: a line holds there the AMO_CODMOV of its
 * parent, and cancelling the parent takes its lines along.
 */
#include "cancellation.h"

#include "entrylists.h"
#include "movements.h"
#include "posting.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "years/years.h"

#include <QRegularExpression>

namespace Cancellation {

using platform::Database;

namespace {

const QString kPayments = QStringLiteral("ZZ");       // the lines of an owner's payment
const QString kPaymentHeader = QStringLiteral("xy");  // its header, which never enters the totals
// On a movement with a supplier and no parent, this account makes it a Parent even when the
// supplier is not an invoicing one.
const QString kSplit = QStringLiteral("%");

// A field of the row; nothing when it is missing (null), which no comparison satisfies.
std::optional<QString> textOf(const QVariantMap &row, const char *field)
{
    const QVariant v = row.value(QLatin1String(field));
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// For uses where a missing field and an empty one mean the same. kindOf tells them apart and so
// reads through textOf.
QString plainText(const QVariantMap &row, const char *field) { return textOf(row, field).value_or(QString()); }

// Five zeros stand for no supplier just as an empty code does.
bool noSupplier(const QString &code) { return code.isEmpty() || code == QLatin1String("00000"); }

std::optional<QVariantMap> movementRow(Database &db, const QString &number)
{
    auto q = db.query(QStringLiteral("SELECT * FROM ANMOVIME WHERE AMO_CODMOV = ?"), {number});
    if (!q.next())
        return std::nullopt;
    QVariantMap row;
    // The keys are put in upper case because QVariantMap is case sensitive and the readers ask for
    // names such as "AMO_CONTO".
    for (int i = 0; i < q.columnCount(); ++i)
        row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

// Names the movement in AMO_PUNT, the payment's header, since a payment line cannot be cancelled
// alone.
Refusal paymentLineRefusal(const QVariantMap &row)
{
    return Refusal{QStringLiteral("Cancellare il movimento ") + plainText(row, "AMO_PUNT").trimmed() +
                   QStringLiteral(" !")};
}

Refusal missingRefusal() { return Refusal{QStringLiteral("Numero di movimento inesistente !")}; }

struct Line {
    QString number, year, account, subAccount;
    double amount;
    Posting::Side side;
};

// Returns the lines in memory, each with its own year, account and side, so that cancel can write
// while it goes through them.
std::vector<Line> linesOf(Database &db, const QString &number)
{
    std::vector<Line> out;
    auto q = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_DAAV "
                                     "FROM ANMOVIME WHERE AMO_PUNT = ?"),
                      {number});
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.real(4), Posting::sideOf(q.text(5))});
    return out;
}

void deletePersonalExpenses(Database &db, const QString &number)
{
    db.exec(QStringLiteral("DELETE FROM ANSPERS WHERE ASS_CODMOV = ?"), {number});
}

}  // namespace

// The tests run in order and the first that fits wins. With supplier "00000" and a parent number
// the row is Derived; with a null supplier it is Plain even if it has a parent. `supplier` may be
// null, and is written when the supplier's row is found.
Kind kindOf(Database &db, const QVariantMap &row, QString *supplier)
{
    const std::optional<QString> account = textOf(row, "AMO_CONTO");
    const std::optional<QString> codfor = textOf(row, "AMO_CODFOR");
    const std::optional<QString> parent = textOf(row, "AMO_PUNT");
    // A null AMO_PUNT makes both flags false. An invoicing supplier's row with a null parent is
    // therefore neither Derived nor, unless its account is "%", a Parent: it ends as Supplier.
    const bool hasParent = parent && !parent->isEmpty();
    const bool noParent = parent && parent->isEmpty();
    // An empty optional equals no text, so a row with a null account passes both this test and the
    // next.
    if (account == kPayments)
        return Kind::None;
    if (account == kPaymentHeader)
        return Kind::Payment;
    if (codfor && noSupplier(*codfor) && hasParent)
        return Kind::Derived;
    if (!codfor || noSupplier(*codfor))
        return Kind::Plain;

    // A supplier code without a row in ANFORN counts as not invoicing.
    bool invoicing = false;
    auto q = db.query(QStringLiteral("SELECT AFO_TIPFAT, IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '') "
                                     "FROM ANFORN WHERE AFO_CODFOR = ?"),
                      {*codfor});
    if (q.next()) {
        invoicing = q.text(0) == QLatin1String("SI");
        if (supplier)
            *supplier = q.text(1);
    }
    if (invoicing && hasParent)
        return Kind::Derived;
    if ((invoicing && noParent) || (account == kSplit && !hasParent))
        return Kind::Parent;
    return Kind::Supplier;
}

// `selected` is assigned at the very end, so a refusal leaves the caller's earlier selection as it
// was.
std::optional<Refusal> select(Database &db, const QString &typed, Selected &selected)
{
    const QString digits = typed.trimmed();
    if (digits.isEmpty())
        return Refusal{QStringLiteral("Inserire numero di movimento !")};
    // Movement numbers are digits only: any other text can name none.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,7}$"));
    if (!number.match(digits).hasMatch())
        return missingRefusal();
    // out.number keeps this stored form. cancel looks up its number as given, without converting
    // it, so it must receive this one and not the typed text.
    const QString stored = Movements::storedNumber(digits);
    const std::optional<QVariantMap> row = movementRow(db, stored);
    if (!row)
        return missingRefusal();
    // Refused here to name the header to cancel; deleteRefusal would just ask for a movement to be
    // selected, because kindOf gives None for such a row.
    if (textOf(*row, "AMO_CONTO") == kPayments)
        return paymentLineRefusal(*row);

    Selected out;
    out.number = stored;
    out.row = *row;
    // A closed year is reported in the selection and refuses nothing here. A year that is not
    // found counts as open.
    const std::optional<EntryLists::Year> year = EntryLists::year(db, plainText(*row, "AMO_CODGES"));
    out.closedYear = year && year->closed;
    out.kind = kindOf(db, *row, &out.supplier);
    selected = out;
    return std::nullopt;
}

namespace {

// A payment offers all movement types by description. Otherwise the list has three runs, each
// sorted on its own: types with ATI_BCA 'A', those tied to the condominium or supercondominium,
// then those with 'C'.
Choices banksOf(Database &db, const Selected &selected)
{
    Choices out;
    const auto add = [&](const QString &sql, const platform::Params &params) {
        auto q = db.query(sql, params);
        while (q.next())
            out.push_back({q.text(0), q.text(1)});
    };
    if (selected.kind == Kind::Payment) {
        add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV ORDER BY ATI_DESCR"), {});
        return out;
    }
    add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'A' ORDER BY ATI_DESCR"), {});
    // A filled supercondominium code decides the owner; the condominium code is used when it is
    // empty. view follows the same rule.
    const QString codsup = plainText(selected.row, "AMO_CODSUP");
    if (codsup.isEmpty())
        add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPCON JOIN ANTIPMOV ON ATC_TIPMOV = ATI_TIPMOV "
                           "WHERE ATC_CODCON = ? ORDER BY ATI_DESCR"),
            {plainText(selected.row, "AMO_CODCON")});
    else
        add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPSUP ON ATI_TIPMOV = ATS_TIPMOV "
                           "WHERE ATS_CODSUP = ? ORDER BY ATI_DESCR"),
            {codsup});
    add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'C' ORDER BY ATI_DESCR"), {});
    return out;
}

}  // namespace

// Built from the selected row, with no writes. A payment header gets no owner and no year, and its
// sub-account list is one fixed entry.
View view(Database &db, const Selected &selected)
{
    View v;
    const QVariantMap &row = selected.row;
    const QString codges = plainText(row, "AMO_CODGES");
    const QString account = plainText(row, "AMO_CONTO");
    const QString subAccount = plainText(row, "AMO_SOTTO");
    const bool payment = selected.kind == Kind::Payment;

    if (!payment) {
        const QString codsup = plainText(row, "AMO_CODSUP");
        if (codsup.isEmpty())
            v.condominium = Condominiums::description(db, plainText(row, "AMO_CODCON"));
        else
            v.supercondominium = Supercondominiums::description(db, codsup);
        v.year = Years::description(db, codges);
    }

    v.banks = banksOf(db, selected);
    const QString bank = plainText(row, "AMO_TIPMOV");
    // The loop does not stop at a match, so a type present in two runs of the list is selected at
    // its last place. Without a match v.bank keeps its initial value.
    for (size_t i = 0; i < v.banks.size(); ++i)
        if (v.banks[i].code == bank)
            v.bank = static_cast<int>(i);

    const std::vector<EntryLists::ChartRow> chart = EntryLists::chart(db, codges);
    if (payment) {
        v.subAccounts << QStringLiteral("ZZ Versamenti proprietari");
        v.subAccount = 0;
    } else {
        for (const EntryLists::ChartRow &r : chart) {
            // Leaves out the payments account, "ZY" and rows without a sub-account, which are
            // headings and not accounts to post on.
            if (r.account == kPayments || r.account == QLatin1String("ZY") || r.account.isEmpty() ||
                r.subAccount.isEmpty())
                continue;
            // Taken before the row is appended: with three entries already listed, this row will
            // be number 3, counting from 0.
            if (r.account == account && r.subAccount == subAccount)
                v.subAccount = static_cast<int>(v.subAccounts.size());
            v.subAccounts << r.account + QLatin1Char(' ') + r.subAccount + QLatin1Char(' ') + r.descr;
        }
    }
    // The heading of an account is its chart row with an empty sub-account. When the chart has
    // none, accountLine is left unset.
    for (const EntryLists::ChartRow &r : chart)
        if (r.account == account && r.subAccount.isEmpty()) {
            v.accountLine = account + QLatin1Char(' ') + r.descr;
            break;
        }
    return v;
}

// Decides on the kind alone and does not look at closedYear. A derived movement is refused with
// its parent's number, because it goes when the parent is cancelled.
std::optional<Refusal> deleteRefusal(const Selected &selected)
{
    if (selected.kind == Kind::None)
        return Refusal{QStringLiteral("Selezionare un movimento !"), platform::Icon::Information};
    if (selected.kind == Kind::Derived)
        return Refusal{QStringLiteral("Cancellare movimento ") + plainText(selected.row, "AMO_PUNT").trimmed(),
                       platform::Icon::Information};
    return std::nullopt;
}

// Gives back either a refusal or the closing message. Each refusal returns before the first write,
// and the postings are taken back while the rows that hold their amounts still exist.
Outcome cancel(Database &db, const QString &number)
{
    // The movement is read again inside the write: what another workstation changed or removed since
    // the selection is never taken back twice or by a stale amount.
    // An empty number would take every movement without parent for a derived line.
    if (number.trimmed().isEmpty())
        return {missingRefusal(), {}};
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    const std::optional<QVariantMap> row = movementRow(db, number);
    if (!row)
        return {missingRefusal(), {}};
    if (textOf(*row, "AMO_CONTO") == kPayments)
        return {paymentLineRefusal(*row), {}};
    Selected now;
    now.number = number;
    now.row = *row;
    now.kind = kindOf(db, *row);
    // Repeats the check on the fresh row, whose kind may have changed since it was selected.
    if (auto refusal = deleteRefusal(now))
        return {refusal, {}};

    // Must be read before the deletes below, which remove the rows that AMO_PUNT finds.
    const std::vector<Line> lines = linesOf(db, number);
    if (now.kind == Kind::Payment) {
        // The header is not posted; each line was posted as a credit on the payments account of its
        // own year.
        for (const Line &line : lines) {
            // A payment with lines of 100.00 and 50.00 takes back those two amounts, each on its
            // line's sub-account; the amount in the header is not used.
            Posting::takeBack(db, line.year, kPayments, line.subAccount, line.amount, Posting::Side::Credit);
            db.exec(QStringLiteral("DELETE FROM ANPAGAM WHERE APA_CODMOV = ?"), {line.number});
        }
    } else {
        // The movement's own amount goes back on its own account and side, apart from those of its
        // lines.
        Posting::takeBack(db, plainText(*row, "AMO_CODGES"), plainText(*row, "AMO_CONTO"),
                          plainText(*row, "AMO_SOTTO"), row->value(QStringLiteral("AMO_IMPORTO")).toDouble(),
                          Posting::sideOf(plainText(*row, "AMO_DAAV")));
        // Lines of any parent go with it: left behind, a line would point to nothing and could never
        // be cancelled, and its personal-expense rows would go on charging units.
        for (const Line &line : lines) {
            Posting::takeBack(db, line.year, line.account, line.subAccount, line.amount, line.side);
            deletePersonalExpenses(db, line.number);
        }
    }
    // The movement's own personal-expense rows go when AMO_RIP is "S"; those of its lines were
    // deleted above without asking for the flag.
    if (plainText(*row, "AMO_RIP") == QLatin1String("S"))
        deletePersonalExpenses(db, number);
    // Two deletes by different columns: the movement by its own number, its lines by the parent
    // number they hold.
    db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_CODMOV = ?"), {number});
    db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_PUNT = ?"), {number});
    tx.commit();

    QString message = QStringLiteral("Cancellato movimento ") + number.trimmed();
    // The message mentions derived lines for a Parent; with other kinds the lines found are
    // deleted all the same.
    if (now.kind == Kind::Parent)
        message += QStringLiteral(" e derivati.");
    return {std::nullopt, message};
}

}  // namespace Cancellation
