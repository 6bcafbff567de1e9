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

namespace {

// Rows written many to a statement, as many as the engine's 999 parameters allow: the same rows in the
// same order as a statement per row, in a fraction of the statements.
class RowBatch {
public:
    RowBatch(Database &db, const QString &into, int columns)
        : db_(db), into_(into), columns_(columns), perStatement_(999 / columns)
    {
        const QString row = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", "))
                            + QLatin1Char(')');
        full_ = statement(perStatement_, row);
        row_ = row;
    }

    void add(const platform::Params &values)
    {
        params_ += values;
        if (++rows_ == perStatement_)
            flush();
    }

    // Writes what is left; the batch is empty again.
    void flush()
    {
        if (rows_ == 0)
            return;
        db_.exec(rows_ == perStatement_ ? full_ : statement(rows_, row_), params_);
        params_.clear();
        rows_ = 0;
    }

private:
    QString statement(int rows, const QString &row) const
    {
        return QStringLiteral("INSERT INTO ") + into_ + QStringLiteral(" VALUES ")
               + QStringList(rows, row).join(QStringLiteral(", "));
    }

    Database &db_;
    QString into_;
    int columns_;
    int perStatement_;
    QString full_, row_;
    platform::Params params_;
    int rows_ = 0;
};

}  // namespace

void storeWorkTable(Database &db, const std::vector<Row> &rows)
{
    db.exec(QStringLiteral("DELETE FROM TMPRATEA"));
    RowBatch batch(db, QStringLiteral("TMPRATEA (PENALIZZ, IMPORTO, CONTA)"), 3);
    for (const Row &r : rows)
        batch.add({r.penalty, r.amount, r.sequence});
    batch.flush();
}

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

    // Read once for every unit, by upper-case unit code: how the persons linked to it stand (true for a
    // principal ownership row, current or sold), and its requests of the year by cause (codes compare
    // without regard to case, as the table's texts do), then by person.
    QHash<QString, QHash<QString, bool>> linked;
    Allocation::forUnitChunks(set.units, [&](const QString &marks, const platform::Params &codes) {
        platform::Query q = db.query(QStringLiteral("SELECT APR_CODINT, APR_CODPER, APR_PRISEC FROM ANPROP"
                                                    " WHERE APR_CODINT IN (%1) AND APR_CODPER IS NOT NULL")
                                         .arg(marks),
                                     codes);
        while (q.next()) {
            QHash<QString, bool> &persons = linked[q.text(0).toUpper()];
            const QString person = q.text(1).trimmed().toUpper();
            persons[person] = persons.value(person, false)
                              || q.text(2).compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
        }
    });
    QHash<QString, QHash<QString, std::vector<QVariantList>>> present;
    for (QVariantList &request :
         db.rows(QStringLiteral("SELECT ARI_CODINT, ARI_CODCAU, ARI_CODPER, SUM(ARI_IMPORTO) FROM ANRICH "
                                "WHERE ARI_CODGES = ? AND ARI_CODCAU IS NOT NULL "
                                "GROUP BY ARI_CODINT, ARI_CODCAU, ARI_CODPER ORDER BY ARI_CODINT, ARI_CODCAU, ARI_CODPER"),
                 {choice.codges})) {
        const QString unit = request.takeFirst().toString().toUpper();
        const QString code = request.takeFirst().toString().toUpper();
        present[unit][code].push_back(std::move(request));
    }

    // A unit's requests go before its new ones are written; new ones go many to a statement.
    RowBatch inserts(db,
                     QStringLiteral("ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODCAU, ARI_CODPER, "
                                    "ARI_IMPORTO, ARI_DTSCAD)"),
                     8);
    size_t next = 0;
    for (const Allocation::Unit &unit : set.units) {
        const QString unitKey = unit.codint.toUpper();
        const QHash<QString, bool> unitLinked = linked.value(unitKey);
        const QHash<QString, std::vector<QVariantList>> unitPresent = present.value(unitKey);
        // The causes whose requests go, by person, in the order met.
        std::vector<std::pair<QString, QVariantList>> replaced;
        for (const Cause &cause : causes) {
            for (const QVariantList &request : unitPresent.value(cause.code.toUpper())) {
                const QString person = request.value(0).toString();
                const QString key = person.trimmed().toUpper();
                const bool current = key == unit.codper.trimmed().toUpper();
                // Other owners and tenants of the unit keep what was asked of them by hand.
                const bool former = !current && (!unitLinked.contains(key) || unitLinked.value(key));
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
        // One statement per person.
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
            inserts.add({codsup, codcon, choice.codges, unit.codint, cause.code, unit.codper, Arrotonda(row.amount, 2),
                         cause.due});
        }
        // The new rows take the place the unit's old ones left, before the next unit's go.
        if (!replaced.empty())
            inserts.flush();
    }
    inserts.flush();
    return changes;
}

}  // namespace InstalmentPlan
