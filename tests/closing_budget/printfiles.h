#pragma once

#include "support/apptest.h"

#include "closing_budget/allocationfile.h"
#include "closing_budget/budgetrun.h"

#include "shell/globals.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

// ROSSI of the standard estate headed "CONDOMINIO DELL'UNITÀ", VIA ROMA 10, 10100 TORINO; units A1, A2,
// A3 (staircase A) and B1, B1 owned by BIANCHI ANNA as A1 is; a budget of SPESE GENERALI 1200 by
// PROPRIETA (250 each of 1000, "mill.") and RISCALDAMENTO 100 by a three-decimal table (1, 3, 4 of 8,
// "mc", none for B1); two instalments of weights 1 and 2. The program's folder is a temporary one.
class PrintFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setProgramFolder(folder.path());
        estate().standard();
        db().exec("UPDATE ANCONDO SET ACO_INTRIP1 = ?, ACO_INTRIP2 = ?, ACO_CAP = ? WHERE ACO_CODCON = '001'",
                  {QStringLiteral("CONDOMINIO DELL'UNITÀ"), "VIA ROMA 10", "10100"});
        const char *units[][3] = {{"0001", "A1", "BIANCHI ANNA"}, {"0002", "A2", "NERI LUCA"},
                                  {"0003", "A3", "D'ALBERTI PIA"}, {"0004", "B1", "CONTI UGO"}};
        for (int i = 0; i < 4; ++i) {
            db().exec("UPDATE ANINTER SET AIN_DESCB = ? WHERE AIN_CODINT = ?", {units[i][1], units[i][0]});
            db().exec("UPDATE ANPERS SET APE_NOMRIP = ? WHERE APE_CODPER = ?",
                      {units[i][2], QStringLiteral("0000%1").arg(i + 1)});
        }
        db().exec("UPDATE ANPROP SET APR_CODPER = '00001' WHERE APR_CODINT = '0004'");
        db().exec("UPDATE ANTBMILL SET ATB_MIS = 'mill.' WHERE ATB_CODTBM = '0001'");
        estate().table("0003", "001", "", "RISCALDAMENTO", 8, "mc", {{"ATB_DECIM", 3}});
        estate().value("0003", "0001", 1).value("0003", "0002", 3).value("0003", "0003", 4);
        estate()
            .budgetRow("0001", "01", "", "SPESE GENERALI", "D", 1200, "0001")
            .budgetRow("0001", "02", "", "RISCALDAMENTO", "D", 100, "0003")
            .cause("000001", "0001", "001", 1, "2026-03-31")
            .cause("000002", "0001", "002", 2, "2026-06-30", "N", {{"ACA_DESCR", "RATA DELL'ESTATE"}});
    }

    void TearDown() override
    {
        setProgramFolder({});
        AppTest::TearDown();
    }

    static Allocation::Choice rossi(bool withoutValues = false, bool merged = false)
    {
        Allocation::Choice c;
        c.codcon = "001";
        c.codsup = "";
        c.codges = "0001";
        c.condominium = true;
        c.condominiumText = "ROSSI";
        c.roundingText = "1,00";
        c.withoutValues = withoutValues;
        c.merged = merged;
        return c;
    }

    static AllocationFile::ListTexts texts() { return {"GRANDE", "ROSSI", "", "2026"}; }

    Allocation::WorkingSet load(const Allocation::Choice &c)
    {
        Allocation::WorkingSet set;
        EXPECT_FALSE(Allocation::load(db(), c, false, set, [](const QString &) {}));
        return set;
    }

    BudgetRun::Result run(const Allocation::Choice &c)
    {
        return BudgetRun::run(db(), c, texts(), false, [](const QString &) {});
    }

    QString path(const QString &name) const { return folder.filePath(QStringLiteral("PREVENTIVI/") + name); }
    bool exists(const QString &name) const { return QFile::exists(path(name)); }

    QByteArray bytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file's lines: each must end in CR LF, the bytes are Windows-1252.
    QStringList lines(const QString &name) const
    {
        const QByteArray raw = bytes(name);
        EXPECT_TRUE(raw.endsWith("\r\n")) << name.toStdString();
        EXPECT_EQ(raw.count("\n"), raw.count("\r\n")) << name.toStdString();
        QStringDecoder decode("Windows-1252");
        QStringList out = QString(decode(raw)).split(QStringLiteral("\r\n"));
        out.removeLast();
        return out;
    }

    QTemporaryDir folder;
};

inline const QString k24 = QString(24, QLatin1Char(' '));
inline QString left24(const char *text) { return QString::fromUtf8(text).leftJustified(24); }

// The heading lines the allocation and millesimal listings of ROSSI's 2026 budget share.
inline QStringList allocationHeading()
{
    return {QStringLiteral("CONDOMINIO DELL'UNITÀ").leftJustified(50) + "RIPARTO PREVENTIVO",
            QStringLiteral("VIA ROMA 10").leftJustified(50) + "2026", QString(50, ' '), "10100 TORINO", "", ""};
}
