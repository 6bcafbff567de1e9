/*
 * Checks the saving and deletion rules of condominiums and supercondominiums directly on the
 * database, without windows. Saving a new record picks the next code and writes the linked rows
 * with it, while saving an existing one rewrites the record alone. Deletion returns a result whose
 * message is empty on success and kRelatedData when other tables still name the code. Failure to
 * save is reported differently, by a platform::DbError exception.
 */
#include "condofixture.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"

TEST_F(CondoTest, NewCondominiumTakesCodeLinkAndFirstStaircaseTogether)
{
    QVariantMap record{{"ACO_DESCRB", "ROSSI"}, {"ACO_CITTA", "GENOVA"}, {"ACO_CODSUP", ""}};
    // The last argument tells a new record from a change. For a new one the code is returned and
    // also put into the record, so the caller can go on using the same map.
    EXPECT_EQ(Condominiums::save(db(), record, true), "001");
    EXPECT_EQ(record.value("ACO_CODCON"), "001");
    // The new condominium is linked at once to account 004 as principal, and its first staircase
    // is described as "*".
    EXPECT_EQ(db().rows("SELECT ATC_TIPMOV, ATC_CODCON, ATC_PRINCIP FROM ANTIPCON"),
              (std::vector<QVariantList>{{"004", "001", 1}}));
    EXPECT_EQ(db().rows("SELECT ASC_CODSCA, ASC_CODCON, ASC_DESCR FROM ANSCALE"),
              (std::vector<QVariantList>{{"001", "001", "*"}}));
    // No supercondominium is kept as an empty code, the typed city joins the list without a province.
    EXPECT_EQ(db().scalar("SELECT ACO_CODSUP FROM ANCONDO").toString(), "");
    EXPECT_EQ(db().rows("SELECT CITTA, PR FROM TBCITTA"), (std::vector<QVariantList>{{"GENOVA", QVariant()}}));
}

TEST_F(CondoTest, CodesFollowTheHighestInUse)
{
    addCondominium("007", "A");
    addCondominium("009", "B");
    addStaircase("041", "007", "*");  // staircase codes run over every condominium
    QVariantMap record{{"ACO_DESCRB", "C"}};
    // The next code is the highest plus one, so 009 gives 010 and the gap at 008 stays unused. The
    // staircase code is counted apart: 041 belongs to condominium 007, yet the new one gets 042.
    EXPECT_EQ(Condominiums::save(db(), record, true), "010");
    EXPECT_EQ(column("SELECT ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = '010'"), QStringList{"042"});
}

// A data folder holds "001" to "999" and "01" to "99": past the last code a new one is refused with the
// limit, and nothing of it is written.
TEST_F(CondoTest, PastTheLastCodeANewOneIsRefusedWithTheLimit)
{
    // The recursion stops at 998, which leaves exactly one code free. %03d pads with zeros, so the
    // codes have the three-digit form that save gives out.
    db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 998) "
              "INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB) SELECT printf('%03d', i), 'C' FROM n");
    QVariantMap record{{"ACO_DESCRB", "ULTIMO"}};
    EXPECT_EQ(Condominiums::save(db(), record, true), "999");
    QVariantMap next{{"ACO_DESCRB", "OLTRE"}};
    try {
        Condominiums::save(db(), next, true);
        // ADD_FAILURE records the failure without throwing, so the handler below is not entered by
        // it.
        ADD_FAILURE() << "a thousandth condominium was written";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.message(), "Raggiunto il numero massimo di 999 condomini nell'archivio: impossibile inserirne altri!");
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANCONDO").toInt(), 999);
    // The 998 rows were inserted directly, without links or staircases. The single row in each
    // table therefore belongs to condominium 999, and the refused one has left none.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANTIPCON").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANSCALE").toInt(), 1);

    db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
              "INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB) SELECT printf('%02d', i), 'S' FROM n");
    QVariantMap super{{"ASU_DESCRB", "OLTRE"}};
    EXPECT_THROW(Supercondominiums::save(db(), super, true), platform::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANSUPER").toInt(), 99);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANTIPSUP").toInt(), 0);
}

TEST_F(CondoTest, TextsCutToTheirColumnKeepWholeCharacters)
{
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");  // two UTF-16 units
    // 19 letters and the pair make 21 UTF-16 units. A plain cut at 20 would keep half of the pair,
    // so the whole character is dropped and 19 letters remain.
    QVariantMap record{{"ACO_DESCRB", QString(19, 'A') + smile}};  // the column takes 20
    const QString code = Condominiums::save(db(), record, true);
    EXPECT_EQ(column("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODCON = ?", {code}), QStringList{QString(19, 'A')});
}

TEST_F(CondoTest, ModifyRewritesTheEditedFieldsOnly)
{
    addCondominium("003", "OLD");
    db().exec("UPDATE ANCONDO SET ACO_UNRC = 12, ACO_CITTA = 'PISA' WHERE ACO_CODCON = '003'");
    QVariantMap record = Condominiums::load(db(), "003");
    record["ACO_DESCRB"] = "NEW";
    record["ACO_CITTA"] = "";
    EXPECT_EQ(Condominiums::save(db(), record, false), "003");
    // ACO_UNRC keeps its 12 through load and save, and the emptied city is stored as NULL, not as
    // an empty text.
    EXPECT_EQ(db().rows("SELECT ACO_DESCRB, ACO_CITTA, ACO_UNRC FROM ANCONDO"),
              (std::vector<QVariantList>{{"NEW", QVariant(), 12.0}}));
    // Saving with false adds neither an account link nor a staircase. The fixture's direct insert
    // made none either, so both tables stay empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPCON"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSCALE"), 0);
}

