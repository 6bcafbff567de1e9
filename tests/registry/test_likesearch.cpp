/*
 * Searches people and suppliers by surname with LIKE conditions, over names that differ only in
 * accent, case or a wildcard character. SetUp() gives both tables the same names, so a search that
 * folds too much or too little returns the wrong number of rows. One test sends typed text through
 * the pattern functions and a plain query, the other through a record set's findFirst() and the
 * named queries that the two prepare calls store.
 */
#include "registryfixture.h"

#include "forms/likesearch.h"
#include "registry/owners.h"
#include "registry/searchprint.h"
#include "registry/suppliers.h"

#include "platform/recordset.h"

namespace {

class LikeSearchTest : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Near twins make a loose match visible: an unescaped "_" in "a_" would bring AXB along
        // with A_B, and ignoring the accent would bring NICOLO with NICOLÒ.
        const char *const surnames[] = {"NICOLÒ", "NICOLO", "Nicola", "PERÈ", "PERE", "SCONTO 50% SRL", "SCONTO 50 SRL",
                                        "A_B", "AXB", "ΣΟΦΊΑ"};
        int code = 0;
        for (const char *s : surnames) {
            const QString surname = QString::fromUtf8(s);
            // Zero padding, 1 to "00001", makes the text order of the codes the insertion order,
            // which found() sorts by.
            const QString padded = QStringLiteral("%1").arg(++code, 5, 10, QLatin1Char('0'));
            addPerson(padded, surname);
            db().exec(QStringLiteral("INSERT INTO ANFORN (AFO_CODFOR, AFO_COGNOME) VALUES (?, ?)"), {padded, surname});
        }
    }

    QStringList found(const QString &pattern)
    {
        QStringList out;
        platform::Query q = db().query(QStringLiteral("SELECT APE_COGNOME FROM ANPERS WHERE ") +
                                           likeCondition(QStringLiteral("APE_COGNOME")) +
                                           QStringLiteral(" ORDER BY APE_CODPER"),
                                       {pattern});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

}  // namespace

TEST_F(LikeSearchTest, FoldsUnicodeCaseKeepsAccentsAndTakesWildcardsLiterally)
{
    struct Case {
        const char *typed;
        bool prefix;
        QStringList found;
    };
    const Case cases[] = {
        {"nicolò", true, {"NICOLÒ"}},
        {"NICOLÒ", true, {"NICOLÒ"}},
        {"nicol", true, {"NICOLÒ", "NICOLO", "Nicola"}},
        {"nicolo", true, {"NICOLO"}},  // the accent counts
        {"è", false, {"PERÈ"}},
        {"pere", true, {"PERE"}},
        {"50%", false, {"SCONTO 50% SRL"}},
        {"a_", true, {"A_B"}},
        {"σοφ", true, {"ΣΟΦΊΑ"}},
        {"%", true, {}},  // a wildcard alone would take every name
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(found(c.prefix ? likePrefixPattern(typed) : likeContainsPattern(typed)), c.found);
    }
}

TEST_F(LikeSearchTest, TypeAheadAndStoredSearchesFindAccentedCapitals)
{
    // The lists' type-ahead moves through the record set with the same condition.
    platform::Recordset rs(db(), QStringLiteral("SELECT * FROM ANPERS ORDER BY APE_COGNOME"));
    // The field is in lower case here and in capitals below: the condition must work with either.
    rs.findFirst(likeCondition(QStringLiteral("ape_cognome")), {likePrefixPattern(QStringLiteral("perè"))});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("APE_COGNOME")).toString(), QStringLiteral("PERÈ"));

    const QString typed = QStringLiteral("nicolò");
    // Both calls take the text as typed, so the pattern is built behind them.
    ASSERT_TRUE(SearchPrint::prepare(db(), QLatin1String(Owners::kSearchQuery), QStringLiteral("ANPERS"),
                                     Owners::searches().front(), typed));
    ASSERT_TRUE(Suppliers::prepareSearch(db(), 1, Suppliers::All, Suppliers::BySurname, typed));
    for (const char *name : {Owners::kSearchQuery, Suppliers::kSearchQuery}) {
        SCOPED_TRACE(name);
        const auto q = db().namedQuery(QLatin1String(name));
        const auto rows = db().rows(q.sql, q.params);
        // NICOLO is seeded too and would be a second row if the accent were ignored.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("NICOLÒ"));  // CAMPO, the joined fields
    }
}
