/*
 * Reads what the slips print about an account and its condominium, and writes the generic slips to
 * a work table, one row per owner. A caller fills its context from the two reading functions,
 * passes it on with the gathered owners, and empties the tables once the rows have served. Nothing
 * is kept here between calls: all data passes through the database, the arguments and the results.
 */
#include "bankslips.h"

#include "forms/printstep.h"
#include "platform/database.h"
#include "shell/funzioni.h"

namespace BankSlips {

// Works in two reads: the ANTIPMOV row of tipmov, then the bank's name by the layout code found
// there. Without that row the second read is skipped and every text stays empty; a code missing
// from TBBANCHE leaves bankName empty.
Account account(platform::Database &db, const QString &tipmov)
{
    Account a;
    const auto rows = db.rows(QStringLiteral("SELECT ATI_CODBAN, ATI_CONTO, ATI_CIN, ATI_AGENZIA, ATI_DESCONT1,"
                                             " ATI_DESCONT2, ATI_DESCONT3, ATI_CAB, ATI_ABI, ATI_TLIB, ATI_IBAN"
                                             " FROM ANTIPMOV WHERE ATI_TIPMOV = ?"),
                              {tipmov});
    if (rows.empty())
        return a;
    // The positions follow the SELECT list, so a column added or moved there must be renumbered
    // here. A NULL reads as an empty text.
    const QVariantList &r = rows[0];
    a.codban = r[0].toString();
    a.conto = r[1].toString();
    a.cin = r[2].toString();
    a.agenzia = r[3].toString();
    a.descont1 = r[4].toString();
    a.descont2 = r[5].toString();
    a.descont3 = r[6].toString();
    a.cab = r[7].toString();
    a.abi = r[8].toString();
    a.tlib = r[9].toString();
    a.iban = r[10].toString();
    const auto bank = db.rows(QStringLiteral("SELECT TBA_DESCR FROM TBBANCHE WHERE TBA_CODBAN = ?"), {a.codban});
    if (!bank.empty())
        a.bankName = bank[0][0].toString();
    return a;
}

void descriptionLines(platform::Database &db, bool super, const QString &code, QString &line1, QString &line2)
{
    const auto rows = db.rows(super ? QStringLiteral("SELECT ASU_DESCR1, ASU_DESCR2 FROM ANSUPER WHERE ASU_CODSUP = ?")
                                    : QStringLiteral("SELECT ACO_DESCR1, ACO_DESCR2 FROM ANCONDO WHERE ACO_CODCON = ?"),
                              {code});
    // Both lines are set on each call: a code without a row clears them, so no text of an earlier
    // choice stays with the caller.
    line1 = rows.empty() ? QString() : rows[0][0].toString();
    line2 = rows.empty() ? QString() : rows[0][1].toString();
}

void fillGeneric(platform::Database &db, const std::vector<Dues::DovutoProprietario> &owners,
                 const SlipContext &context)
{
    const Account &a = context.account;
    // The emptying and the new rows share one transaction, committed after the last owner.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPSTBAN"));
    const QString insert = QStringLiteral(
        "INSERT INTO TMPSTBAN (S_TBADESCR, S_NOMSTA1, S_INDIRIZA, S_INDIRIZB, S_CAP, S_CITTA, S_PROV, S_NAZIONE,"
        " S_DESCR1, S_DESCR2, S_DESCR3, S_DESCR4, S_DTSCA1, S_DTSCA2, S_DTSCA3, S_DTSCA4, S_IMPOR1, S_IMPOR2,"
        " S_IMPOR3, S_IMPOR4, S_SOMMA, S_DESCONT1, S_DESCONT2, S_DESCONT3, S_AGENZIA, S_CIN, S_ABI, S_CAB,"
        " S_CONTO, S_TLIB, S_IBAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?, ?, ?, ?, ?, ?, ?)");
    PrintCount count(qint64(owners.size()));
    for (size_t n = 0; n < owners.size(); ++n) {
        count.step(qint64(n));
        const Dues::DovutoProprietario &o = owners[n];
        // Four instalments fit the slip; with more the total alone tells the amount.
        QString descr[4], due[4], amount[4];
        if (o.rows.size() <= 4)
            for (size_t i = 0; i < o.rows.size(); ++i) {
                // Two instalments fill places 1 and 2 and leave 3 and 4 empty; five fill none. The
                // description is cut to 20 characters.
                descr[i] = AllineaSinistra(o.rows[i].descr, 30).left(20);
                due[i] = DataTesto(o.rows[i].due);
                amount[i] = AllineaDestra(FormatoImporto(o.rows[i].amount), 12);
            }
        QVariantList values{a.bankName, o.name, o.addressA, o.addressB, o.postcode, o.city, o.province,
                            o.nation == QLatin1String("ITALIA") ? QString() : o.nation};
        // Goes column by column, in the order of the INSERT: four descriptions, four dates, four
        // amounts. With 8 values before and 11 after, these 12 make up the 31 parameters.
        for (const QString *column : {descr, due, amount})
            for (int i = 0; i < 4; ++i)
                values << column[i];
        values << FormatoImporto(o.total) << a.descont1 << a.descont2 << a.descont3 << a.agenzia << a.cin << a.abi
               << a.cab << a.conto + QLatin1Char(' ') << a.tlib << a.iban;
        db.exec(insert, values);
    }
    count.finish();
    tx.commit();
}

void empty(platform::Database &db)
{
    db.exec(QStringLiteral("DELETE FROM TMPSTBAN"));
    Dues::empty(db);
}

}  // namespace BankSlips
