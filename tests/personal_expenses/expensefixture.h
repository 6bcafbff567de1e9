#pragma once

#include "support/apptest.h"

#include "personal_expenses/allocation.h"

// The standard estate with its year's chart and movements subject to allocation, numbered as the
// movement windows number them.
class ExpenseTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .finalRow("0001", "10", "", "SPESE GENERALI", "D")
            .finalRow("0001", "10", "001", "PULIZIE", "D");
        addMovement("1", 100.00);
    }

    // A movement of year 0001 of condominium ROSSI on account 10/001, unless MORE says otherwise.
    void addMovement(const QString &number, double amount, const Estate::Fields &more = {})
    {
        Estate::Fields fields{{"AMO_CODMOV", key(number)}, {"AMO_CODCON", "001"}, {"AMO_CODSUP", "01"},
                              {"AMO_IMPORTO", amount}, {"AMO_DAAV", "D"}, {"AMO_RIP", "S"},
                              {"AMO_DTMOV", "2026-03-01"}, {"AMO_TIPMOV", "001"}, {"AMO_CAUSALE", "PULIZIA SCALE"}};
        for (auto it = more.begin(); it != more.end(); ++it)
            fields.insert(it.key(), it.value());
        estate().movement(fields.value("AMO_CODGES", "0001").toString(), fields.value("AMO_CONTO", "10").toString(),
                          fields.value("AMO_SOTTO", "001").toString(), fields);
    }

    static QString key(const QString &number) { return QString(7 - number.size(), QLatin1Char(' ')) + number; }

    ExpenseMovement movement(const QString &number) { return *Allocation::readMovement(db(), key(number)); }

    QStringList expenses()
    {
        return rows("SELECT ASS_CODMOV, ASS_CODINT, ASS_CODPER, ASS_IMPORTO FROM ANSPERS ORDER BY rowid");
    }
};
