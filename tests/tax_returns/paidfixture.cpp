/*
 * Builds the database that the paid-invoice tests share and posts invoices into it as groups of
 * linked movement rows. Set-up adds the tax codes, accounts and suppliers that decide whether an
 * invoice counts. Posting then turns one invoice description into two to four rows joined by a
 * pointer, and hands back the code by which a test can recognise the invoice in a result.
 */
#include "paidfixture.h"

void PaidFixture::SetUp()
{
    AppTest::SetUp();
    estate().standard();
    db().exec(QStringLiteral("UPDATE ANCONDO SET ACO_CODFISC = '80000000001' WHERE ACO_CODCON = '001'"));
    db().exec(QStringLiteral("UPDATE ANSUPER SET ASU_CODFISC = '90000000001' WHERE ASU_CODSUP = '01'"));
    // Three suppliers share this cause, so they differ in name and in whether they are subject to
    // withholding, not in tax code.
    const QString w1 = QStringLiteral("W1 - Ritenute 4% codice trib. 1020");
    estate()
        .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "B01"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"}})
        .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "A01"}, {"ATI_DESCR", "ALTRO"}, {"ATI_BCA", "A"}})
        .supplier(QStringLiteral("00001"), QStringLiteral("BIANCHI"),
                  {{"AFO_CFISC", "BIANCHI"}, {"AFO_NFISC", "LUCA"}, {"AFO_TIPFAT", "SI"}, {"AFO_CODICE", w1}})
        .supplier(QStringLiteral("00002"), QStringLiteral("NERI"),
                  {{"AFO_CFISC", "NERI"}, {"AFO_TIPFAT", "NO"}, {"AFO_CODICE", w1}})
        .supplier(QStringLiteral("00003"), QStringLiteral("GIALLI"),
                  {{"AFO_CFISC", "GIALLI"}, {"AFO_TIPFAT", "SI"}, {"AFO_CODICE", "ZZ"}})
        .supplier(QStringLiteral("00004"), QStringLiteral("ROSSI"),
                  {{"AFO_CFISC", "ROSSI"}, {"AFO_NFISC", "MARIO"}, {"AFO_TIPFAT", "SI"}, {"AFO_CODICE", w1}})
        .supplier(QStringLiteral("00005"), QStringLiteral("ROSSI"),
                  {{"AFO_CFISC", "ROSSI"}, {"AFO_NFISC", "ANNA"}, {"AFO_TIPFAT", "SI"},
                   {"AFO_CODICE", "W2 - Ritenute 4% codice trib. 1019"}});
}

QString PaidFixture::post(const Invoice &in)
{
    // Ten codes are set aside for each invoice, and offsets 1 to 4 are used. The first invoice
    // takes 11 to 14, the second 21 to 24, so a test can work out a code from the posting order.
    const int base = ++number_ * 10;
    // The pointer is the code of the invoice line itself, offset 3, padded with spaces to seven
    // characters.
    const QString punt = QStringLiteral("%1").arg(base + 3, 7);
    const auto date = [](const QString &iso) { return QDate::fromString(iso, Qt::ISODate); };
    const auto line = [&](int offset, const QString &causale, const QString &tipmov, const QString &conto,
                          const QString &day, const QString &pointer, const QString &daav, double importo) {
        estate().row(QStringLiteral("ANMOVIME"),
                     {{"AMO_CODMOV", QStringLiteral("%1").arg(base + offset, 7)}, {"AMO_CODCON", in.codcon},
                      {"AMO_CODSUP", in.codsup}, {"AMO_CODGES", "0001"}, {"AMO_CODFOR", in.supplier},
                      {"AMO_TIPMOV", tipmov}, {"AMO_DTMOV", date(day)}, {"AMO_CONTO", conto}, {"AMO_SOTTO", "00"},
                      {"AMO_CAUSALE", causale}, {"AMO_IMPORTO", importo}, {"AMO_DAAV", daav},
                      {"AMO_PUNT", pointer}, {"AMO_DDFATT", date(in.invoiceDate)}, {"AMO_TOTFAT", 0.0},
                      {"AMO_IMPONIB", in.imponib}, {"AMO_SPESPA", in.spespa}, {"AMO_RITE", in.rite},
                      {"AMO_INTERESSI", 0.0}});
    };
    // An empty account leaves the row out but not its number, so the other offsets stay fixed.
    if (!in.withholdingOn.isEmpty())
        line(1, QStringLiteral("RIT LAVORI"), in.withholdingOn, QStringLiteral("$"), in.paidOverOn, punt,
             QStringLiteral("D"), in.rite);
    // 800 is the 1000 of the invoice less the default withholding of 200. It does not follow a
    // different `rite`, so a test that changes it must not rely on this amount.
    if (!in.paidOn.isEmpty())
        line(2, QStringLiteral("PAG LAVORI"), in.paidFrom, QStringLiteral("$"), in.paidOn, punt, QStringLiteral("D"),
             800);
    // The invoice line has an empty pointer because the others point to it, and it alone is on an
    // account other than '$'.
    line(3, QStringLiteral("LAVORI"), QStringLiteral("001"), QStringLiteral("10"), in.invoiceDate, QStringLiteral(""),
         QStringLiteral("D"), 1000);
    line(4, QStringLiteral("CONTRO LAVORI"), QStringLiteral("001"), QStringLiteral("$"), in.invoiceDate, punt,
         QStringLiteral("A"), 1000);
    // The padding is kept in the result; callers that compare or convert the code trim it first.
    return punt;
}