TEST_F(CondoTest, DeletionRefusedWhileAnyDependentTableNamesTheCondominium)
{
    const char *dependents[][2] = {{"ANSCALE", "ASC_CODCON"}, {"ANINTER", "AIN_CODCON"},  {"ANPROP", "APR_CODCON"},
                                   {"ANMILL", "AMI_CODCON"},  {"ANTBMILL", "ATB_CODCON"}, {"ANTIPCON", "ATC_CODCON"},
                                   {"ANGEST", "AGE_CODCON"},  {"ANCAUS", "ACA_CODCON"},   {"ANMOVIME", "AMO_CODCON"},
                                   {"ANSPERS", "ASS_CODCON"}, {"ANPREV", "APV_CODCON"},   {"ANCONS", "ACN_CODCON"},
                                   {"ANTESTI", "ATA_CODCON"}, {"ANPAGAM", "APA_CODCON"},  {"ANRICH", "ARI_CODCON"}};
    addCondominium("005", "X");
    addCondominium("006", "Y");
    // One dependent row exists at a time, so each table has to block the deletion by itself.
    // Without the DELETE at the end of a pass, the row left behind would cause the next refusal
    // and hide a table that is not checked.
    for (const auto &d : dependents) {
        SCOPED_TRACE(d[0]);
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('005')").arg(QLatin1String(d[0]), QLatin1String(d[1])));
        EXPECT_EQ(messageOf(Condominiums::remove(db(), "005")), kRelatedData);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONDO WHERE ACO_CODCON = '005'"), 1);
        db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(d[0])));
    }
    // A row of another condominium does not stand in the way.
    db().exec("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON) VALUES ('001', '006')");
    EXPECT_EQ(messageOf(Condominiums::remove(db(), "005")), "");
    EXPECT_EQ(column("SELECT ACO_CODCON FROM ANCONDO"), QStringList{"006"});
}

TEST_F(CondoTest, NewSupercondominiumTakesTwoDigitCodeAndPrincipalCashLink)
{
    QVariantMap record{{"ASU_DESCRB", "   "}};
    // A description of blanks is accepted and stored as typed; save does not trim or refuse it.
    EXPECT_EQ(Supercondominiums::save(db(), record, true), "01");
    EXPECT_EQ(db().rows("SELECT ATS_TIPMOV, ATS_CODSUP, ATS_PRINCIP FROM ANTIPSUP"),
              (std::vector<QVariantList>{{"004", "01", 1}}));
    EXPECT_EQ(db().scalar("SELECT ASU_DESCRB FROM ANSUPER").toString(), "   ");

    addSupercondominium("02", "B");
    addSupercondominium("07", "C");
    QVariantMap next{{"ASU_DESCRB", "D"}};
    // The highest code is 07, so the next is 08, although 03 to 06 are free.
    EXPECT_EQ(Supercondominiums::save(db(), next, true), "08");
}

TEST_F(CondoTest, SupercondominiumDeletionGuardsItsDataAndTakesItsLinks)
{
    const char *dependents[][2] = {{"ANCONDO", "ACO_CODSUP"}, {"ANGEST", "AGE_CODSUP"},  {"ANTBMILL", "ATB_CODSUP"},
                                   {"ANPREV", "APV_CODSUP"},  {"ANCONS", "ACN_CODSUP"}, {"ANMOVIME", "AMO_CODSUP"}};
    QVariantMap record{{"ASU_DESCRB", "S"}};
    const QString code = Supercondominiums::save(db(), record, true);
    // A second link, beside the principal one written by save, which is why the counts below
    // expect 2.
    db().exec("INSERT INTO ANTIPSUP (ATS_TIPMOV, ATS_CODSUP) VALUES ('010', ?)", {code});
    for (const auto &d : dependents) {
        SCOPED_TRACE(d[0]);
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(d[0]), QLatin1String(d[1])), {code});
        // A refusal must leave the links in place too: they go only together with the
        // supercondominium. ANTIPSUP is not among the dependents, whereas ANTIPCON does block the
        // deletion of a condominium.
        EXPECT_EQ(messageOf(Supercondominiums::remove(db(), code)), kRelatedData);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANSUPER"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPSUP"), 2);
        db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(d[0])));
    }
    EXPECT_EQ(messageOf(Supercondominiums::remove(db(), code)), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSUPER"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPSUP"), 0);

    // The freed code goes to the next one, which starts clean: its only link is its own.
    QVariantMap again{{"ASU_DESCRB", "T"}};
    // The table is empty again, so the highest code plus one gives "01" a second time. A link to
    // 010 left from the deleted record would now attach itself to the new one.
    EXPECT_EQ(Supercondominiums::save(db(), again, true), code);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPSUP WHERE ATS_CODSUP = ?", {code}), 1);
}
