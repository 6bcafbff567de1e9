/*
 * Works out what the marked instalment causes ask of each unit and writes the result as print
 * lines. The causes are first copied into TMPSTSUBITO, where marks are then set or cleared;
 * nothing here writes a mark back to ANCAUS. The print step is given no list of causes: it reads
 * the marked rows from that table, so the table must be filled and marked beforehand. It then
 * looks up the units and their owners, and replaces the content of TMPSTVSUBITO last.
 */
#include "instalmentprint.h"

#include "shell/funzioni.h"

using platform::Database;

namespace InstalmentPrint {

namespace {

QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

struct ChosenCause {
    QString code;
    QString descr;  // its first ten characters
    QString due;    // dd/mm/yyyy
};

struct Unit {
    QString code;
    QString label;  // three characters
    QString owner;
    QString name;   // twenty characters
};

}  // namespace

void fillCauses(Database &db, bool supercondominium, const QString &ownerCode)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPSTSUBITO"));
    // A supercondominium gets just the causes with no condominium code, null or empty; a
    // condominium is matched on its own code alone, whatever ACA_CODSUP holds.
    const QString where = supercondominium ? QStringLiteral("ACA_CODSUP = ? AND IFNULL(ACA_CODCON, '') = ''")
                                           : QStringLiteral("ACA_CODCON = ?");
    // IFNULL on both sides of the join lets a null code match an empty one, which plain equality
    // would drop. The insertion order by due date becomes the rowid order that causes() reads
    // back.
    db.exec(QStringLiteral("INSERT INTO TMPSTSUBITO (ACA_CODSUP, ACA_CODCON, ACA_CODCAU, ACA_CODGES, AGE_DESCR, "
                           "ACA_DESCR, ACA_DTSCAD, ACA_SEL) "
                           "SELECT ACA_CODSUP, ACA_CODCON, ACA_CODCAU, ACA_CODGES, AGE_DESCR, ACA_DESCR, ACA_DTSCAD, "
                           "IFNULL(ACA_SEL, '') FROM ANCAUS INNER JOIN ANGEST ON AGE_CODGES = ACA_CODGES "
                           "AND IFNULL(AGE_CODSUP, '') = IFNULL(ACA_CODSUP, '') "
                           "AND IFNULL(AGE_CODCON, '') = IFNULL(ACA_CODCON, '') WHERE ")
                + where + QStringLiteral(" ORDER BY ACA_DTSCAD, ACA_CODCAU"),
            {ownerCode});
    t.commit();
}

std::vector<Cause> causes(Database &db)
{
    std::vector<Cause> out;
    auto q = db.query(QStringLiteral("SELECT rowid, AGE_DESCR, ACA_DESCR, ACA_DTSCAD, ACA_SEL FROM TMPSTSUBITO ORDER BY rowid"));
    while (q.next())
        out.push_back({q.integer(0), q.text(1), q.text(2), QDate::fromString(q.text(3).left(10), Qt::ISODate), q.text(4)});
    return out;
}

void setMark(Database &db, qint64 id, const QString &mark)
{
    db.exec(QStringLiteral("UPDATE TMPSTSUBITO SET ACA_SEL = ? WHERE rowid = ?"), {mark, id});
}

void clearMarks(Database &db) { db.exec(QStringLiteral("UPDATE TMPSTSUBITO SET ACA_SEL = ''")); }

