/*
 * Answers the suppliers' windows from the ANFORN table. Work on one record passes to a shared
 * PersonRecord set up with the supplier table, prefix and fields, while the SQL of the list is
 * built here. A class gives a condition and an order gives an ORDER BY clause; recordSource and
 * searchStatement combine the same two pieces, so a search stays within the class and sequence of
 * the list. prepareSearch and prepareListPrint leave their statement behind as a named query.
 */
#include "suppliers.h"

#include "forms/deletion.h"
#include "forms/likesearch.h"
#include "recordstore.h"

namespace {

const QString kTable = QStringLiteral("ANFORN");
const QString kCode = QStringLiteral("AFO_CODFOR");

// Both ends count: AFO_TEL%1 from 1 to 10 gives ten names, AFO_TEL1 to AFO_TEL10.
QStringList numbered(const QString &pattern, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << pattern.arg(i);
    return out;
}

QStringList buildFields()
{
    QStringList f{QStringLiteral("AFO_COGNOME"),    QStringLiteral("AFO_NOME"),       QStringLiteral("AFO_INDIRIZB"),
                  QStringLiteral("AFO_INDIRIZA"),   QStringLiteral("AFO_INDIRIZA_1"), QStringLiteral("AFO_INDIRIZA_2"),
                  QStringLiteral("AFO_CAP"),        QStringLiteral("AFO_CITTA"),      QStringLiteral("AFO_PROV"),
                  QStringLiteral("AFO_TITOLO"),     QStringLiteral("AFO_NAZIONE")};
    f << numbered(QStringLiteral("AFO_TEL%1"), 1, 10) << numbered(QStringLiteral("AFO_DT%1"), 1, 10);
    f << QStringLiteral("AFO_CFISC") << QStringLiteral("AFO_NFISC") << QStringLiteral("AFO_PIVA")
      << QStringLiteral("AFO_CODFISC") << QStringLiteral("AFO_CODICE") << QStringLiteral("AFO_NATOA")
      << QStringLiteral("AFO_NATOIL") << QStringLiteral("AFO_NATOPR") << QStringLiteral("AFO_RESITALIA")
      << QStringLiteral("AFO_PROF") << QStringLiteral("AFO_TIPFAT") << QStringLiteral("AFO_ELENCOF")
      << QStringLiteral("AFO_SESSO") << QStringLiteral("AFO_NOTE") << QStringLiteral("AFO_NOMSTA1")
      << QStringLiteral("AFO_NOMSTA2") << QStringLiteral("AFO_INDIRIZB2") << QStringLiteral("AFO_INDIRIZA2")
      << QStringLiteral("AFO_CAP2") << QStringLiteral("AFO_CITTA2") << QStringLiteral("AFO_PROV2")
      << QStringLiteral("AFO_TITOLO2") << QStringLiteral("AFO_NAZIONE2");
    return f;
}

// Built on the first call rather than at program start, then shared by the later ones.
const PersonRecord &store()
{
    static const PersonRecord r(kTable, QStringLiteral("AFO_"), kCode, Suppliers::kCodeWidth, buildFields());
    return r;
}

}  // namespace

const QStringList &Suppliers::fields() { return store().fields(); }

QString Suppliers::nextCode(platform::Database &db) { return store().nextCode(db); }

bool Suppliers::nameExists(platform::Database &db, const QString &surname, const QString &name)
{
    return store().nameExists(db, surname, name);
}

// The whole text is compared, not its leading code: 'W1' alone does not match a row holding 'W1 -
// Ritenute 4% codice trib. 1020'.
bool Suppliers::causeExists(platform::Database &db, const QString &cause)
{
    return !db.scalar(QStringLiteral("SELECT TBC_CODICE FROM TBCAUSALI WHERE TBC_CODICE = ?"), {cause}).isNull();
}

QVariantMap Suppliers::load(platform::Database &db, const QString &code)
{
    return store().load(db, code);
}

QString Suppliers::save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels)
{
    return store().save(db, record, insert, offerPhoneLabels);
}

