/*
 * Checks and stores devices handed to owners and adds their cost to the payment requests of a
 * unit. storeDevice is the entry point for writing: it runs checkDevice, works out the unit, then
 * in one transaction books the lines given by deviceCharges and writes the device row. The kind
 * letter decides which charges, mandatory fields and dates apply. Amounts are computed in whole
 * cents and turned into euro only when written to ANRICH. The check and the store both ask
 * deviceCharges for the lines, so the causes verified are the ones booked.
 */
#include "devicecharge.h"

#include "olmeto.h"

#include "platform/database.h"
#include "shell/money.h"
#include "shell/typednumbers.h"

namespace {

// Used at the point of writing, so that sums are made on whole cents: 3500 gives 35.0.
double euroOf(qint64 cents) { return static_cast<double>(cents) / 100.0; }

// The kinds charged once when handed out, with their cause and amount in cents.
std::optional<DeviceChargeLine> handOutCharge(QChar kind)
{
    // Bus cards ('B') are missing because deviceCharges handles them itself; they and kinds not
    // listed here give no line.
    switch (kind.unicode()) {
    case 'T': return DeviceChargeLine{Olmeto::kCausePlate, 300};
    case 'E': return DeviceChargeLine{Olmeto::kCauseRemote, 3500};
    case 'A': return DeviceChargeLine{Olmeto::kCauseBadge, 300};
    case 'H': return DeviceChargeLine{Olmeto::kCauseKey, 1700};
    default: return std::nullopt;
    }
}

Refusal deviceRefusal(const QString &message, DeviceField field)
{
    // The field travels as a number so that the window can find the box to correct.
    return Refusal{message, platform::Icon::Critical, static_cast<int>(field)};
}

bool codeTaken(platform::Database &db, const QString &code)
{
    // The query yields a value only if a row matches, so a valid result means that the code is in
    // use.
    return db.scalar(QStringLiteral("SELECT 1 FROM ANTPB WHERE ATP_COD = ?"), {code}).isValid();
}

// A new code, or a modified one changed to the code of another device, would make two rows of one
// code, which the later modification by code would both rewrite.
bool codeClash(platform::Database &db, const DeviceInput &in, bool insertion)
{
    // A modified device that keeps its code would find its own row, so that case is let through
    // before the lookup.
    if (!insertion && in.code == in.originalCode)
        return false;
    return codeTaken(db, in.code);
}

}  // namespace

std::vector<DeviceChargeLine> deviceCharges(QChar kind, bool insertion, qint64 topUpCents)
{
    // A bus card gets its top-up line both when new and when modified, and the fixed card charge
    // only when new. A new card with a top-up of 2000 cents gives two lines, 2000 and 1000.
    if (kind == QLatin1Char('B')) {
        std::vector<DeviceChargeLine> lines{{Olmeto::kCauseBusTopUp, topUpCents}};
        if (insertion)
            lines.push_back({Olmeto::kCauseBusCard, 1000});
        return lines;
    }
    // Other kinds are charged once, on insertion; modifying them gives an empty list.
    if (insertion) {
        if (auto line = handOutCharge(kind))
            return {*line};
    }
    return {};
}

DeviceCharge::DeviceCharge(platform::Database &db) : db_(db) {}

// Looks for the first cause that is missing or has no due date. It belongs before charge, which
// copies that date into the request without checking it again.
std::optional<Refusal> DeviceCharge::checkCauses(const std::vector<DeviceChargeLine> &lines) const
{
    for (const auto &line : lines) {
        const auto rows = db_.rows(QStringLiteral("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = ? LIMIT 1"),
                                   {line.cause});
        if (rows.empty())
            return Refusal{QStringLiteral("Causale %1 mancante!").arg(line.cause)};
        if (rows.front().value(0).isNull() || rows.front().value(0).toString().isEmpty())
            return Refusal{QStringLiteral("Causale %1 senza data di scadenza!").arg(line.cause)};
    }
    return std::nullopt;
}

