#pragma once

#include "movements/movements.h"
#include "support/apptest.h"

// The estate of the register and summary tests: the standard estate, a second year 2027 of ROSSI and a
// year of the supercondominium GRANDE alone; cash "101" (C), bank "110" (B), an other account "120" (A)
// and "130" without a kind; in every year the account "01" SPESE with its sub-account "001" PULIZIA,
// and in 2026 the sub-account "02"/"001" without its account row.
class RegisterTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().year("0002", "001", "01", "2027", "2027-01-01", "2027-12-31");
        estate().year("0003", "", "01", "GRANDE 2026", "2026-01-01", "2026-12-31");
        const char *types[][3] = {{"101", "CASSA", "C"}, {"110", "BANCA", "B"}, {"120", "ALTRO", "A"}, {"130", "VARIE", ""}};
        for (const auto &t : types)
            estate().row("ANTIPMOV", {{"ATI_TIPMOV", t[0]}, {"ATI_DESCR", t[1]},
                                      {"ATI_BCA", *t[2] ? QVariant(t[2]) : QVariant()}});
        for (const char *year : {"0001", "0002", "0003"}) {
            estate().finalRow(year, "01", "", "SPESE", "D");
            estate().finalRow(year, "01", "001", "PULIZIA", "D");
        }
        estate().finalRow("0001", "02", "001", "ORFANO", "D");
    }

    // A movement row as the posting rule stores it: its number right-aligned in 7 characters.
    void movement(int number, const QString &year, const QString &date, const QString &type, const QString &daav,
                  double amount, const QString &conto = "01", const QString &sotto = "001")
    {
        estate().movement(year, conto, sotto,
                          {{"AMO_CODMOV", Movements::storedNumber(QString::number(number))}, {"AMO_TIPMOV", type},
                           {"AMO_DTMOV", date}, {"AMO_DAAV", daav}, {"AMO_IMPORTO", amount},
                           {"AMO_CAUSALE", QStringLiteral("MOV %1").arg(number)}});
    }
};
