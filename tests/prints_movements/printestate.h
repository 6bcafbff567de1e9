/*
 * Sets up a small estate in the test database and gives the print tests their helpers. A test
 * posts movements with move, builds a request, runs the print and compares what printed or codes
 * read back from TMPMOVSTA. The chart of accounts is not part of SetUp: a test that needs it calls
 * printDay or adds the rows itself.
 */
#pragma once

#include "support/apptest.h"

#include "prints_movements/movementprint.h"

#include "platform/clock.h"

#include <QDateTime>

// Two condominiums of a supercondominium with years of their own, the supercondominium's own year,
// two bank accounts and an other account (one with an apostrophe), and a supplier with one too.
class PrintEstate : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Estate e = estate();
        // A year is given either a condominium or a supercondominium as its owner and the other
        // code is left empty; move depends on this when it looks the owner up.
        e.supercondominium(QStringLiteral("01"), QStringLiteral("GRANDE"))
            .condominium(QStringLiteral("001"), QStringLiteral("ROSSI"), QStringLiteral("01"))
            .condominium(QStringLiteral("002"), QStringLiteral("VERDI"), QStringLiteral("01"))
            .year(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("ROSSI 2004"), QStringLiteral("2004-01-01"))
            .year(QStringLiteral("0002"), QStringLiteral("001"), {}, QStringLiteral("ROSSI 2003"), QStringLiteral("2003-01-01"))
            .year(QStringLiteral("0003"), QStringLiteral("002"), {}, QStringLiteral("VERDI 2004"), QStringLiteral("2004-01-01"))
            .year(QStringLiteral("0004"), {}, QStringLiteral("01"), QStringLiteral("GRANDE 2004"), QStringLiteral("2004-01-01"))
            .supplier(QStringLiteral("00001"), QStringLiteral("D'ANGELO SRL"))
            .supplier(QStringLiteral("00002"), QStringLiteral("BIANCHI"), {{QStringLiteral("AFO_NOME"), QStringLiteral("LUCA")}});
        // The last argument goes to ATI_BCA and parts the bank accounts, "B", from the other
        // account, "A".
        account(QStringLiteral("100"), QStringLiteral("Banca dell'Adriatico"), QStringLiteral("B"));
        account(QStringLiteral("101"), QStringLiteral("BANCA DUE"), QStringLiteral("B"));
        account(QStringLiteral("102"), QStringLiteral("DEPOSITO"), QStringLiteral("A"));
    }

    void TearDown() override
    {
        // Done whether or not printDay ran, so that a day fixed there does not carry over into a
        // later test.
        platform::setClock(QDateTime());
        AppTest::TearDown();
    }

    // The day the print windows are tried on, and the final-accounts rows of the first year's movements.
    void printDay()
    {
        platform::setClock(QDateTime(QDate(2005, 3, 3), QTime(10, 0)));
        // The row with an empty sub-account is the account's own; 10/001, where move posts by
        // default, has a second row.
        estate().finalRow("0001", "10", "", "SPESE GENERALI", "D").finalRow("0001", "10", "001", "PULIZIA", "D");
    }

    void account(const QString &code, const QString &descr, const QString &bca)
    {
        estate().row(QStringLiteral("ANTIPMOV"), {{QStringLiteral("ATI_TIPMOV"), code},
                                                  {QStringLiteral("ATI_DESCR"), descr},
                                                  {QStringLiteral("ATI_BCA"), bca}});
    }

    // A movement of a year in the form the posting rule writes it: the year's owner on the movement.
    void move(const QString &codmov, const QString &codges, const QString &tipmov, const QString &date,
              const QString &daav, double amount, const Estate::Fields &more = {})
    {
        // The owner is read from the year, so the year must exist before a movement is posted to
        // it.
        const QVariant codcon = value(QStringLiteral("SELECT AGE_CODCON FROM ANGEST WHERE AGE_CODGES = ?"), {codges});
        // The supercondominium's code is taken only when the year has no condominium: year 0001
        // has 001, so its movements get an empty AMO_CODSUP.
        const QVariant codsup = value(QStringLiteral("SELECT CASE WHEN AGE_CODCON = '' THEN AGE_CODSUP ELSE '' END "
                                                     "FROM ANGEST WHERE AGE_CODGES = ?"), {codges});
        Estate::Fields f{{QStringLiteral("AMO_CODMOV"), codmov},
                         {QStringLiteral("AMO_CODCON"), codcon},
                         {QStringLiteral("AMO_CODSUP"), codsup},
                         {QStringLiteral("AMO_TIPMOV"), tipmov},
                         {QStringLiteral("AMO_DTMOV"), date},
                         {QStringLiteral("AMO_DTVAL"), date},
                         {QStringLiteral("AMO_DAAV"), daav},
                         {QStringLiteral("AMO_IMPORTO"), amount},
                         {QStringLiteral("AMO_CAUSALE"), QStringLiteral("mov ") + codmov}};
        // These go in last because insert replaces the value of an equal key; a test can thus
        // override AMO_DTVAL, otherwise the movement date, or AMO_CODCON.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            f.insert(it.key(), it.value());
        estate().movement(codges, QStringLiteral("10"), QStringLiteral("001"), f);
    }

    // The default dates are the text of an unfilled date mask, which the print accepts as no
    // period at all.
    static PrintRequest request(PrintKind kind, const QString &start = QStringLiteral("__/__/____"),
                                const QString &end = QStringLiteral("__/__/____"))
    {
        PrintRequest r;
        r.kind = kind;
        r.start = start;
        r.end = end;
        r.layout = QStringLiteral("D");
        return r;
    }

    // The print's rows in the order written: "PERIODO|DESCRB|CODMOV|DARE|AVERE".
    QStringList printed()
    {
        // NULL and empty text look alike in these strings; a test that must tell them apart asks
        // IS NULL itself.
        return rows(QStringLiteral("SELECT PERIODO, DESCRB, CODMOV, DARE, AVERE FROM TMPMOVSTA ORDER BY rowid"));
    }
    QStringList codes()
    {
        // The opening row has no movement code, so this condition leaves the movement lines.
        return rows(QStringLiteral("SELECT CODMOV FROM TMPMOVSTA WHERE CODMOV IS NOT NULL ORDER BY CODMOV"));
    }
};