// Adds one line to the request of the same year, unit, owner and cause, or creates that request.
// It opens no transaction of its own; storeDevice calls it inside one.
void DeviceCharge::charge(const QString &unit, const QString &owner, const DeviceChargeLine &line)
{
    const QVariant due = db_.scalar(QStringLiteral("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = ? LIMIT 1"),
                                    {line.cause});
    // Ordering by rowid makes the choice repeatable when several rows match: the oldest rowid
    // present is the one taken.
    const auto found = db_.rows(QStringLiteral("SELECT rowid, ARI_IMPORTO FROM ANRICH WHERE ARI_CODGES = ? "
                                               "AND ARI_CODINT = ? AND ARI_CODPER = ? AND ARI_CODCAU = ? "
                                               "ORDER BY rowid LIMIT 1"),
                                {Olmeto::kYear, unit, owner, line.cause});
    if (found.empty()) {
        db_.exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, "
                                "ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) VALUES ('', ?, ?, ?, ?, ?, ?, ?)"),
                 {Olmeto::kCondominium, Olmeto::kYear, unit, owner, line.cause, euroOf(line.cents), due});
        return;
    }
    // One request grows: with two matching rows, only the first takes the charge.
    const qint64 total = money::cents(found.front().value(1).toDouble()) + line.cents;
    // The stored euro amount was turned back into cents before adding: 10.00 plus a line of 2000
    // cents gives 3000, written as 30.0. The due date is replaced with the cause's current one, so
    // it covers the whole request.
    db_.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ?, ARI_DTSCAD = ? WHERE rowid = ?"),
             {euroOf(total), due, found.front().value(0)});
}

QString DeviceCharge::topUpUnit(const QString &owner) const { return onlyUnit(owner, {Olmeto::kCauseBusTopUp}); }

// Finds the unit from requests already made, using the causes that the kind is charged under. It
// is empty when the kind has no charge or the unit is not unique.
QString DeviceCharge::chargedUnit(const QString &owner, QChar kind) const
{
    if (kind == QLatin1Char('B'))
        return onlyUnit(owner, {Olmeto::kCauseBusTopUp, Olmeto::kCauseBusCard});
    if (const std::optional<DeviceChargeLine> line = handOutCharge(kind))
        return onlyUnit(owner, {line->cause});
    return {};
}

// Gathers the distinct units over the given causes and answers only if there is exactly one. The
// same unit under two causes counts once; two different units give an empty string, because
// choosing between them would be a guess.
QString DeviceCharge::onlyUnit(const QString &owner, const QStringList &causes) const
{
    QStringList units;
    for (const QString &cause : causes)
        for (const auto &row : db_.rows(QStringLiteral("SELECT DISTINCT ARI_CODINT FROM ANRICH WHERE ARI_CODGES = ? "
                                                       "AND ARI_CODPER = ? AND ARI_CODCAU = ? AND ARI_CODINT <> ''"),
                                        {Olmeto::kYear, owner, cause}))
            if (!units.contains(row.value(0).toString()))
                units << row.value(0).toString();
    return units.size() == 1 ? units.front() : QString();
}

