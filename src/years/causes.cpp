/*
 * Maintains the instalment causes of a year in ANCAUS and what depends on them: the "ZZ" rows in
 * ANCONS, the requests in ANRICH and the count AGE_RATE in ANGEST. insertInstalment and
 * deleteCause each use one transaction and tie a cause to its sub-account by the number held in
 * both ACA_CODCAU1 and ACN_SOTTO. The checks return a refusal or nothing and change no data; the
 * setters write at once without checking, so a check has to come first.
 */
#include "causes.h"

#include "schema/rowwriter.h"
#include "shell/newcode.h"
#include "shell/typednumbers.h"

using platform::Database;

namespace Causes {

QString nextNumber(Database &db, const QString &year)
{
    // 997 to 999 are kept for the program's own causes.
    const qint64 next = nextCodeNumber(db, QStringLiteral("ANCAUS"), QStringLiteral("ACA_CODCAU1"), 1,
                                       QStringLiteral("ACA_CODGES = ? AND ACA_CODCAU1 NOT IN ('997', '998', '999')"),
                                       {year});
    // Numbers 001, 002 and 998 in a year lead to 003, as the reserved ones are not counted. Once
    // 996 is taken, the next would be 997 and is refused.
    if (next >= 997)
        throw platform::DbError(platform::DbError::Kind::General,
                                QStringLiteral("Nessun nuovo numero di rata disponibile"));
    return QString::number(next).rightJustified(3, QLatin1Char('0'));
}

QString insertInstalment(Database &db, const YearOwner &owner, const QString &year, const QString &yearDescr)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // The code identifies the cause by itself, the number only within its year.
    const QString code = Years::nextCauseCode(db);
    const QString number = nextNumber(db, year);
    const QString descr = Years::instalmentDescription(number.toInt(), yearDescr);
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, "
                           "ACN_DESCR, ACN_DAAV) VALUES (?, ?, ?, 'ZZ', ?, ?, 'A')"),
            {owner.sup(), owner.con(), year, number, descr});
    // ACA_DTSCAD is not set, so checkDueDates refuses the year until a date is given; the weight 1
    // makes the row count in recountRate.
    db.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DESCR, "
                           "ACA_QUOTA, ACA_PERS, ACA_CODCAU1) VALUES (?, ?, ?, ?, ?, 1, 'N', ?)"),
            {code, owner.sup(), owner.con(), year, rowwriter::cut(QStringLiteral("ANCAUS"), QStringLiteral("ACA_DESCR"), descr), number});
    t.commit();
    return code;
}

bool hasPayments(Database &db, const QString &cause)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM ANPAGAM WHERE APA_CODCAU = ? LIMIT 1"), {cause}).isValid();
}

bool hasRequests(Database &db, const QString &cause)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM ANRICH WHERE ARI_CODCAU = ? LIMIT 1"), {cause}).isValid();
}

std::optional<Refusal> deletionRefusal(Database &db, const QString &cause)
{
    // Requests do not stand in the way here, since deleteCause removes them;
    // AllInstalments::remove is stricter and refuses on both.
    if (!hasPayments(db, cause))
        return std::nullopt;
    return Refusal{QStringLiteral("Sono stati registrati versamenti, impossibile cancellazione!")};
}

void deleteCause(Database &db, const QString &cause)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Year and number are read first, because they lead to the sub-account and are gone with the
    // ANCAUS row.
    const std::vector<QVariantList> rows =
        db.rows(QStringLiteral("SELECT ACA_CODGES, ACA_CODCAU1 FROM ANCAUS WHERE ACA_CODCAU = ?"), {cause});
    db.exec(QStringLiteral("DELETE FROM ANRICH WHERE ARI_CODCAU = ?"), {cause});
    db.exec(QStringLiteral("DELETE FROM ANCAUS WHERE ACA_CODCAU = ?"), {cause});
    if (!rows.empty()) {
        const QString year = rows.front().at(0).toString();
        db.exec(QStringLiteral("DELETE FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = ?"),
                {year, rows.front().at(1).toString()});
        // Comes after the deletion so that the removed cause is not counted.
        recountRate(db, year);
    }
    t.commit();
}

int recountRate(Database &db, const QString &year)
{
    // Null counts as weight 0: weights 1, 1, 0 and Null give 2.
    const int count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCAUS WHERE ACA_CODGES = ? "
                                               "AND IFNULL(ACA_QUOTA, 0) <> 0"),
                                {year}, 0)
                          .toInt();
    db.exec(QStringLiteral("UPDATE ANGEST SET AGE_RATE = ? WHERE AGE_CODGES = ?"), {count, year});
    return count;
}

std::optional<Refusal> checkDueDates(Database &db, const QString &year)
{
    // Looks for one cause with a weight but no date, Null or empty; a cause of weight 0 may lack
    // it.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM ANCAUS WHERE ACA_CODGES = ? AND IFNULL(ACA_QUOTA, 0) <> 0 "
                                  "AND (ACA_DTSCAD IS NULL OR ACA_DTSCAD = '') LIMIT 1"),
                   {year})
             .isValid())
        return std::nullopt;
    return Refusal{QStringLiteral("Inserire data scadenza!")};
}

void updateRequestsDueDate(Database &db, const QString &cause, const QDate &date)
{
    // Affects every request of the cause, also those whose date differed from the cause's own.
    db.exec(QStringLiteral("UPDATE ANRICH SET ARI_DTSCAD = ? WHERE ARI_CODCAU = ?"), {date, cause});
}

void setDescription(Database &db, const QString &cause, const QString &descr)
{
    db.exec(QStringLiteral("UPDATE ANCAUS SET ACA_DESCR = ? WHERE ACA_CODCAU = ?"), {descr, cause});
}

void setDueDate(Database &db, const QString &cause, const QDate &date)
{
    db.exec(QStringLiteral("UPDATE ANCAUS SET ACA_DTSCAD = ? WHERE ACA_CODCAU = ?"), {date, cause});
}

void setQuota(Database &db, const QString &cause, double quota)
{
    db.exec(QStringLiteral("UPDATE ANCAUS SET ACA_QUOTA = ? WHERE ACA_CODCAU = ?"), {quota, cause});
}

std::optional<Refusal> checkQuota(double oldQuota, const QString &newText)
{
    const QString text = newText.trimmed();
    // The weight may not cross between zero and non-zero, so an accepted change leaves the count
    // of recountRate as it was. From 0 only the exact text "0" passes; even "00" is refused.
    if (oldQuota == 0) {
        if (text == QLatin1String("0"))
            return std::nullopt;
        return Refusal{QStringLiteral("Impossibile variare quota uguale a 0 !"), platform::Icon::None};
    }
    // Zeros are refused as such; an empty or "-0" weight would turn the instalment into weight 0 too,
    // and so would a text that is no whole number.
    const std::optional<qint64> quota = parseWholeNumber(text, true);
    if (!quota || *quota == 0)
        return Refusal{QStringLiteral("Impossibile portare quota uguale a 0 !"), platform::Icon::None};
    return std::nullopt;
}

double quotaValue(const QString &text)
{
    // Text that is no whole number gives 0, so checkQuota has to run before this.
    return static_cast<double>(parseWholeNumber(text, true).value_or(0));
}

}  // namespace Causes
