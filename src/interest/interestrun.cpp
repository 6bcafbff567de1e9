/*
 * Turns the texts gathered by a late-interest window into charges. run lets check parse them into
 * a Checked, loads units and causes, and passes all to compute, which fills TMPSTINMORA and
 * returns the units that reach the minimum. Then the editions part: chargeRequests adjusts one
 * ANRICH request per unit, while postCharges writes ANSPERS lines and one movement. Both replace
 * what an earlier run of the year charged, and find it by a trace kept in the database: AGE_CODMOV
 * in ANGEST for the movement, ANINMORA for the amounts per unit. A refusal is returned as a value,
 * and the first one ends the run.
 */
#include "interestrun.h"

#include "computation.h"

#include "charts/chartflag.h"
#include "forms/fieldwidgets.h"
#include "movements/movements.h"
#include "movements/posting.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/money.h"
#include "shell/typednumbers.h"

#include <vector>

using platform::Database;

namespace InterestRun {

namespace {

// The typed inputs after parsing. check fills them one by one and stops at the first bad one, so
// they count only when it returned no refusal; closing is then a valid date, and rate and minimum
// are above zero.
struct Checked {
    QDate closing;
    int grace = 0;
    double rate = 0;
    double minimum = 0;
};

// One unit to compute. readUnits sets code and descr first and completes the owner's two members
// in a second pass, so they are all filled once it returns without a refusal.
struct UnitEntry {
    QString code;
    QString descr;
    QString owner;      // surname, a blank, name
    QString ownerCode;
};

// An instalment cause of the year. Its due date is the starting value for each unit; in the
// request edition compute may use the unit's own date instead.
struct CauseEntry {
    QString code;
    QDate due;
    QString descr;
};

// What one unit is charged in this run. compute adds at most one for each UnitEntry, and none for
// a unit below the minimum.
struct Charge {
    QString unit;
    QString ownerCode;
    double amount = 0;  // rounded to cents
};

// Builds a critical refusal. The default field, -1, matches no Field value and serves messages
// that do not concern a single input.
Refusal refusal(const char *message, int field = -1)
{
    return Refusal{QString::fromUtf8(message), platform::Icon::Critical, field};
}

// Tests the inputs in a fixed order, so the first failure decides both the message and the field
// that gets the focus. Parsed values go to out; the sub-account, the bank and the description are
// only tested for presence.
std::optional<Refusal> check(Database &db, const Input &in, Checked &out)
{
    if (in.codges.isEmpty())
        return refusal("Selezionare la gestione!", YearField);
    // Any AGE_XREC other than 0 stops the run. A null, or a year without its ANGEST row, counts as
    // 0 and passes.
    if (db.scalar(QStringLiteral("SELECT IFNULL(AGE_XREC, 0) FROM ANGEST WHERE AGE_CODGES = ?"), {in.codges}, 0).toInt() != 0)
        return refusal("Generazione saldi già effettuata, impossibile calcolo interessi di mora!");
    // Tested before the conversion, so that a mistyped date gets its own message and not the
    // request to enter one.
    if (badDateTyped(in.closingText))
        return Refusal{kBadDate, platform::Icon::None, ClosingField};
    out.closing = typedDate(in.closingText);
    if (!out.closing.isValid())
        return refusal("Inserire data chiusura!", ClosingField);
    // A blank field means no grace days: it is read as "0" and passes, while a text that does not
    // parse, or 10000, is refused.
    const QString grace = in.graceText.trimmed().isEmpty() ? QStringLiteral("0") : in.graceText;
    const std::optional<qint64> days = parseWholeNumber(grace);
    if (!days || *days > 9999)
        return refusal("Giorni di franchigia non validi!", GraceField);
    out.grace = int(*days);
    // A rate or a minimum of zero, however written, would charge nothing or every unit: both must be positive.
    const std::optional<double> rate = parseDecimal(in.rateText);
    if (!rate || *rate <= 0)
        return refusal("Inserire tasso di interesse!", RateField);
    out.rate = *rate;
    const std::optional<double> minimum = parseDecimal(in.minimumText, false);
    if (!minimum || *minimum <= 0)
        return refusal("Inserire importo minimo!", MinimumField);
    out.minimum = *minimum;
    // The tests that follow concern inputs of the standard edition alone, so the request edition
    // is done here.
    if (in.requests)
        return std::nullopt;
    if (!in.subAccountChosen)
        return refusal("Selezionare C/s interessi!", SubAccountField);
    if (in.bank.isEmpty())
        return refusal("Selezionare la Banca/Cassa!", BankField);
    if (in.causale.isEmpty())
        return refusal("Inserire causale!", CausaleField);
    return std::nullopt;
}

// Loads the units in print order, then the principal owner of each. One unit without a principal
// owner, or whose owner is not in ANPERS, refuses the whole run instead of being left out.
std::optional<Refusal> readUnits(Database &db, const Input &in, std::vector<UnitEntry> &units)
{
    const QString sql = in.supercondominium
        ? QStringLiteral("SELECT AIN_CODINT, AIN_DESCR FROM ANINTER WHERE AIN_CODSUP = ? "
                         "ORDER BY AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_CODINT")
        : QStringLiteral("SELECT AIN_CODINT, AIN_DESCR FROM ANINTER WHERE AIN_CODCON = ? "
                         "ORDER BY AIN_CODSCA, AIN_CODINTORD, AIN_CODINT");
    for (const QVariantList &r : db.rows(sql, {in.supercondominium ? in.codsup : in.codcon}))
        units.push_back({r.value(0).toString(), r.value(1).toString(), {}, {}});
    for (UnitEntry &u : units) {
        // With several principal owners on a unit, the one with the lowest rowid is taken.
        const QVariant owner = db.scalar(
            QStringLiteral("SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = ? AND APR_PRISEC = 'P' ORDER BY rowid LIMIT 1"),
            {u.code});
        if (!owner.isValid())
            return Refusal{QStringLiteral("Nessun proprietario principale definito per l'interno ") + u.descr
                           + QStringLiteral("!")};
        const auto person = db.rows(QStringLiteral("SELECT IFNULL(APE_COGNOME, ''), IFNULL(APE_NOME, '') FROM ANPERS "
                                                   "WHERE APE_CODPER = ? LIMIT 1"),
                                    {owner.toString()});
        if (person.empty())
            return Refusal{QStringLiteral("Non trovato proprietario per l'interno ") + u.descr + QStringLiteral("!")};
        u.ownerCode = owner.toString();
        u.owner = person.front().value(0).toString() + QStringLiteral(" ") + person.front().value(1).toString();
    }
    return std::nullopt;
}

std::optional<Refusal> readCauses(Database &db, const Input &in, std::vector<CauseEntry> &causes)
{
    // For a supercondominium only causes with a blank ACA_CODCON count, which leaves out those
    // tied to one of its condominiums.
    const QString sql = in.supercondominium
        ? QStringLiteral("SELECT ACA_CODCAU, ACA_DTSCAD, ACA_DESCR FROM ANCAUS WHERE ACA_CODSUP = ? "
                         "AND TRIM(IFNULL(ACA_CODCON, '')) = '' AND ACA_CODGES = ? ORDER BY ACA_CODCAU")
        : QStringLiteral("SELECT ACA_CODCAU, ACA_DTSCAD, ACA_DESCR FROM ANCAUS WHERE ACA_CODCON = ? "
                         "AND ACA_CODGES = ? ORDER BY ACA_CODCAU");
    for (const QVariantList &r : db.rows(sql, {in.supercondominium ? in.codsup : in.codcon, in.codges})) {
        const QString code = r.value(0).toString();
        // The left-out causes are dropped before the two tests below, so a missing date or
        // description on one of them does not stop the run.
        if (in.requests && Olmeto::kLeftOut.contains(code))
            continue;
        if (r.value(1).isNull())
            return Refusal{QStringLiteral("Inserire data causale")};
        if (r.value(2).isNull())
            return Refusal{QStringLiteral("Inserire descrizione causale")};
        causes.push_back({code, QDate::fromString(r.value(1).toString().left(10), Qt::ISODate), r.value(2).toString()});
    }
    return std::nullopt;
}

// The first heading: owner, year and closing date. compute repeats it on each print line, together
// with the second heading and the unit's own.
QString headingOne(const Input &in, const Checked &c)
{
    return (in.supercondominium ? QStringLiteral("SUPERCONDOMINIO ") : QStringLiteral("CONDOMINIO ")) + in.ownerName
        + QStringLiteral(" GESTIONE ") + in.yearDescr + QStringLiteral("  ") + DataTesto(c.closing);
}

// Shows the rate and the grace days as they were typed, not as parsed, except that blank grace
// days appear as 0, the value check uses for them.
QString headingTwo(const Input &in)
{
    const QString grace = in.graceText.trimmed().isEmpty() ? QStringLiteral("0") : in.graceText;
    return QStringLiteral("TASSO INTERESSE APPLICATO ") + in.rateText.trimmed()
        + QStringLiteral("%   GIORNI DI FRANCHIGIA ") + grace;
}

// Computes every unit, writes the print lines and returns the units that reach the minimum.
std::vector<Charge> compute(Database &db, const Input &in, const Checked &c, const std::vector<UnitEntry> &units,
                            const std::vector<CauseEntry> &causes)
{
    const LateInterest::Terms terms{c.rate, c.grace, c.closing, in.requests};
    const QString int1 = headingOne(in, c);
    const QString int2 = headingTwo(in);
    std::vector<Charge> charges;
    // ord is the unit's position in the list, from 0. It goes into ORD, so the print table keeps
    // the order chosen by readUnits.
    for (int ord = 0; ord < int(units.size()); ++ord) {
        const UnitEntry &u = units[size_t(ord)];
        const QString int3 = u.descr + QStringLiteral(" ") + u.owner;
        double total = 0;
        for (const CauseEntry &cause : causes) {
            // An aggregate without GROUP BY returns one row even when nothing matches, with nulls
            // in it, so front() has a row to take and the null tests below tell that no request
            // was found.
            const QVariantList asked = db.rows(QStringLiteral("SELECT SUM(ARI_IMPORTO), MAX(ARI_DTSCAD) FROM ANRICH "
                                                              "WHERE ARI_CODCAU = ? AND ARI_CODINT = ? AND ARI_CODGES = ?"),
                                               {cause.code, u.code, in.codges})
                                           .front();
            const double requested = Arrotonda(nVal(asked.value(0)), 2);
            QDate due = cause.due;
            // The request edition measures the delay from the unit's own latest due date of the cause.
            if (in.requests && !asked.value(0).isNull() && !asked.value(1).isNull())
                due = QDate::fromString(asked.value(1).toString().left(10), Qt::ISODate);
            // Payments are passed by date, with rowid settling equal dates, so the same data gives
            // the same sequence on every run.
            std::vector<LateInterest::Payment> payments;
            for (const QVariantList &p : db.rows(QStringLiteral("SELECT APA_DTPAGA, APA_IMPORTO FROM ANPAGAM "
                                                                "WHERE APA_CODCAU = ? AND APA_CODINT = ? AND APA_CODGES = ? "
                                                                "ORDER BY APA_DTPAGA, rowid"),
                                                 {cause.code, u.code, in.codges}))
                payments.push_back({QDate::fromString(p.value(0).toString().left(10), Qt::ISODate), nVal(p.value(1))});
            const LateInterest::CauseInterest result = LateInterest::ofCause(terms, requested, due, payments);
            total += result.interest;
            // The items are written before the unit's total is known, so the print also holds
            // units that end below the minimum and are not charged.
            for (const LateInterest::Item &item : result.items)
                db.exec(QStringLiteral("INSERT INTO TMPSTINMORA (INT1, INT2, INT3, ORD, CAUS, PAGRI, PAGNE, DTSCA, DTPAG, "
                                       "GRIT, INTER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {int1, int2, int3, ord, cause.descr, item.paid, item.unpaid, DataTesto(item.due),
                         item.paidOn.isValid() ? DataTesto(item.paidOn) : QStringLiteral(""), item.days, item.interest});
        }
        // The minimum is compared with the unrounded total over all causes, not cause by cause.
        // Rounding to cents comes after: a total of 12.346 that passes is charged as 12.35.
        if (LateInterest::reachesMinimum(total, c.minimum))
            charges.push_back({u.code, u.ownerCode, Arrotonda(total, 2)});
    }
    return charges;
}

// Replaces the year's previous interest movement with the new one in a single transaction, so that
// the old charges, the new ones and the number kept in ANGEST change together. An empty list of
// charges still removes the previous movement and records one with amount 0.
void postCharges(Database &db, const Input &in, const Checked &c, const std::vector<Charge> &charges,
                 const QString &movement)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Read again here: another workstation may have run the year since the window read it.
    const QString previous =
        db.scalar(QStringLiteral("SELECT IFNULL(AGE_CODMOV, '') FROM ANGEST WHERE AGE_CODGES = ?"), {in.codges}).toString();
    if (!previous.trimmed().isEmpty()) {
        // takeBack needs the year, account, amount and side stored in the old rows, so it has to
        // run before they are deleted. Leaving it out would keep the old amounts posted beside the
        // new ones.
        for (const QVariantList &m : db.rows(QStringLiteral("SELECT AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_DAAV "
                                                            "FROM ANMOVIME WHERE AMO_CODMOV = ?"),
                                             {previous}))
            Posting::takeBack(db, m.value(0).toString(), m.value(1).toString(), m.value(2).toString(), nVal(m.value(3)),
                              Posting::sideOf(m.value(4).toString()));
        db.exec(QStringLiteral("DELETE FROM ANMOVIME WHERE AMO_CODMOV = ?"), {previous});
        db.exec(QStringLiteral("DELETE FROM ANSPERS WHERE ASS_CODMOV = ?"), {previous});
    }
    // Sums amounts already rounded to cents, so the movement equals its ANSPERS lines: 10.13 and
    // 5.21 give 15.34. The rounding further down only removes binary residue.
    double grand = 0;
    for (const Charge &ch : charges) {
        db.exec(QStringLiteral("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, ASS_CODGES, "
                               "ASS_CODCON, ASS_CODSUP, ASS_DAAV, ASS_CODPER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'D', '')"),
                {movement, ch.unit, in.account, in.subAccount, ch.amount, in.codges, in.codcon, in.codsup});
        grand += ch.amount;
    }
    // The movement carries the same number, account and side "D" as the ANSPERS lines above; the
    // number is what ties them together when a later run deletes both. The description is cut to
    // 40 characters.
    Movements::record(db, {{QStringLiteral("AMO_CODMOV"), movement},
                           {QStringLiteral("AMO_CODSUP"), in.codsup},
                           {QStringLiteral("AMO_CODCON"), in.codcon},
                           {QStringLiteral("AMO_CODGES"), in.codges},
                           {QStringLiteral("AMO_TIPMOV"), in.bank},
                           {QStringLiteral("AMO_DTMOV"), c.closing},
                           {QStringLiteral("AMO_CONTO"), in.account},
                           {QStringLiteral("AMO_SOTTO"), in.subAccount},
                           {QStringLiteral("AMO_CAUSALE"), in.causale.left(40)},
                           {QStringLiteral("AMO_IMPORTO"), Arrotonda(grand, 2)},
                           {QStringLiteral("AMO_DAAV"), QStringLiteral("D")},
                           {QStringLiteral("AMO_RIP"), in.allocationFlag},
                           {QStringLiteral("AMO_CODFOR"), QStringLiteral("")},
                           {QStringLiteral("AMO_NOTE"), QStringLiteral("")}});
    // Leaves the number for the next run, which reads it as the previous movement. Without this
    // the year would be charged twice.
    db.exec(QStringLiteral("UPDATE ANGEST SET AGE_CODMOV = ? WHERE AGE_CODGES = ?"), {movement, in.codges});
    t.commit();
}

// Adds each charge to the unit's one request of the fixed year and cause. What a year's earlier run
// added is kept per unit, and replaced, so that a run repeated on a year does not charge it twice.
void chargeRequests(Database &db, const Input &in, const std::vector<UnitEntry> &units, const std::vector<Charge> &charges)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Goes through all units, not just the charged ones, because a unit charged by an earlier run
    // may now be below the minimum and must lose its old amount.
    for (const UnitEntry &u : units) {
        double now = 0;
        bool charged = false;
        for (const Charge &ch : charges)
            if (ch.unit == u.code) {
                now = ch.amount;
                charged = true;
            }
        const double before = nVal(db.scalar(QStringLiteral("SELECT AIM_IMPORTO FROM ANINMORA WHERE AIM_CODGES = ? "
                                                             "AND AIM_CODINT = ?"),
                                              {in.codges, u.code}));
        // Nothing now and nothing before: the unit's request stays untouched.
        if (!charged && money::isZero(before))
            continue;
        const auto request = db.rows(QStringLiteral("SELECT rowid, ARI_IMPORTO FROM ANRICH WHERE ARI_CODGES = ? "
                                                    "AND ARI_CODCAU = ? AND ARI_CODINT = ? ORDER BY rowid LIMIT 1"),
                                     {Olmeto::kYear, Olmeto::kCause, u.code});
        // Only the difference between the runs reaches the request, so other amounts in it
        // survive. With 100.00 stored, 12.50 of it from the earlier run and 15.00 now, it becomes
        // 102.50; with no charge now it goes back to 87.50. When no request exists, a new one
        // holds just the present charge.
        if (!request.empty())
            db.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ? WHERE rowid = ?"),
                    {Arrotonda(nVal(request.front().value(1)) - before + now, 2), request.front().value(0)});
        else if (charged)
            db.exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, "
                                   "ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {in.supercondominium ? in.codsup : QStringLiteral(""), in.codcon, Olmeto::kYear, u.code, u.ownerCode,
                     Olmeto::kCause, now, Olmeto::kDue});
        // Delete and insert leave one row per year and unit, holding the amount the next run has
        // to subtract. A unit no longer charged keeps no row.
        db.exec(QStringLiteral("DELETE FROM ANINMORA WHERE AIM_CODGES = ? AND AIM_CODINT = ?"), {in.codges, u.code});
        if (charged)
            db.exec(QStringLiteral("INSERT INTO ANINMORA (AIM_CODGES, AIM_CODINT, AIM_IMPORTO) VALUES (?, ?, ?)"),
                    {in.codges, u.code, now});
    }
    t.commit();
}

