#include "plan.h"

#include "shell/funzioni.h"
#include "shell/money.h"

#include <QHash>

#include <algorithm>

using platform::Database;

namespace InstalmentPlan {

std::optional<Refusal> causes(Database &db, const QString &codges, std::vector<Cause> &out)
{
    out.clear();
    platform::Query q = db.query(QStringLiteral("SELECT ACA_CODCAU, ACA_DESCR, ACA_QUOTA, ACA_DTSCAD FROM ANCAUS "
                                                "WHERE ACA_CODGES = ? AND ACA_PERS <> 'C' AND ACA_PERS <> 'S' "
                                                "AND TRIM(ACA_PERS) <> '' ORDER BY ACA_CODCAU"),
                                 {codges});
    double sum = 0.0;
    while (q.next()) {
        Cause c;
        c.code = q.text(0);
        c.descr = q.text(1);
        c.weight = q.real(2);
        c.due = q.value(3).isNull() ? QDate() : QDate::fromString(q.text(3).left(10), Qt::ISODate);
        if (!c.due.isValid())
            return Refusal{QStringLiteral("Inserire data scadenza rata!"), platform::Icon::None};
        sum += c.weight;
        out.push_back(c);
    }
    if (static_cast<int>(out.size()) > kMaxCauses)
        return Refusal{QStringLiteral("Rate oltre il massimo del riparto (%1)!").arg(kMaxCauses)};
    if (!out.empty() && sum == 0.0)
        return Refusal{QStringLiteral("La somma delle quote delle rate è zero!")};
    return std::nullopt;
}

std::vector<Row> compute(const std::vector<double> &totals, const std::vector<double> &weights, double step,
                         double grandTotal)
{
    double weightSum = 0.0;
    for (double q : weights)
        weightSum += q;
    std::vector<Row> rows;
    rows.reserve(totals.size() * weights.size());
    double lowerSum = 0.0;
    int sequence = 1;
    for (size_t u = 0; u < totals.size(); ++u) {
        for (size_t c = 0; c < weights.size(); ++c) {
            Row r;
            r.unit = static_cast<int>(u);
            r.cause = static_cast<int>(c);
            r.sequence = sequence++;
            // The total is divided by the weights' sum before it is multiplied by the weight.
            r.exact = Arrotonda((totals[u] / weightSum) * weights[c], 12);
            // Multiples of a step in cents are kept to the cent, so that an exact multiple compares equal.
            const double near = step == 0.0 ? Arrotonda(r.exact, 2) : Arrotonda(Arrotonda(r.exact / step, 0) * step, 2);
            if (near < r.exact) {
                r.lower = near;
                r.upper = Arrotonda(near + step, 2);
            } else if (near > r.exact) {
                r.lower = Arrotonda(near - step, 2);
                r.upper = near;
            } else {
                r.lower = r.upper = near;
            }
            lowerSum += r.lower;
            r.penalty = r.exact == 0.0 ? 2.0 : Arrotonda(r.upper / r.exact, 12);
            r.amount = r.lower;
            rows.push_back(r);
        }
    }
    if (step == 0.0 || money::sameAmount(grandTotal, lowerSum))
        return rows;
    const double raises = Arrotonda((grandTotal - lowerSum) / step, 0);
    if (raises <= 0.0)
        return rows;
    // Only a row whose exact share lies between two multiples can take the step: raising one that
    // needs no rounding would ask more than its share. Least penalty first, then least amount.
    std::vector<size_t> order;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].lower < rows[i].upper)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&rows](size_t a, size_t b) {
        if (rows[a].penalty != rows[b].penalty)
            return rows[a].penalty < rows[b].penalty;
        if (rows[a].amount != rows[b].amount)
            return rows[a].amount < rows[b].amount;
        return rows[a].sequence < rows[b].sequence;
    });
    const size_t n = std::min(order.size(), static_cast<size_t>(raises));
    for (size_t k = 0; k < n; ++k) {
        Row &r = rows[order[k]];
        r.amount = Arrotonda(r.amount + step, 2);
    }
    return rows;
}

void storeWorkTable(Database &db, const std::vector<Row> &rows)
{
    db.exec(QStringLiteral("DELETE FROM TMPRATEA"));
    for (const Row &r : rows)
        db.exec(QStringLiteral("INSERT INTO TMPRATEA (PENALIZZ, IMPORTO, CONTA) VALUES (?, ?, ?)"),
                {r.penalty, r.amount, r.sequence});
}