std::optional<Refusal> fill(Database &db, const Choice &choice)
{
    std::vector<ChosenCause> chosen;
    {
        // Sorted by mark, then by place in the list: with the third row marked "1" and the first
        // "2", the third is printed first. Two rows with the same mark are both taken.
        auto q = db.query(QStringLiteral("SELECT ACA_CODCAU, ACA_DESCR, ACA_DTSCAD FROM TMPSTSUBITO "
                                         "WHERE IFNULL(ACA_SEL, '') <> '' ORDER BY ACA_SEL, rowid"));
        while (q.next())
            chosen.push_back({q.text(0), q.text(1).left(10), DataTesto(q.value(2))});
    }
    if (chosen.empty())
        return Refusal{kNoMark};
    if (chosen.size() > size_t(kMaxCauses))
        return Refusal{kTooManyMarks};

    const QString heading = (choice.supercondominium ? QStringLiteral("SUPERCONDOMINIO ") : QStringLiteral("CONDOMINIO "))
                            + choice.ownerText;
    const QString scope = choice.supercondominium ? QStringLiteral("AIN_CODSUP") : QStringLiteral("AIN_CODCON");
    std::vector<Unit> units;
    {
        auto q = db.query(QStringLiteral("SELECT AIN_CODINT, AIN_DESCB FROM ANINTER WHERE ") + scope
                              + QStringLiteral(" = ? ORDER BY AIN_CODCON, AIN_CODSCA, AIN_CODINTORD"),
                          {choice.ownerCode});
        while (q.next())
            units.push_back({q.text(0), AllineaSinistra(q.text(1), 3), {}, {}});
    }
    for (Unit &u : units) {
        const auto owner = db.rows(QStringLiteral("SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = ? AND APR_PRISEC = 'P' "
                                                  "ORDER BY rowid LIMIT 1"),
                                   {u.code});
        if (owner.empty())
            return Refusal{QStringLiteral("Nessun proprietario principale definito per l'interno ") + u.label + QLatin1Char('!')};
        u.owner = textOf(owner.front().value(0));
        const auto person = db.rows(QStringLiteral("SELECT APE_NOMRIP FROM ANPERS WHERE APE_CODPER = ? ORDER BY rowid LIMIT 1"),
                                    {u.owner});
        if (person.empty())
            return Refusal{QStringLiteral("Non trovato proprietario per l'interno ") + u.label + QLatin1Char('!')};
        u.name = AllineaSinistra(textOf(person.front().value(0)).left(20), 20);
    }

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPSTVSUBITO"));
    const QString insert = QStringLiteral("INSERT INTO TMPSTVSUBITO (TTS_INT1, TTS_INTORD, TTS_DENOM, TTS_DESORD, "
                                          "TTS_DESCAU, TTS_DESDAT, TTS_IMPORTO) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString asked = QStringLiteral("SELECT ARI_IMPORTO FROM ANRICH WHERE ARI_CODINT = ? AND ARI_CODPER = ? "
                                         "AND ARI_CODCAU = ? ORDER BY rowid LIMIT 1");
    for (size_t position = 0; position < units.size(); ++position) {
        const Unit &u = units[position];
        // When merged, the units of one owner share the number read from the owner's code, which
        // ties their lines together; otherwise the position keeps the order of the units query.
        // Amounts are not added across units here: each unit still writes its own lines.
        const double intord = choice.merged ? Val(u.owner) : double(position);
        const QString denom = choice.merged ? u.name : u.label + QLatin1Char(' ') + u.name;
        double total = 0;
        for (size_t k = 0; k < chosen.size(); ++k) {
            // A unit with no request for the cause gets a line of 0, so that every unit has the
            // same set of lines.
            double amount = db.scalar(asked, {u.code, u.owner, chosen[k].code}, 0.0).toDouble();
            // Rounded to whole lire before it is added, so that the total matches the printed
            // figures: 1000.4 and 2000.4 give 1000 + 2000 = 3000, where rounding their sum would
            // give 3001.
            if (!choice.euro)
                amount = Arrotonda(amount * kLireEuro, 0);
            db.exec(insert, {heading, intord, denom, double(k), chosen[k].descr, chosen[k].due, amount});
            total += amount;
        }
        // The total's order number is above that of every cause: with two causes the lines carry
        // 0, 1 and 3. Its label and blank date are ten characters long, the most a cause's
        // description takes.
        db.exec(insert, {heading, intord, denom, double(chosen.size() + 1), QStringLiteral("TOTALE    "),
                         QString(10, QLatin1Char(' ')), total});
    }
    t.commit();
    return std::nullopt;
}

QString templateName(bool merged, bool euro)
{
    return QStringLiteral("stSubito") + (merged ? QString() : QStringLiteral("1")) + (euro ? QLatin1Char('E') : QLatin1Char('L'));
}

}  // namespace InstalmentPrint
