#pragma once

#include "support/apptest.h"

#include "platform/clock.h"

#include <QDateTime>

// The Olmeto condominium "001" with its six device causes, each due on its own day of March 2026;
// owners ROSSI (00001: units 0005 and 0006, and unit 0009 of another condominium), D'ANGELO
// (00002: unit 0007), BIANCHI (00003: unit 0008) and VERDI (00004: second owner of 0005 only);
// suppliers ACME (00007)
// and ZETA (00008); and a device of four kinds plus one whose owner is gone. Today is 5 March 2026.
class DeviceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        platform::setClock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        Estate e = estate();
        e.condominium("001", "OLMETO").condominium("002", "ALTRO").staircase("0001", "001", "A").staircase("0002", "002", "B");
        e.unit("0005", "001", "0001", "0005").unit("0006", "001", "0001", "0006").unit("0007", "001", "0001", "0007");
        e.unit("0008", "001", "0001", "0008").unit("0009", "002", "0002", "0009");
        e.person("00001", "ROSSI", "MARIO").person("00002", "D'ANGELO", "LUCA").person("00003", "BIANCHI", "ANNA");
        e.person("00004", "VERDI", "ELSA");
        e.ownership("0005", "00001").ownership("0006", "00001").ownership("0009", "00001");
        e.ownership("0007", "00002").ownership("0008", "00003").ownership("0005", "00004", "S");
        e.supplier("00007", "ACME").supplier("00008", "ZETA");
        const QStringList causes{"003249", "003250", "003251", "003252", "003253", "003254"};
        for (int i = 0; i < causes.size(); ++i)
            e.row("ANCAUS", {{"ACA_CODCAU", causes[i]}, {"ACA_CODCON", "001"}, {"ACA_CODSUP", ""},
                             {"ACA_CODGES", "0117"}, {"ACA_DESCR", "rata"},
                             {"ACA_DTSCAD", QStringLiteral("2026-03-%1").arg(i + 1, 2, 10, QLatin1Char('0'))}});
        device("AB123", 'T', "00001");
        device("P1", 'P', "00002", "00007", "2026-01-01", "2026-12-31");
        device("BUS1", 'B', "00003");
        device("K9", 'H', "00001", "00008", "2026-02-01", "2026-06-30");
        device("ORF", 'T', "00099");
    }

    void TearDown() override
    {
        platform::setClock({});
        AppTest::TearDown();
    }

    void device(const QString &code, char kind, const QString &owner, const QString &supplier = {},
                const QString &start = {}, const QString &end = {})
    {
        estate().row("ANTPB", {{"ATP_COD", code}, {"ATP_FLAG", QString(QLatin1Char(kind))}, {"ATP_CODPER", owner},
                               {"ATP_CODFOR", supplier}, {"ATP_DTIN", start.isEmpty() ? QVariant() : QVariant(start)},
                               {"ATP_DTFI", end.isEmpty() ? QVariant() : QVariant(end)}});
    }

    // "cause unit owner amount due" of each request of the Olmeto year.
    QStringList requests()
    {
        return rows(QStringLiteral("SELECT ARI_CODCAU, ARI_CODINT, ARI_CODPER, printf('%.2f', ARI_IMPORTO), ARI_DTSCAD "
                                   "FROM ANRICH WHERE ARI_CODGES = '0117' ORDER BY ARI_CODCAU, rowid"));
    }
};