// Compares the closing date with the check date of the chosen account. The text is empty when the
// account has no valid date or when closing falls on that date or later; a closing one day earlier
// gives the warning. It does not stop the run.
QString verificationWarning(Database &db, const Input &in, const Checked &c)
{
    const QVariant checked =
        db.scalar(QStringLiteral("SELECT ATI_DTVER FROM ANTIPMOV WHERE ATI_TIPMOV = ? ORDER BY rowid LIMIT 1"), {in.bank});
    const QDate date = QDate::fromString(checked.toString().left(10), Qt::ISODate);
    if (!date.isValid() || c.closing >= date)
        return {};
    return QStringLiteral("Conto verificato al ") + DataTesto(date);
}

}  // namespace

// The value ends up in AMO_RIP of the movement, by way of Input. If the chart holds the
// sub-account more than once, the row with the lowest rowid decides.
QString allocationFlag(Database &db, const QString &year, const QString &account, const QString &subAccount)
{
    // A sub-account without its chart row is not allocated either.
    const QVariant flag = db.scalar(QStringLiteral("SELECT ACN_FLAG FROM ANCONS WHERE ACN_CODGES = ? "
                                                   "AND ACN_CONTO = ? AND ACN_SOTTO = ? ORDER BY rowid LIMIT 1"),
                                    {year, account, subAccount});
    return ChartFlag::takesPart(flag) ? QStringLiteral("S") : QStringLiteral("Z");
}

