/*
 * Turns the readings of a year and meter into values in ANMILL and defines the query that prints
 * them. The confirmation collects the values in memory first, then replaces the units' rows in one
 * transaction. It does not repeat the checks, so check has to be called and passed before it. The
 * print query is limited to the units in TMPASSMIN, a table the confirmation does not look at.
 */
#include "constant.h"

#include "shell/funzioni.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ConstantWater {

std::optional<Refusal> check(platform::Database &db, const Scope &scope)
{
    // Empty codes are ruled out before the query, which would otherwise find nothing and report
    // missing readings instead of a missing choice.
    if (scope.codges.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione!"), platform::Icon::Critical, 3};
    if (scope.codtbm.isEmpty())
        return Refusal{QStringLiteral("Selezionare contatore!"), platform::Icon::Critical, 2};
    if (!db.scalar(QStringLiteral("SELECT 1 FROM ANLETT WHERE ALE_CODGES = ? AND ALE_CODTBM = ? LIMIT 1"),
                   {scope.codges, scope.codtbm})
             .isValid())
        return Refusal{QStringLiteral("Le letture della gestione non sono ancora inserite!"), platform::Icon::Critical, 3};
    return std::nullopt;
}

void confirm(platform::Database &db, const Scope &scope)
{
    // The rows are filled by position further down, so the order of these fields must match that
    // initializer.
    struct Value {
        QString codcon, codsup, codsca, codint;
        double value;
    };
    std::vector<Value> values;
    auto q = db.query(QStringLiteral("SELECT L.ALE_CODSCA, L.ALE_CODINT, S.ASC_CODCON, L.ALE_INIZIALE, L.ALE_FINALE,"
                                     " L.ALE_MINIMO, (SELECT I.AIN_CODSUP FROM ANINTER I WHERE I.AIN_CODINT = L.ALE_CODINT)"
                                     " FROM ANLETT L JOIN ANSCALE S ON S.ASC_CODSCA = L.ALE_CODSCA"
                                     " WHERE L.ALE_CODGES = ? AND L.ALE_CODTBM = ?"),
                      {scope.codges, scope.codtbm});
    while (q.next()) {
        const bool super = !scope.codsup.isEmpty();
        double v = std::fabs(q.real(4) - q.real(3));  // an empty reading counts as 0
        // With readings 120 and 150 and a minimum of 48, the difference of 30 gives way to 48;
        // with a final reading of 200 the difference of 80 wins. The absolute value keeps a final
        // reading below the initial one from counting as negative.
        v = Arrotonda(std::max(v, q.real(5)), 2);
        // A condominium's row carries its unit's supercondominium, so the tables find one row per unit.
        values.push_back({super ? q.text(2) : scope.codcon, super ? scope.codsup : q.text(6), q.text(0), q.text(1), v});
    }
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    for (const Value &v : values) {
        // For a single condominium the delete ignores AMI_CODSUP, so a row stored under a
        // different supercondominium code is replaced as well. With a supercondominium the code is
        // part of the match, and rows under other codes stay.
        if (scope.codsup.isEmpty())
            db.exec(QStringLiteral("DELETE FROM ANMILL WHERE AMI_CODCON = ? AND AMI_CODSCA = ? AND AMI_CODINT = ?"
                                   " AND AMI_CODTBM = ?"),
                    {v.codcon, v.codsca, v.codint, scope.codtbm});
        else
            db.exec(QStringLiteral("DELETE FROM ANMILL WHERE AMI_CODSUP = ? AND AMI_CODCON = ? AND AMI_CODSCA = ?"
                                   " AND AMI_CODINT = ? AND AMI_CODTBM = ?"),
                    {v.codsup, v.codcon, v.codsca, v.codint, scope.codtbm});
        // Deleting first lets one insert serve both units that had a value and units that had
        // none.
        db.exec(QStringLiteral("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {v.codsup, v.codcon, scope.codtbm, v.codsca, v.codint, v.value});
    }
    t.commit();
}

void preparePrint(platform::Database &db, const Scope &scope, const QString &descr1, const QString &descr2,
                  const QString &descr3)
{
    // The values bind by position: the three headings fill the first columns, then come year and
    // meter. A unit with several rows in TMPASSMIN is printed once for each of them, since nothing
    // here reduces them to one.
    db.setNamedQuery(QStringLiteral("QSTACQPC"),
                     QStringLiteral("SELECT ? AS DESCR1, ? AS DESCR2, ? AS DESCR3, T.ASC_DESCR, T.AIN_DESCB, T.APE_COGNOME,"
                                    " T.APE_NOME, L.ALE_INIZIALE, L.ALE_FINALE, L.ALE_CONSUMO, L.ALE_MINIMO,"
                                    " T.ASC_CODCON, T.ASC_CODSCA, T.AIN_CODINT"
                                    " FROM TMPASSMIN T JOIN ANLETT L ON T.AIN_CODINT = L.ALE_CODINT"
                                    " AND T.AIN_CODINTORD = L.ALE_CODINTORD"
                                    " WHERE L.ALE_CODGES = ? AND L.ALE_CODTBM = ?"),
                     {descr1, descr2, descr3, scope.codges, scope.codtbm});
}

}  // namespace ConstantWater
