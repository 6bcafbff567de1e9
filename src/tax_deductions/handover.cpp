/*
 * Stores the result of an allocation run in files and tables. store() writes the files as pending,
 * replaces the rows of both tables in one transaction, and publishes the files after the commit.
 * The balances left in TMPKONS are what the transfer of excess payments later reads and consumes.
 */
#include "handover.h"

#include "shell/funzioni.h"

#include <QVariant>

using DeductionRun::Working;

namespace HandOver {

namespace {

// A code that the window leaves without value is stored as the empty text.
QString handOverCode(const QString &code) { return code.isNull() ? QStringLiteral("") : code; }

// A negative column index stands for a column the run does not have and gives 0; otherwise the
// unit's share is rounded to two places.
double handOverCell(const Working &work, int column, size_t unit)
{
    return column < 0 ? 0.0 : Arrotonda(work.columns[static_cast<size_t>(column)].shares.at(unit), 2);
}

}  // namespace

void writeDeductionData(platform::Database &db, const FinalScope::Choice &choice, const Working &work)
{
    for (size_t u = 0; u < work.units.size(); ++u) {
        const QString &codint = work.units[u].codint;
        // The key is year, unit and tax year, so a repeated run replaces its own row while the
        // unit's rows for other tax years stay.
        db.exec(QStringLiteral("DELETE FROM ANDETRAZ WHERE AID_CODGES = ? AND AID_CODINT = ? AND AID_ANNO = ?"),
                {choice.codges, codint, work.taxYear});
        db.exec(QStringLiteral("INSERT INTO ANDETRAZ (AID_CODGES, AID_CODINT, AID_ANNO, AID_TOTSPESA, AID_ACCONTI) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {choice.codges, codint, work.taxYear, handOverCell(work, work.totalColumn, u),
                 handOverCell(work, work.paymentsColumn, u)});
    }
}

void writeBalances(platform::Database &db, const FinalScope::Choice &choice, const Working &work)
{
    // By unit, not by the chosen codes: a run of a whole supercondominium and one of its condominiums
    // would otherwise each leave a row for the same unit, and the transfer would take both.
    for (const DeductionRun::Unit &u : work.units)
        db.exec(QStringLiteral("DELETE FROM TMPKONS WHERE TTP_CODGES = ? AND TTP_CODINT = ?"), {choice.codges, u.codint});
    // A due date that is not valid goes in as a null value.
    const QVariant due = work.handOverDue.isValid() ? QVariant(work.handOverDue) : QVariant();
    // The deletes have finished before this loop starts, so if a unit were listed twice both its
    // rows would remain.
    for (size_t i = 0; i < work.units.size(); ++i) {
        const DeductionRun::Unit &u = work.units[i];
        // The amount keeps its sign, which the transfer relies on: -50.00 is an excess to move,
        // 50.00 is passed over.
        db.exec(QStringLiteral("INSERT INTO TMPKONS (TTP_CODSUP, TTP_CODCON, TTP_CODSCA, TTP_CODGES, TTP_CODINT, "
                               "TTP_CODPER, TTP_CODCAU, TTP_IMPORTO, TTP_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {choice.supercondominium ? handOverCode(choice.codsup) : QStringLiteral(""),
                 choice.condominium ? handOverCode(choice.codcon) : QStringLiteral(""), u.codsca, choice.codges, u.codint,
                 u.codper, handOverCode(work.handOverCausal), handOverCell(work, work.balanceColumn, i), due});
    }
}

Outcome store(platform::Database &db, const FinalScope::Choice &choice, const DeductionFiles::ListTexts &texts,
              const Working &work)
{
    Outcome out;
    DeductionFiles::Pending files;
    // The assignment inside the condition is meant: a refusal from the files ends the run before a
    // row is touched.
    if ((out.refusal = files.write(db, work, choice, texts)))
        return out;
    const bool deductionData = !choice.withoutValues && !choice.merged;
    {
        // The block bounds the transaction: an exception before commit() leaves it uncommitted.
        platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
        if (deductionData)
            writeDeductionData(db, choice, work);
        writeBalances(db, choice, work);
        transaction.commit();
    }
    // Set before publishing, so that the outcome reports the committed rows even if the renaming
    // is then refused.
    out.deductionData = deductionData;
    out.refusal = files.publish();
    return out;
}

}  // namespace HandOver
