#include "deductionrun.h"

#include "shell/funzioni.h"

#include <QHash>

#include <algorithm>

using platform::Database;
using platform::Query;
using FinalScope::Scope;

namespace DeductionRun {

namespace {

Refusal runError(const QString &message) { return Refusal{message, platform::Icon::Critical}; }

QString textOrEmpty(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

bool fourDigits(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool emptyDate(const QString &text) { return text.isEmpty() || text == QStringLiteral("__/__/____"); }

// Where the owner of the year's rows and of its causes is found.
QString causesSql(bool super)
{
    return super ? QStringLiteral("SELECT ACA_CODCAU, ACA_PERS, ACA_DTSCAD FROM ANCAUS WHERE ACA_CODSUP = ? "
                                  "AND ACA_CODCON = '' AND ACA_CODGES = ? ORDER BY rowid")
                 : QStringLiteral("SELECT ACA_CODCAU, ACA_PERS, ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCON = ? "
                                  "AND ACA_CODGES = ? ORDER BY rowid");
}

// The net of the account's movements (own row and sub-accounts with a chart row) paid in the range;
// nullopt when no movement counts.
std::optional<double> paidNet(Database &db, const QString &codges, const QString &account, const Working &work)
{
    Query q = db.query(QStringLiteral("SELECT m.AMO_DAAV, SUM(m.AMO_IMPORTO) FROM ANCONS c INNER JOIN ANMOVIME m "
                                      "ON c.ACN_SOTTO = m.AMO_SOTTO AND c.ACN_CONTO = m.AMO_CONTO AND c.ACN_CODGES = m.AMO_CODGES "
                                      "WHERE c.ACN_CODGES = ? AND c.ACN_CONTO = ? "
                                      "AND substr(m.AMO_DTMOV, 1, 10) BETWEEN ? AND ? GROUP BY m.AMO_DAAV"),
                       {codges, account, work.paidFrom.toString(Qt::ISODate), work.paidTo.toString(Qt::ISODate)});
    bool any = false;
    double net = 0.0;
    while (q.next()) {
        any = true;
        if (q.text(0) == QStringLiteral("A"))
            net -= q.real(1);
        else
            net += q.real(1);
    }
    if (!any)
        return std::nullopt;
    return net;
}

enum class Kept { Yes, No };

std::optional<Refusal> shareByTable(Database &db, const Choice &choice, Working &work, const QString &tableCode,
                                    Column &col, Kept &kept, const std::function<void(const QString &)> &inform)
{
    kept = Kept::No;
    const FinalScope::Choice &c = choice.scope;
    Query t = db.query(QStringLiteral("SELECT ATB_DESCR, ATB_TOT, ATB_DECIM, ATB_MIS FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                       {tableCode});
    if (!t.next())
        return runError(QStringLiteral("Tabelle millesimale inesistente!"));
    const QString tableDescr = t.text(0);
    const double stored = t.real(1);
    const QString zeroTotal =
        QStringLiteral("Totale millesimi per la tabella millesimale ") + tableDescr + QStringLiteral(" uguale a 0!");
    if (stored == 0.0)
        return runError(zeroTotal);
    col.kind = QLatin1Char('S');
    col.divisor = stored;
    const int decimals = t.value(2).isNull() ? 0 : static_cast<int>(Arrotonda(t.real(2), 0));
    col.decimals = textOrEmpty(t.value(2));
    col.measure = textOrEmpty(t.value(3));

    const Scope scope = FinalScope::scopeOf(c);
    const QVariant sum = FinalScope::tableSum(db, c, tableCode);
    if (scope == Scope::Condominium || scope == Scope::Supercondominium) {
        const int places = scope == Scope::Condominium ? 5 : 6;
        if (!sum.isNull() && Arrotonda(sum.toDouble(), places) != Arrotonda(stored, places)) {
            inform(QStringLiteral("Il totale memorizzato e quello calcolato per tabella millesimale ") + tableDescr
                   + QStringLiteral(" differisce!"));
            col.divisor = sum.toDouble();
        }
        // Values summing to nothing leave no divisor: the run stops as for a stored total of 0.
        if (col.divisor == 0.0)
            return runError(zeroTotal);
    } else {
        const double part = sum.isNull() ? 0.0 : sum.toDouble();
        if (part == 0.0)
            return std::nullopt;
        // Divided by the stored total first, then multiplied by the part; lire scaled from their own amount.
        col.amount = Arrotonda(col.amount / stored * part, 2);
        col.amountLire = Arrotonda(col.amountLire / stored * part, 0);
        col.divisor = part;
    }
    col.amountText = FinalScope::pattern(col.amount, 2);
    col.amountLireText = FinalScope::pattern(col.amountLire, 0);
    col.divisorText = FinalScope::pattern(col.divisor, decimals);

    const QHash<QString, double> values = FinalScope::unitValues(db, c, tableCode);
    const int valueWidth = static_cast<int>(col.divisorText.size());
    const int euroWidth = static_cast<int>(col.amountText.size());
    const int lireWidth = static_cast<int>(col.amountLireText.size());
    for (const Unit &u : work.units) {
        const double v = values.value(FinalScope::unitKey(u.codcon, u.codsca, u.codint), 0.0);
        const double share = Arrotonda(col.amount / col.divisor * v, 2);
        const double shareLire = Arrotonda(col.amountLire / col.divisor * v, 0);
        col.values.push_back(v);
        col.valueTexts.push_back(AllineaDestra(FinalScope::pattern(v, decimals), valueWidth));
        col.shares.push_back(share);
        col.sharesLire.push_back(shareLire);
        col.shareTexts.push_back(AllineaDestra(FinalScope::pattern(share, 2), euroWidth));
        col.shareLireTexts.push_back(AllineaDestra(FinalScope::pattern(shareLire, 0), lireWidth));
    }
    kept = Kept::Yes;
    return std::nullopt;
}

struct Charge {
    double euro;
    double lire;
};

// The column of an account without table: each unit's personal expenses of movements paid in the range,
// lire converted row by row. False when no unit of the run has one.
bool personalColumn(Database &db, const QString &codges, const Working &work, Column &col)
{
    col.kind = QLatin1Char('N');
    col.amount = 0.0;
    col.amountLire = 0.0;
    col.divisor = 0.0;
    col.decimals = QStringLiteral("0");
    col.measure.clear();
    QHash<QString, std::vector<Charge>> byUnit;
    Query q = db.query(QStringLiteral("SELECT s.ASS_CODINT, s.ASS_IMPORTO, s.ASS_DAAV FROM ANMOVIME m INNER JOIN ANSPERS s "
                                      "ON m.AMO_CODMOV = s.ASS_CODMOV WHERE s.ASS_CODGES = ? AND s.ASS_CONTO = ? "
                                      "AND substr(m.AMO_DTMOV, 1, 10) BETWEEN ? AND ? ORDER BY s.ASS_SOTTO, s.rowid"),
                       {codges, col.account, work.paidFrom.toString(Qt::ISODate), work.paidTo.toString(Qt::ISODate)});
    while (q.next()) {
        const double sign = q.text(2) == col.side ? 1.0 : -1.0;
        const double euro = q.real(1);
        byUnit[q.text(0)].push_back({sign * euro, sign * Arrotonda(euro * kLireEuro, 0)});
    }
    qsizetype euroWidth = 0;
    qsizetype lireWidth = 0;
    bool found = false;
    for (const Unit &u : work.units) {
        for (const Charge &e : byUnit.value(u.codint)) {
            found = true;
            col.amount = Arrotonda(col.amount + e.euro, 2);
            col.amountLire = Arrotonda(col.amountLire + e.lire, 0);
            euroWidth = std::max(euroWidth, FinalScope::pattern(col.amount, 2).size());
            lireWidth = std::max(lireWidth, FinalScope::pattern(col.amountLire, 0).size());
        }
    }
    if (!found)
        return false;
    if (euroWidth <= 4)
        euroWidth += 3;
    for (const Unit &u : work.units) {
        double share = 0.0;
        double shareLire = 0.0;
        for (const Charge &e : byUnit.value(u.codint)) {
            share = Arrotonda(share + e.euro, 2);
            shareLire = Arrotonda(shareLire + e.lire, 0);
        }
        // A cell is never cut: the column is as wide as its longest text.
        euroWidth = std::max(euroWidth, FinalScope::pattern(share, 2).size());
        lireWidth = std::max(lireWidth, FinalScope::pattern(shareLire, 0).size());
        col.shares.push_back(share);
        col.sharesLire.push_back(shareLire);
    }
    const int we = static_cast<int>(euroWidth);
    const int wl = static_cast<int>(lireWidth);
    col.amountText = AllineaDestra(FinalScope::pattern(col.amount, 2), we);
    col.amountLireText = AllineaDestra(FinalScope::pattern(col.amountLire, 0), wl);
    for (size_t i = 0; i < work.units.size(); ++i) {
        col.shareTexts.push_back(AllineaDestra(FinalScope::pattern(col.shares[i], 2), we));
        col.shareLireTexts.push_back(AllineaDestra(FinalScope::pattern(col.sharesLire[i], 0), wl));
    }
    return true;
}

// Widths from the longest text of the column or its minimum, then every text aligned to them.
void summaryTexts(Column &col, qsizetype minimum)
{
    qsizetype we = FinalScope::pattern(col.amount, 2).size();
    qsizetype wl = FinalScope::pattern(col.amountLire, 0).size();
    for (size_t i = 0; i < col.shares.size(); ++i) {
        we = std::max(we, FinalScope::pattern(col.shares[i], 2).size());
        wl = std::max(wl, FinalScope::pattern(col.sharesLire[i], 0).size());
    }
    const int euroWidth = static_cast<int>(std::max(we, minimum));
    const int lireWidth = static_cast<int>(std::max(wl, minimum));
    col.amountText = AllineaDestra(FinalScope::pattern(col.amount, 2), euroWidth);
    col.amountLireText = AllineaDestra(FinalScope::pattern(col.amountLire, 0), lireWidth);
    for (size_t i = 0; i < col.shares.size(); ++i) {
        col.shareTexts.push_back(AllineaDestra(FinalScope::pattern(col.shares[i], 2), euroWidth));
        col.shareLireTexts.push_back(AllineaDestra(FinalScope::pattern(col.sharesLire[i], 0), lireWidth));
    }
}

// A unit's sum as it comes into a summary column: a Null sum leaves the cell and the totals at 0.
void addSum(Column &col, const QVariant &sum)
{
    if (sum.isNull()) {
        col.shares.push_back(0.0);
        col.sharesLire.push_back(0.0);
        return;
    }
    const double s = sum.toDouble();
    const double lire = Arrotonda(s * kLireEuro, 0);
    col.shares.push_back(s);
    col.sharesLire.push_back(lire);
    col.amount += s;
    col.amountLire += lire;
}

QString periodLabel(const Working &work)
{
    return QStringLiteral("TOTALE SPESE PAGATE DAL ") + work.paidFrom.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" AL ") + work.paidTo.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

Choices deductionYears(Database &db, bool condo, const QString &code)
{
    const QString sql = condo ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? "
                                               "AND AGE_TIPINT <> '' ORDER BY AGE_DTINI DESC")
                              : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODSUP = ? "
                                               "AND AGE_TIPINT <> '' ORDER BY AGE_DTINI DESC");
    Choices out;
    for (const QVariantList &r : db.rows(sql, {code}))
        out.push_back({textOrEmpty(r.value(0)), textOrEmpty(r.value(1))});
    return out;
}

std::pair<QDate, QDate> paidRange(const QString &taxYear, Period2012 period)
{
    const int year = taxYear.toInt();
    if (taxYear == QStringLiteral("2012")) {
        switch (period) {
        case Period2012::FirstHalf:
            return {QDate(2012, 1, 1), QDate(2012, 6, 25)};
        case Period2012::SecondHalf:
            return {QDate(2012, 6, 26), QDate(2012, 12, 31)};
        case Period2012::WholeYear:
            break;
        }
    }
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

std::optional<Refusal> setUp(Database &db, const Choice &choice, Working &work)
{
    work = Working();
    const FinalScope::Choice &c = choice.scope;
    // The year names the print files and dates the queries: only four digits will do.
    if (!fourDigits(choice.taxYear.trimmed()))
        return runError(QStringLiteral("Selezionare anno!"));
    work.taxYear = choice.taxYear.trimmed();
    if (c.codges.isEmpty())
        return runError(QStringLiteral("Selezionare gestione!"));
    if (emptyDate(choice.paymentsFrom))
        return runError(QStringLiteral("Inserire data iniziale!"));
    if (emptyDate(choice.paymentsTo))
        return runError(QStringLiteral("Inserire data finale!"));
    work.paymentsFrom = parseTypedDate(choice.paymentsFrom);
    work.paymentsTo = parseTypedDate(choice.paymentsTo);
    if (!work.paymentsFrom.isValid())
        return runError(QStringLiteral("Inserire data iniziale!"));
    if (!work.paymentsTo.isValid())
        return runError(QStringLiteral("Inserire data finale!"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ?"), {c.codges}, 0).toInt() == 0)
        return runError(QStringLiteral("Consuntivo inesistente!"));
    const auto range = paidRange(work.taxYear, choice.period);
    work.paidFrom = range.first;
    work.paidTo = range.second;

    QString sql;
    platform::Params params;
    QString label = QStringLiteral("CONDOMINI");
    if (!c.supercondominium) {
        sql = QStringLiteral("SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_DESCB FROM ANINTER "
                             "WHERE AIN_CODCON = ?");
        params << c.codcon;
        if (c.staircase) {
            sql += QStringLiteral(" AND AIN_CODSCA = ?");
            params << c.codsca;
            label = c.staircaseText;
        }
        sql += QStringLiteral(" ORDER BY AIN_CODSCA, AIN_CODINTORD");
    } else {
        sql = QStringLiteral("SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_DESCB FROM ANINTER "
                             "WHERE AIN_CODSUP = ?");
        params << c.codsup;
        if (c.condominium) {
            sql += QStringLiteral(" AND AIN_CODCON = ? ORDER BY AIN_CODSCA, AIN_CODINTORD");
            params << c.codcon;
            label = c.condominiumText;
        } else {
            sql += QStringLiteral(" ORDER BY AIN_CODCON, AIN_CODSCA, AIN_CODINTORD");
        }
    }
    work.scopeLabel = AllineaSinistra(label, 20);
    Query u = db.query(sql, params);
    while (u.next())
        work.units.push_back(Unit{u.text(0), u.text(1), u.text(2), u.text(3), u.text(4), {}, {}});

    const QString owner = c.supercondominium ? c.codsup : c.codcon;
    const auto causes = db.rows(causesSql(c.supercondominium), {owner, c.codges});
    if (causes.empty())
        return runError(QStringLiteral("Nessuna causale trovata!"));
    // The balances are handed over under the year's own adjustment causal and its due date: a causal
    // without one ends the run here, before any file or row is written.
    for (const QVariantList &r : causes) {
        if (textOrEmpty(r.value(1)) != QStringLiteral("C"))
            continue;
        work.handOverCausal = textOrEmpty(r.value(0));
        work.handOverDue = QDate::fromString(textOrEmpty(r.value(2)).left(10), Qt::ISODate);
        if (!work.handOverDue.isValid())
            return runError(QStringLiteral("Inserire data scadenza causale di conguaglio!"));
        break;
    }
    if (!c.codgesLinked.isEmpty()) {
        for (const QVariantList &r : db.rows(causesSql(c.supercondominium), {owner, c.codgesLinked})) {
            if (textOrEmpty(r.value(1)) == QStringLiteral("C")) {
                work.adjustmentCausal = textOrEmpty(r.value(0));
                break;
            }
        }
    }
    return std::nullopt;
}

std::optional<Refusal> deductibleAmounts(Database &db, const Choice &choice, Working &work,
                                         const std::function<void(const QString &)> &inform)
{
    // A Null flag is not "different from N" in SQL: such a row is not read.
    const auto rows = db.rows(QStringLiteral("SELECT ACN_CONTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM FROM ANCONS "
                                             "WHERE ACN_CODGES = ? AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$') "
                                             "AND ACN_FLAG <> 'N' ORDER BY ACN_CONTO, ACN_SOTTO"),
                              {choice.scope.codges});
    work.anyAccount = !rows.empty();
    QString previous;
    bool first = true;
    for (const QVariantList &r : rows) {
        const QString account = textOrEmpty(r.value(0));
        // An account is taken once, from its first row (normally its own).
        if (!first && account == previous)
            continue;
        first = false;
        previous = account;
        const std::optional<double> net = paidNet(db, choice.scope.codges, account, work);
        if (!net)
            continue;
        Column col;
        col.descr = textOrEmpty(r.value(1));
        col.account = account;
        col.side = textOrEmpty(r.value(2));
        col.amount = *net;
        col.amountLire = Arrotonda(*net * kLireEuro, 0);
        const QString tableCode = textOrEmpty(r.value(3));
        if (tableCode.isEmpty()) {
            if (personalColumn(db, choice.scope.codges, work, col))
                work.columns.push_back(std::move(col));
            continue;
        }
        if (col.amount == 0.0)
            continue;
        Kept kept = Kept::No;
        if (auto refusal = shareByTable(db, choice, work, tableCode, col, kept, inform))
            return refusal;
        if (kept == Kept::Yes)
            work.columns.push_back(std::move(col));
    }
    return std::nullopt;
}

std::optional<Refusal> summaryColumns(Database &db, const Choice &choice, Working &work)
{
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const QString paidFrom = work.paidFrom.toString(iso);
    const QString paidTo = work.paidTo.toString(iso);
    const size_t accounts = work.columns.size();

    Column total;
    total.descr = periodLabel(work);
    for (size_t i = 0; i < work.units.size(); ++i) {
        double euro = 0.0;
        double lire = 0.0;
        for (size_t k = 0; k < accounts; ++k) {
            euro = Arrotonda(euro, 2) + Arrotonda(work.columns[k].shares[i], 2);
            lire = Arrotonda(lire, 0) + Arrotonda(work.columns[k].sharesLire[i], 0);
        }
        total.shares.push_back(euro);
        total.sharesLire.push_back(lire);
    }
    // The total of the accounts' totals, which may differ from the sum of the rounded shares.
    for (size_t k = 0; k < accounts; ++k) {
        total.amount = Arrotonda(total.amount, 2) + Arrotonda(work.columns[k].amount, 2);
        total.amountLire = Arrotonda(total.amountLire, 0) + Arrotonda(work.columns[k].amountLire, 0);
    }
    summaryTexts(total, 6);
    work.totalColumn = static_cast<int>(work.columns.size());
    work.columns.push_back(std::move(total));

    const QString linked = choice.scope.codgesLinked;
    if (!linked.isEmpty()) {
        Column carried;
        carried.descr = QStringLiteral("RIPORTO");
        for (const Unit &u : work.units)
            addSum(carried, db.scalar(QStringLiteral("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? AND "
                                                     "ARI_CODINT = ? AND ARI_CODGES = ? AND "
                                                     "substr(ARI_DTSCAD, 1, 10) BETWEEN ? AND ?"),
                                      {work.adjustmentCausal, u.codint, linked, paidFrom, paidTo}));
        summaryTexts(carried, 0);
        work.carriedColumn = static_cast<int>(work.columns.size());
        work.columns.push_back(std::move(carried));
    }

    Column payments;
    payments.descr = QStringLiteral("ACCONTI ACCONTI VERSATI DAL ") + choice.paymentsFrom + QStringLiteral(" AL ")
                     + choice.paymentsTo;
    for (const Unit &u : work.units)
        addSum(payments,
               db.scalar(QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODINT = ? AND ("
                                        "(APA_CODGES = ? AND substr(APA_DTPAGA, 1, 10) BETWEEN ? AND ?) OR "
                                        "(APA_CODGES = ? AND APA_CODCAU = ? AND substr(APA_DTPAGA, 1, 10) BETWEEN ? AND ?))"),
                         {u.codint, choice.scope.codges, work.paymentsFrom.toString(iso), work.paymentsTo.toString(iso),
                          linked, work.adjustmentCausal, paidFrom, paidTo}));
    summaryTexts(payments, 7);
    work.paymentsColumn = static_cast<int>(work.columns.size());
    work.columns.push_back(std::move(payments));

    Column balance;
    balance.descr = QStringLiteral("SALDI");
    const Column &t = work.columns[static_cast<size_t>(work.totalColumn)];
    const Column &p = work.columns[static_cast<size_t>(work.paymentsColumn)];
    for (size_t i = 0; i < work.units.size(); ++i) {
        double euro = Arrotonda(t.shares[i], 2);
        double lire = Arrotonda(t.sharesLire[i], 0);
        if (work.carriedColumn >= 0) {
            const Column &r = work.columns[static_cast<size_t>(work.carriedColumn)];
            euro += Arrotonda(r.shares[i], 2);
            lire += Arrotonda(r.sharesLire[i], 0);
        }
        euro = Arrotonda(euro - Arrotonda(p.shares[i], 2), 2);
        // The lire balance from the lire cells, not converted from the euro balance.
        lire = Arrotonda(lire - Arrotonda(p.sharesLire[i], 0), 0);
        balance.shares.push_back(euro);
        balance.sharesLire.push_back(lire);
        balance.amount += euro;
        balance.amountLire += lire;
    }
    summaryTexts(balance, 5);
    work.balanceColumn = static_cast<int>(work.columns.size());
    work.columns.push_back(std::move(balance));

    return principalOwners(db, work);
}

std::optional<Refusal> principalOwners(Database &db, Working &work)
{
    for (Unit &u : work.units) {
        const auto owners = db.rows(QStringLiteral("SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = ? AND APR_PRISEC = 'P' "
                                                   "ORDER BY rowid"),
                                    {u.codint});
        if (owners.empty())
            return runError(QStringLiteral("Nessun proprietario principale definito per l'interno ") + u.descb
                            + QStringLiteral("!"));
        const QString codper = textOrEmpty(owners.front().value(0));
        Query p = db.query(QStringLiteral("SELECT APE_CODPER, APE_NOMRIP FROM ANPERS WHERE APE_CODPER = ?"), {codper});
        if (codper.isEmpty() || !p.next())
            return runError(QStringLiteral("Non trovato proprietario per l'interno ") + u.descb + QStringLiteral("!"));
        u.name = AllineaSinistra(textOrEmpty(p.value(1)).left(20), 20);
        u.codper = p.text(0);
    }
    return std::nullopt;
}

}  // namespace DeductionRun