// Returns cents. A blank box is 0, which is a valid top-up, while an unreadable text gives
// nothing: "12,50" becomes 1250.
std::optional<qint64> parseTopUp(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    auto value = parseDecimal(text, false);
    if (!value) // pasted with a dot as the decimal separator, as the key filter would have turned it
        value = parseDecimal(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')), false);
    if (!value)
        return std::nullopt;
    return money::cents(*value);
}

// Returns the first refusal in a fixed order, or nothing if the device can be stored. It writes
// nothing.
std::optional<Refusal> checkDevice(platform::Database &db, const DeviceInput &in, bool insertion)
{
    const QChar kind = in.kind;
    if (in.code.trimmed().isEmpty())
        return deviceRefusal(QStringLiteral("Inserire la targa / numero!"), DeviceField::Code);
    if (codeClash(db, in, insertion))
        return deviceRefusal(QStringLiteral("Targa / numero esistente!"), DeviceField::Code);
    if (in.owner.isEmpty())
        return deviceRefusal(QStringLiteral("Inserire il proprietario!"), DeviceField::Owner);
    // Only a new device must name a unit here; a modified one may lack it, apart from the top-up
    // case further down.
    if (insertion && in.unit.isEmpty())
        return deviceRefusal(QStringLiteral("Inserire unità immobiliare!"), DeviceField::Unit);
    // Supplier and both dates are mandatory for kind 'P' alone.
    if (kind == QLatin1Char('P')) {
        if (in.supplier.isEmpty())
            return deviceRefusal(QStringLiteral("Inserire il fornitore!"), DeviceField::Supplier);
        if (!in.start.isValid())
            return deviceRefusal(QStringLiteral("Inserire data iniziale!"), DeviceField::Start);
        if (!in.end.isValid())
            return deviceRefusal(QStringLiteral("Inserire data finale!"), DeviceField::End);
    }
    const auto topUp = parseTopUp(in.topUp);
    // An unreadable top-up matters only for a bus card. This return also guarantees that the value
    // dereferenced in the next condition exists.
    if (kind == QLatin1Char('B') && !topUp)
        return deviceRefusal(QStringLiteral("Valore non valido!"), DeviceField::TopUp);
    // A top-up in modification needs a unit the payment window can offer it under.
    if (!insertion && kind == QLatin1Char('B') && in.unit.isEmpty() && *topUp > 0
        && DeviceCharge(db).topUpUnit(in.owner).isEmpty())
        return deviceRefusal(QStringLiteral("Inserire unità immobiliare!"), DeviceField::Unit);
    // Last, the causes of the lines that would be booked are checked, so that the store does not
    // meet a missing due date halfway.
    return DeviceCharge(db).checkCauses(deviceCharges(kind, insertion, topUp.value_or(0)));
}

std::optional<Refusal> storeDevice(platform::Database &db, const DeviceInput &in, bool insertion)
{
    if (auto refusal = checkDevice(db, in, insertion))
        return refusal;
    const qint64 topUp = parseTopUp(in.topUp).value_or(0);
    const bool bus = in.kind == QLatin1Char('B');
    QString unit = in.unit;
    // The same fallback that checkDevice tested: a modified bus card without a unit takes the
    // single unit of the owner's earlier top-ups, if there is one.
    if (!insertion && bus && unit.isEmpty())
        unit = DeviceCharge(db).topUpUnit(in.owner);

    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    // The first check ran before the transaction opened, and another user could have stored the
    // same code since then. Repeating it here closes that gap.
    if (codeClash(db, in, insertion))
        return deviceRefusal(QStringLiteral("Targa / numero esistente!"), DeviceField::Code);
    DeviceCharge charge(db);
    // With a top-up of 0 and no unit to put it under there is nothing to request.
    if (!unit.isEmpty())
        for (const auto &line : deviceCharges(in.kind, insertion, topUp))
            charge.charge(unit, in.owner, line);

    // Plates and bus cards have no period: a new one has none, a modified one keeps its own.
    const bool dated = !(in.kind == QLatin1Char('T') || bus);
    // An invalid date is stored as NULL, since kinds other than 'P' may come without a period.
    const QVariant start = in.start.isValid() ? QVariant(in.start) : QVariant();
    const QVariant end = in.end.isValid() ? QVariant(in.end) : QVariant();
    // Plates and bus cards are written with an empty supplier, whatever the input holds.
    const QString supplier = dated ? in.supplier : QString();
    if (insertion) {
        db.exec(QStringLiteral("INSERT INTO ANTPB (ATP_COD, ATP_FLAG, ATP_CODPER, ATP_CODFOR, ATP_DTIN, ATP_DTFI) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {in.code, QString(in.kind), in.owner, supplier, dated ? start : QVariant(), dated ? end : QVariant()});
    } else if (dated) {
        // The row is found by its original code, because the code itself may be among the changes.
        db.exec(QStringLiteral("UPDATE ANTPB SET ATP_COD = ?, ATP_FLAG = ?, ATP_CODPER = ?, ATP_CODFOR = ?, "
                               "ATP_DTIN = ?, ATP_DTFI = ? WHERE ATP_COD = ?"),
                {in.code, QString(in.kind), in.owner, supplier, start, end, in.originalCode});
    } else {
        db.exec(QStringLiteral("UPDATE ANTPB SET ATP_COD = ?, ATP_FLAG = ?, ATP_CODPER = ?, ATP_CODFOR = ? "
                               "WHERE ATP_COD = ?"),
                {in.code, QString(in.kind), in.owner, supplier, in.originalCode});
    }
    // Requests and device row become permanent together, so a failure before this point leaves no
    // charge without its device.
    transaction.commit();
    return std::nullopt;
}