namespace {

// How the persons linked to a unit stand: true for a principal ownership row (current or sold).
QHash<QString, bool> linkedPersons(Database &db, const QString &codint)
{
    QHash<QString, bool> out;
    platform::Query q = db.query(QStringLiteral("SELECT APR_CODPER, APR_PRISEC FROM ANPROP WHERE APR_CODINT = ? "
                                                "AND APR_CODPER IS NOT NULL"),
                                 {codint});
    while (q.next()) {
        const QString person = q.text(0).trimmed().toUpper();
        out[person] = out.value(person, false) || q.text(1).compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    }
    return out;
}

}  // namespace

std::vector<RequestChange> writeRequests(Database &db, const Allocation::Choice &choice,
                                         const Allocation::WorkingSet &set, const std::vector<Cause> &causes,
                                         const std::vector<Row> &rows)
{
    std::vector<RequestChange> changes;
    if (rows.empty())
        return changes;
    // Empty codes are written as empty texts, never Null: exactly one of the two is filled.
    const QString codsup = choice.supercondominium ? choice.codsup : QStringLiteral("");
    const QString codcon = choice.supercondominium ? QStringLiteral("") : choice.codcon;
    size_t next = 0;
    for (const Allocation::Unit &unit : set.units) {
        const QHash<QString, bool> linked = linkedPersons(db, unit.codint);
        // The unit's requests of the year, read once: by cause (codes compare without regard to case, as
        // the table's texts do), then by person.
        QHash<QString, std::vector<QVariantList>> present;
        for (QVariantList &request :
             db.rows(QStringLiteral("SELECT ARI_CODCAU, ARI_CODPER, SUM(ARI_IMPORTO) FROM ANRICH "
                                    "WHERE ARI_CODGES = ? AND ARI_CODINT = ? AND ARI_CODCAU IS NOT NULL "
                                    "GROUP BY ARI_CODCAU, ARI_CODPER ORDER BY ARI_CODCAU, ARI_CODPER"),
                     {choice.codges, unit.codint})) {
            const QString code = request.value(0).toString().toUpper();
            request.removeFirst();
            present[code].push_back(std::move(request));
        }
        // The causes whose requests go, by person, in the order met.
        std::vector<std::pair<QString, QVariantList>> replaced;
        for (const Cause &cause : causes) {
            for (const QVariantList &request : present.value(cause.code.toUpper())) {
                const QString person = request.value(0).toString();
                const QString key = person.trimmed().toUpper();
                const bool current = key == unit.codper.trimmed().toUpper();
                // Other owners and tenants of the unit keep what was asked of them by hand.
                const bool former = !current && (!linked.contains(key) || linked.value(key));
                if (!current && !former)
                    continue;
                if (former) {
                    const bool paid = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPAGAM WHERE APA_CODGES = ? "
                                                               "AND APA_CODINT = ? AND APA_CODPER = ? AND APA_CODCAU = ?"),
                                                {choice.codges, unit.codint, person, cause.code}, 0)
                                          .toLongLong()
                        > 0;
                    changes.push_back({unit.codint, unit.descb, cause.code, person, nVal(request.value(1)), paid});
                    if (paid)
                        continue;
                }
                auto entry = std::find_if(replaced.begin(), replaced.end(),
                                          [&person](const auto &e) { return e.first == person; });
                if (entry == replaced.end())
                    entry = replaced.insert(replaced.end(), {person, {}});
                entry->second << cause.code;
            }
        }
        // One statement per person: a unit's requests go before any of its new ones is written.
        for (const auto &[person, codes] : replaced) {
            QStringList marks;
            for (qsizetype i = 0; i < codes.size(); ++i)
                marks << QStringLiteral("?");
            db.exec(QStringLiteral("DELETE FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODINT = ? AND ARI_CODPER = ? "
                                   "AND ARI_CODCAU IN (%1)")
                        .arg(marks.join(QStringLiteral(", "))),
                    QVariantList{choice.codges, unit.codint, person} + codes);
        }
        for (const Cause &cause : causes) {
            const Row &row = rows.at(next++);
            const double amount = Arrotonda(row.amount, 2);
            db.exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODCAU, "
                                   "ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {codsup, codcon, choice.codges, unit.codint, cause.code, unit.codper, amount, cause.due});
        }
    }
    return changes;
}

}  // namespace InstalmentPlan
