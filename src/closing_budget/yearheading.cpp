/*
 * Builds the heading texts of a year's print from the database: ownerLines reads three texts from
 * the supercondominium's or condominium's record, titleLine the start and end dates of the year.
 * Both still give a complete result when the record is missing.
 */
#include "yearheading.h"

#include "shell/funzioni.h"

namespace YearHeading {

QStringList ownerLines(platform::Database &db, bool supercondominium, const QString &ownerCode)
{
    const auto heads =
        supercondominium
            ? db.rows(QStringLiteral("SELECT ASU_INTREN1, ASU_INTREN2, ASU_INTREN3 FROM ANSUPER WHERE ASU_CODSUP = ?"),
                      {ownerCode})
            : db.rows(QStringLiteral("SELECT ACO_INTREN1, ACO_INTREN2, ACO_INTREN3 FROM ANCONDO WHERE ACO_CODCON = ?"),
                      {ownerCode});
    QStringList lines{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    // A missing record or a NULL column leaves the "" set above, so callers can use indexes 0 to 2
    // without checking the size.
    if (!heads.empty())
        for (int i = 0; i < 3; ++i)
            if (!heads.front().value(i).isNull())
                lines[i] = heads.front().value(i).toString();
    return lines;
}

QString titleLine(platform::Database &db, const QString &word, const QString &yearCode, const QString &yearDescr)
{
    const auto rows = db.rows(QStringLiteral("SELECT AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"), {yearCode});
    // Without a year row both dates become null variants, which DataTesto then has to turn into
    // text.
    const QVariant start = rows.empty() ? QVariant() : rows.front().value(0);
    const QVariant end = rows.empty() ? QVariant() : rows.front().value(1);
    return word + QStringLiteral(" ") + yearDescr + QStringLiteral(" DAL ") + DataTesto(start) + QStringLiteral(" AL ")
           + DataTesto(end);
}

}  // namespace YearHeading
