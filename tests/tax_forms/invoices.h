#pragma once

#include "support/estate.h"

#include <QDate>
#include <QString>

// The movements of one supplier invoice as the movement entry posts them: with withholding, the four
// lines RIT (on `withheldOn`), PAG (on `paidFrom`), the invoice line on '001' and CONTRO, all with
// AMO_TOTFAT 0; without withholding (`withholding` false) one movement on `paidFrom` carrying its total.
struct Invoice {
    QString codcon;
    QString codsup;
    QString codfor = QStringLiteral("00001");
    QString codges = QStringLiteral("0001");
    QDate invoiceDate = QDate(2026, 3, 1);  // AMO_DDFATT, and the invoice line's date
    QDate withheldDate = QDate(2026, 4, 16);
    QDate paidDate = QDate(2026, 3, 10);
    QString paidFrom = QStringLiteral("003");
    QString withheldOn = QStringLiteral("002");
    bool withholding = true;
    double total = 1000;
    double imponib = 1000;
    double spespa = 0;
    double alrite = 20;
    double rite = 200;
    QString conto = QStringLiteral("01");
    QString sotto = QStringLiteral("001");
    QString causale = QStringLiteral("LAVORI");
    QString daav = QStringLiteral("D");
};

// Posts INVOICE under the numbers after `number` (ten apart per invoice); returns the invoice line's number.
inline QString postInvoice(Estate estate, int &number, const Invoice &in)
{
    ++number;
    const auto code = [&](int line) { return QStringLiteral("%1").arg(number * 10 + line, 7); };
    const QString main = code(3);
    const auto line = [&](int n, const QString &causale, const QString &tipmov, const QString &conto,
                          const QString &sotto, double importo, const QString &daav, const QDate &date,
                          const QString &punt, const QString &codfor) {
        estate.row(QStringLiteral("ANMOVIME"),
                   {{"AMO_CODMOV", code(n)}, {"AMO_CODCON", in.codcon}, {"AMO_CODSUP", in.codsup},
                    {"AMO_CODGES", in.codges}, {"AMO_CODFOR", codfor}, {"AMO_TIPMOV", tipmov}, {"AMO_DTMOV", date},
                    {"AMO_CONTO", conto}, {"AMO_SOTTO", sotto}, {"AMO_CAUSALE", causale}, {"AMO_IMPORTO", importo},
                    {"AMO_DAAV", daav}, {"AMO_PUNT", punt}, {"AMO_DDFATT", in.invoiceDate},
                    {"AMO_TOTFAT", in.withholding ? 0.0 : in.total}, {"AMO_IMPONIB", in.imponib},
                    {"AMO_SPESPA", in.spespa}, {"AMO_ALRITE", n == 3 ? in.alrite : 0.0}, {"AMO_RITE", in.rite},
                    {"AMO_INTERESSI", 0.0}, {"AMO_NETTO", in.total - in.rite}});
    };
    if (!in.withholding) {
        line(3, in.causale, in.paidFrom, in.conto, in.sotto, in.total, in.daav, in.invoiceDate, QString(), in.codfor);
        return main;
    }
    line(1, QStringLiteral("RIT ") + in.causale, in.withheldOn, QStringLiteral("$"), QStringLiteral("00"), in.rite,
         QStringLiteral("D"), in.withheldDate, main, in.codfor);
    line(2, QStringLiteral("PAG ") + in.causale, in.paidFrom, QStringLiteral("$"), QStringLiteral("00"),
         in.total - in.rite, QStringLiteral("D"), in.paidDate, main, in.codfor);
    line(3, in.causale, QStringLiteral("001"), in.conto, in.sotto, in.total, in.daav, in.invoiceDate, QString(),
         in.codfor);
    line(4, QStringLiteral("CONTRO ") + in.causale, QStringLiteral("001"), QStringLiteral("$"), QStringLiteral("00"),
         in.total, QStringLiteral("A"), in.invoiceDate, main, QString());
    return main;
}
