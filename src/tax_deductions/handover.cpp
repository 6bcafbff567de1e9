#include "handover.h"

#include "closing_final/adjustment.h"
#include "shell/funzioni.h"

using DeductionRun::Working;

namespace HandOver {

namespace {

double handOverCell(const Working &work, int row, size_t unit)
{
    return row < 0 ? 0.0 : Arrotonda(work.run.table.rows[static_cast<size_t>(row)].shares.at(unit), 2);
}

}  // namespace

void writeDeductionData(platform::Database &db, const FinalScope::Choice &choice, const Working &work)
{
    for (size_t u = 0; u < work.run.units.size(); ++u) {
        const QString &codint = work.run.units[u].codint;
        db.exec(QStringLiteral("DELETE FROM ANDETRAZ WHERE AID_CODGES = ? AND AID_CODINT = ? AND AID_ANNO = ?"),
                {choice.codges, codint, work.taxYear});
        db.exec(QStringLiteral("INSERT INTO ANDETRAZ (AID_CODGES, AID_CODINT, AID_ANNO, AID_TOTSPESA, AID_ACCONTI) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {choice.codges, codint, work.taxYear, handOverCell(work, work.totalRow, u),
                 handOverCell(work, work.paymentsRow, u)});
    }
}

Outcome store(platform::Database &db, const FinalScope::Choice &choice, const DeductionFiles::ListTexts &texts,
              const Working &work)
{
    Outcome out;
    DeductionFiles::Pending files;
    if ((out.refusal = files.write(work, choice, texts)))
        return out;
    const bool deductionData = !choice.withoutValues && !choice.merged;
    {
        platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
        if (deductionData)
            writeDeductionData(db, choice, work);
        Adjustment::writeBalances(db, choice, work.run.units, work.run.table, work.handOver.code, work.handOver.due,
                                  Adjustment::Target::Transfer);
        transaction.commit();
    }
    out.deductionData = deductionData;
    out.refusal = files.publish();
    return out;
}

}  // namespace HandOver