// The entry names the table and column that may hold the code, and the text of the refusal.
// Another table that comes to refer to suppliers needs an entry of its own.
std::optional<Refusal> Suppliers::remove(platform::Database &db, const QString &code)
{
    return deleteUnlessReferenced(db, kTable, kCode, code,
                                  {{QStringLiteral("ANMOVIME"), QStringLiteral("AMO_CODFOR"),
                                    QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")}});
}

// The classes exclude one another but do not cover every supplier: one with AFO_TIPFAT 'NO',
// AFO_ELENCOF 'NO' and AFO_PROF 'SI' meets no condition and shows under All only.
QString Suppliers::classCondition(Class c)
{
    switch (c) {
    case Professionals:
        return QStringLiteral("AFO_TIPFAT = 'SI' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'SI'");
    // Companies and Partnerships differ only in AFO_CODICE, compared in full with a text that
    // insertSeedRows also writes to TBCAUSALI.
    case Companies:
        return QStringLiteral("AFO_TIPFAT = 'SI' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'NO' "
                              "AND AFO_CODICE = 'W1 - Ritenute 4% codice trib. 1020'");
    case Partnerships:
        return QStringLiteral("AFO_TIPFAT = 'SI' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'NO' "
                              "AND AFO_CODICE = 'W2 - Ritenute 4% codice trib. 1019'");
    case QuadroAC:
        return QStringLiteral("AFO_TIPFAT = 'NO' AND AFO_ELENCOF = 'SI' AND AFO_PROF = 'NO'");
    case Others:
        return QStringLiteral("AFO_TIPFAT = 'NO' AND AFO_ELENCOF = 'NO' AND AFO_PROF = 'NO'");
    case All:
        break;
    }
    return {};
}

// A Null operand makes an SQL concatenation Null, hence the IFNULL for a supplier without a name.
// NAMES is not a built-in SQLite collation, so the connection has to provide it.
QString Suppliers::orderClause(Order o)
{
    return o == ByQualification ? QStringLiteral("ORDER BY AFO_INDIRIZB, (AFO_COGNOME || ' ' || IFNULL(AFO_NOME, '')) COLLATE NAMES")
                                : QStringLiteral("ORDER BY (AFO_COGNOME || ' ' || IFNULL(AFO_NOME, '')) COLLATE NAMES");
}

QString Suppliers::recordSource(Class c, Order o)
{
    const QString condition = classCondition(c);
    // For All the WHERE part drops out and ORDER BY follows the table name directly.
    return QStringLiteral("SELECT * FROM ANFORN ") +
           (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition + QLatin1Char(' ')) +
           orderClause(o);
}

const std::vector<SearchButton> &Suppliers::searches()
{
    static const std::vector<SearchButton> buttons = personSearches(
        QStringLiteral("AFO_"),
        {QStringLiteral("AFO_COGNOME"), QStringLiteral("AFO_NOME"), QStringLiteral("AFO_INDIRIZB"),
         QStringLiteral("AFO_NOMSTA2"), QStringLiteral("AFO_NFISC"), QStringLiteral("AFO_CFISC"),
         QStringLiteral("AFO_INDIRIZB2")},
        {QStringLiteral("AFO_CODFISC"), QStringLiteral("AFO_PIVA")});
    return buttons;
}

QString Suppliers::searchStatement(int n, Class c, Order o)
{
    // Buttons count from 1, the vector from 0; at() throws for a number out of range, 0 included.
    const SearchButton &button = searches().at(static_cast<size_t>(n - 1));
    const QString expression = SearchPrint::joined(button.group);
    const QString condition = classCondition(c);
    // 1=1 stands in for the empty condition of All and keeps the AND valid. One arg() call fills
    // the markers in a single pass, so a percent sign in an inserted text is not taken for a
    // marker.
    return QStringLiteral("SELECT %1 AS CAMPO, %2 FROM ANFORN WHERE %3 AND %4 %5")
        .arg(expression, button.outputs.join(QStringLiteral(", ")),
             condition.isEmpty() ? QStringLiteral("1=1") : condition, likeCondition(expression), orderClause(o));
}

bool Suppliers::prepareSearch(platform::Database &db, int n, Class c, Order o, const QString &text)
{
    const QString sql = searchStatement(n, c, o);
    const platform::Params params{likeContainsPattern(text)};
    // The probe runs the same statement and pattern that are stored below.
    if (!db.query(sql, params).next())
        return false;
    db.removeNamedQuery(QLatin1String(kSearchQuery));
    db.setNamedQuery(QLatin1String(kSearchQuery), sql, params);
    return true;
}

// No test for rows here: an empty ANFORN still gets its query stored.
void Suppliers::prepareListPrint(platform::Database &db)
{
    db.removeNamedQuery(QLatin1String(kListQuery));
    db.setNamedQuery(QLatin1String(kListQuery), QStringLiteral("SELECT * FROM ANFORN ORDER BY (AFO_COGNOME || ' ' || IFNULL(AFO_NOME, '')) COLLATE NAMES"));
}
