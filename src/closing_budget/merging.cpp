/*
 * Moves the amounts of one instalment onto another, unit by unit, for each unit's principal owner.
 * The causes are copied into TMPSTSUBITO and marked there; the merge takes the two instalments
 * from those marks, so the table must be filled and marked before it runs. It then checks the
 * marks, the payments, the years, the maximum and the owners, in that order, and changes ANRICH
 * only when all of them pass. Units over the maximum are passed over without stopping the others.
 */
#include "merging.h"

#include "shell/funzioni.h"
#include "shell/money.h"
#include "shell/typednumbers.h"

#include <QLocale>
#include <QVariantList>

using platform::Database;

namespace Merging {

namespace {

// The year is kept beside the cause because the two instalments may belong to different years, and
// each update in merge() filters on its own.
struct Marked {
    QString codcau, codges;
};

// An adjustment causal, the only cause of another year that may give.
bool isAdjustmentCausal(Database &db, const QString &codcau)
{
    return db.scalar(QStringLiteral("select count(*) from ANCAUS where ACA_CODCAU = ? and ACA_QUOTA = 0"
                                    " and ACA_PERS = 'C' and ACA_CODCAU1 = '998'"),
                     {codcau})
               .toLongLong()
           > 0;
}

// Tells a request of amount 0 from no request at all; merge() needs the difference to decide
// whether the receiving side can take an amount.
struct Request {
    bool found = false;
    double amount = 0;
};

Request firstRequest(Database &db, const QString &codint, const QString &codper, const QString &codcau)
{
    auto q = db.query(QStringLiteral("select ifnull(ARI_IMPORTO, 0) from ANRICH where ARI_CODINT = ? and ARI_CODPER = ?"
                                     " and ARI_CODCAU = ? order by rowid limit 1"),
                      {codint, codper, codcau});
    Request r;
    if (q.next()) {
        r.found = true;
        r.amount = q.real(0);
    }
    return r;
}

}  // namespace

void fill(Database &db, bool super, const QString &code)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("delete from TMPSTSUBITO"));
    // The insertion order fixes the rowids by which rows() lists the causes; those due on the same
    // day keep their ANCAUS order.
    db.exec(QStringLiteral("insert into TMPSTSUBITO (ACA_CODSUP, ACA_CODCON, ACA_CODCAU, ACA_CODGES, AGE_DESCR, ACA_DESCR,"
                           " ACA_DTSCAD, ACA_SEL)"
                           " select c.ACA_CODSUP, c.ACA_CODCON, c.ACA_CODCAU, c.ACA_CODGES, g.AGE_DESCR, c.ACA_DESCR,"
                           " c.ACA_DTSCAD, ifnull(c.ACA_SEL, '')"
                           " from ANCAUS c join ANGEST g on g.AGE_CODGES = c.ACA_CODGES"
                           " and g.AGE_CODSUP = c.ACA_CODSUP and g.AGE_CODCON = c.ACA_CODCON")
                + (super ? QStringLiteral(" where c.ACA_CODSUP = ? and c.ACA_CODCON = ''")
                         : QStringLiteral(" where c.ACA_CODCON = ?"))
                + QStringLiteral(" order by c.ACA_DTSCAD, c.rowid"),
            {code});
    tx.commit();
}

std::vector<CauseRow> rows(Database &db)
{
    std::vector<CauseRow> out;
    auto q = db.query(QStringLiteral("select rowid, ACA_CODCAU, ACA_CODGES, AGE_DESCR, ACA_DESCR, ifnull(ACA_SEL, ''),"
                                     " ACA_DTSCAD from TMPSTSUBITO order by rowid"));
    while (q.next())
        out.push_back({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.value(6).toDate()});
    return out;
}

void mark(Database &db, qint64 rowid, const QString &sel)
{
    db.exec(QStringLiteral("update TMPSTSUBITO set ACA_SEL = ? where rowid = ?"), {sel, rowid});
}

void clearMarks(Database &db) { db.exec(QStringLiteral("update TMPSTSUBITO set ACA_SEL = ''")); }

// Goes through formatMaximum so that the opening value has the same form as a typed one.
QString defaultMaximum() { return formatMaximum(QStringLiteral("9999999999,99")); }

QString formatMaximum(const QString &text)
{
    const std::optional<double> value = parseDecimal(text, true);
    if (!value)
        return text;
    return FormatoImporto(*value);
}

