/*
 * Manages the accounts in ANTIPMOV and the flags in ANTIPCON and ANTIPSUP that mark one as
 * principal. saveAccount pairs the typed texts with accountTextColumns by position and draws a new
 * code from nextAccountCode. Each function that writes does so in one transaction. slipLayout
 * stands apart: it looks up field widths without the database.
 */
#include "banks.h"

#include "shell/newcode.h"

using platform::Database;

namespace Banks {

QString nextAccountCode(Database &db)
{
    // Codes below "100" are the program's own accounts.
    const qint64 next = nextCodeNumber(db, QStringLiteral("ANTIPMOV"), QStringLiteral("ATI_TIPMOV"), 100);
    // With 104 as the highest code the next is 105; after 999 it would be 1000, which no longer
    // fits three digits.
    if (next > 999)
        throw platform::DbError(platform::DbError::Kind::General,
                                QStringLiteral("Nessun nuovo codice disponibile per cassa / banche"));
    return QString::number(next).rightJustified(3, QLatin1Char('0'));
}

const QStringList &accountTextColumns()
{
    // Adding or moving a column here changes what each position in AccountData::texts stands for.
    static const QStringList columns{
        QStringLiteral("ATI_DESCR"), QStringLiteral("ATI_DESCONT1"), QStringLiteral("ATI_DESCONT2"),
        QStringLiteral("ATI_DESCONT3"), QStringLiteral("ATI_CONTO"), QStringLiteral("ATI_AGENZIA"),
        QStringLiteral("ATI_CIN"), QStringLiteral("ATI_ABI"), QStringLiteral("ATI_CAB"),
        QStringLiteral("ATI_IBAN"), QStringLiteral("ATI_TLIB")};
    return columns;
}

QString saveAccount(Database &db, const QString &code, const AccountData &account)
{
    const QStringList &columns = accountTextColumns();
    QStringList assignments;
    QVariantList values;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        assignments << columns.at(i) + QStringLiteral(" = ?");
        // value(i) gives an empty string when texts is shorter than the column list, where at(i)
        // would fail.
        values << account.texts.value(i);
    }
    assignments << QStringLiteral("ATI_BCA = ?") << QStringLiteral("ATI_CODBAN = ?") << QStringLiteral("ATI_DTVER = ?");
    values << account.kind << account.bankCode
           << (account.verified.isValid() ? QVariant(account.verified) : QVariant());
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    QString saved = code;
    // A new account gets a bare row first, so the one UPDATE below serves both cases. The code is
    // chosen inside the transaction that also inserts it.
    if (saved.isEmpty()) {
        saved = nextAccountCode(db);
        db.exec(QStringLiteral("INSERT INTO ANTIPMOV (ATI_TIPMOV) VALUES (?)"), {saved});
    }
    // The key goes last, after the eleven texts and the three fields added above, to match the
    // placeholder in the WHERE.
    values << saved;
    db.exec(QStringLiteral("UPDATE ANTIPMOV SET %1 WHERE ATI_TIPMOV = ?").arg(assignments.join(QStringLiteral(", "))),
            values);
    t.commit();
    return saved;
}

std::optional<Refusal> deleteAccount(Database &db, const QString &code)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    const bool used =
        db.scalar(QStringLiteral("SELECT 1 FROM ANMOVIME WHERE AMO_TIPMOV = ? LIMIT 1"), {code}).isValid()
        || db.scalar(QStringLiteral("SELECT 1 FROM ANTIPCON WHERE ATC_TIPMOV = ? LIMIT 1"), {code}).isValid()
        || db.scalar(QStringLiteral("SELECT 1 FROM ANTIPSUP WHERE ATS_TIPMOV = ? LIMIT 1"), {code}).isValid();
    if (used)
        return Refusal{QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")};
    db.exec(QStringLiteral("DELETE FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {code});
    t.commit();
    return std::nullopt;
}

void setPrincipal(Database &db, bool condo, const QString &owner, const QString &account)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    if (condo) {
        // All flags of the owner are cleared before one is set; the other way round the new
        // principal would be wiped. An account not linked to the owner leaves it with none.
        db.exec(QStringLiteral("UPDATE ANTIPCON SET ATC_PRINCIP = 0 WHERE ATC_CODCON = ?"), {owner});
        db.exec(QStringLiteral("UPDATE ANTIPCON SET ATC_PRINCIP = 1 WHERE ATC_CODCON = ? AND ATC_TIPMOV = ?"),
                {owner, account});
    } else {
        db.exec(QStringLiteral("UPDATE ANTIPSUP SET ATS_PRINCIP = 0 WHERE ATS_CODSUP = ?"), {owner});
        db.exec(QStringLiteral("UPDATE ANTIPSUP SET ATS_PRINCIP = 1 WHERE ATS_CODSUP = ? AND ATS_TIPMOV = ?"),
                {owner, account});
    }
    t.commit();
}

SlipLayout slipLayout(const QString &bankCode)
{
    // Outer blanks and case do not matter: " nov" matches NOV, and a blank code falls through to
    // the last layout.
    const QString code = bankCode.trimmed().toUpper();
    if (code == QLatin1String("NOV"))
        return {42, 42, 42, 10, 29};
    if (code == QLatin1String("CRG"))
        return {29, 29, 1, 21, 36};
    if (code == QLatin1String("COM"))
        return {32, 32, 32, 22, 26};
    if (code == QLatin1String("PAO"))
        return {40, 40, 40, 11, 11};
    if (code == QLatin1String("CRE"))
        return {33, 33, 33, 12, 25};
    return {42, 42, 42, 22, 40};
}

}  // namespace Banks