// Runs the steps in their required order: check first, since the rest uses its parsed values, then
// the two lists, the computation and the charge of the edition in use.
Outcome run(Database &db, const Input &given)
{
    // Codes and texts without a value are written as '', never as Null.
    Input in = given;
    for (QString *text : {&in.codcon, &in.codsup, &in.account, &in.subAccount, &in.allocationFlag, &in.bank, &in.causale})
        if (text->isNull())
            *text = QStringLiteral("");
    Outcome out;
    Checked checked;
    // The assignment is intended: it stores the result and tests whether it holds a refusal.
    if ((out.refusal = check(db, in, checked)))
        return out;
    // Emptied before the units and causes are read, so a refusal from here on leaves no lines of
    // an earlier run to be printed.
    db.exec(QStringLiteral("DELETE FROM TMPSTINMORA"));
    std::vector<UnitEntry> units;
    std::vector<CauseEntry> causes;
    if ((out.refusal = readUnits(db, in, units)) || (out.refusal = readCauses(db, in, causes)))
        return out;
    // A run with no unit or no cause ends here, before compute, so the charges of an earlier run
    // stay as they are.
    if (units.empty() || causes.empty()) {
        out.refusal = refusal("Nessun dato selezionato!");
        return out;
    }
    const std::vector<Charge> charges = compute(db, in, checked, units, causes);
    // The request edition ends here without a movement number or a warning; both stay empty in the
    // outcome.
    if (in.requests) {
        chargeRequests(db, in, units, charges);
        return out;
    }
    // The number is drawn before posting because the ANSPERS lines, the movement and ANGEST all
    // store it.
    out.movement = Movements::storedNumber(NuovoNumeroMovimento(db));
    out.warning = verificationWarning(db, in, checked);
    postCharges(db, in, checked, charges, out.movement);
    return out;
}

}  // namespace InterestRun