std::optional<Refusal> merge(Database &db, bool super, const QString &code, const QString &maximum, Result &result)
{
    result = {};
    // The marks: one receiving and one giving instalment.
    std::vector<QVariantList> marked = db.rows(QStringLiteral("select ACA_SEL, ACA_CODCAU, ACA_CODGES from TMPSTSUBITO"
                                                              " where ifnull(ACA_SEL, '') <> '' order by ACA_SEL, rowid"));
    if (marked.empty())
        return Refusal{QStringLiteral("Selezionare dati!!")};
    std::optional<Marked> receiving, giving;
    // Each mark may fill its place once: "1" and "2" pass, while a second "1" finds the receiving
    // place taken and falls to the refusal.
    for (const QVariantList &m : marked) {
        const QString sel = m.at(0).toString();
        Marked one{m.at(1).toString(), m.at(2).toString()};
        if (sel == kReceiving && !receiving)
            receiving = one;
        else if (sel == kGiving && !giving)
            giving = one;
        else
            return Refusal{QStringLiteral("Selezionare le rate!")};  // a mark twice, or a mark of another kind
    }
    // A single mark gets through the loop and is stopped here; below this point both instalments
    // are known.
    if (!receiving || !giving)
        return Refusal{QStringLiteral("Selezionare le rate!")};

    // One payment on either cause, by whichever unit, blocks the whole merge, since the amounts it
    // was made against would change.
    if (db.scalar(QStringLiteral("select count(*) from ANPAGAM where APA_CODCAU = ? or APA_CODCAU = ?"),
                  {receiving->codcau, giving->codcau})
            .toLongLong()
        > 0)
        return Refusal{QStringLiteral("Operazione non consentita: sono già stati registrati versamenti!")};
    // Within one year any cause may give. Across years only the giving cause is tested; the
    // receiving one may be of any kind.
    if (receiving->codges != giving->codges && !isAdjustmentCausal(db, giving->codcau))
        return Refusal{QStringLiteral("La rata di scarico non è una rata di saldo!")};

    const std::optional<double> typed = parseDecimal(maximum, true);
    // Text that is no number becomes 0 and is refused with zero and negative values. Rounding
    // comes before the test, so 0.004 counts as 0 and is refused too.
    const double max = typed ? Arrotonda(*typed, 2) : 0;
    if (money::compare(max, 0) <= 0)
        return Refusal{QStringLiteral("Digitare importo minimo!"), platform::Icon::Critical, 0};

    // Opened before the units and owners are read, so that the updates rest on the same data as
    // the checks. The refusals below leave without a commit and before any update.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    std::vector<QVariantList> units = db.rows(
        super ? QStringLiteral("select AIN_CODINT from ANINTER where AIN_CODSUP = ? order by rowid")
              : QStringLiteral("select AIN_CODINT from ANINTER where AIN_CODCON = ? order by rowid"),
        {code});
    // Every unit's principal owner first: a refusal leaves every request as it was.
    std::vector<QString> owners;
    // Fills owners in step with units, so that owners[i] belongs to units[i] in the next loop. A
    // unit without a valid owner stops the merge even if it has no request.
    for (const QVariantList &u : units) {
        auto q = db.query(QStringLiteral("select APR_CODPER from ANPROP where APR_CODINT = ? and APR_PRISEC = 'P'"
                                         " order by rowid limit 1"),
                          {u.at(0)});
        if (!q.next())
            return Refusal{QStringLiteral("Nessun proprietario principale definito per l'interno!")};
        const QString owner = q.text(0);
        if (db.scalar(QStringLiteral("select count(*) from ANPERS where APE_CODPER = ?"), {owner}).toLongLong() == 0)
            return Refusal{QStringLiteral("Non trovato proprietario!")};
        owners.push_back(owner);
    }
    for (size_t i = 0; i < units.size(); ++i) {
        const QString unit = units[i].at(0).toString();
        const Request a = firstRequest(db, unit, owners[i], receiving->codcau);
        const Request b = firstRequest(db, unit, owners[i], giving->codcau);
        if (b.found && !a.found)
            continue;  // zeroing the giving request would carry its amount nowhere
        // A missing request counts as 0. A sum equal to the maximum still merges: with a maximum
        // of 100, 60 + 40 goes through, while 60 + 40.01 leaves both requests as they were.
        const double sum = a.amount + b.amount;
        if (money::compare(sum, max) > 0)
            continue;
        // With 60 receiving and 40 giving, the first becomes 100 and the second 0; the giving
        // request stays in ANRICH with amount 0 instead of being deleted.
        db.exec(QStringLiteral("update ANRICH set ARI_IMPORTO = ? where ARI_CODGES = ? and ARI_CODINT = ?"
                               " and ARI_CODPER = ? and ARI_CODCAU = ?"),
                {Arrotonda(sum, 2), receiving->codges, unit, owners[i], receiving->codcau});
        db.exec(QStringLiteral("update ANRICH set ARI_IMPORTO = 0 where ARI_CODGES = ? and ARI_CODINT = ?"
                               " and ARI_CODPER = ? and ARI_CODCAU = ?"),
                {giving->codges, unit, owners[i], giving->codcau});
        ++result.merged;
    }
    tx.commit();
    return std::nullopt;
}

}  // namespace Merging
