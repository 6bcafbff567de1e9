/*
 * Builds the mailing list of a circular in the work table TMPCIRETI and serves it to letters,
 * labels and address files. rebuild fills the table and must come before the rest; mark, invert
 * and unmarkAll then set APR_SELEZ, where 'S' means chosen. recipients, the labels query and
 * Rol::addresses read the chosen rows that have a person, grouped so that repeated rows yield one
 * entry. Rol::write works on the addresses handed to it, not on the table, and returns either the
 * files written or a refusal after removing them.
 */
#include "circulars.h"

#include "platform/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Circulars {

namespace {

// %1 is the description column, %2 an extra join, %3 the scope, %4 the principal filter and %5 the
// order. The six placeholders of the SELECT list come before those of %3, which sets the binding
// order. The LEFT JOIN keeps ANPROP rows without a person; the readers leave these out by
// APE_CODPER IS NOT NULL, though total still counts them.
const QString kInsert = QStringLiteral(
    "INSERT INTO TMPCIRETI (APR_SELEZ, APR_PRISEC, APR_RESID, ASC_DESCR, AIN_DESCB, APE_COGNOME, APE_NOME, "
    "APE_INDIRIZA, APE_INDIRIZB, APE_CAP, APE_CITTA, APE_PROV, AIN_CODINT, APE_CODPER, INTCIR1, INTCIR2, INTCIR3, "
    "CAP, CITTA, PROV, APE_TITOLO, APE_INDIRIZA_1, APE_INDIRIZA_2, APE_NAZIONE) "
    "SELECT ANPROP.APR_SELEZ, ANPROP.APR_PRISEC, ANPROP.APR_RESID, %1, ANINTER.AIN_DESCB, ANPERS.APE_COGNOME, "
    "ANPERS.APE_NOME, ANPERS.APE_INDIRIZA, ANPERS.APE_INDIRIZB, ANPERS.APE_CAP, ANPERS.APE_CITTA, ANPERS.APE_PROV, "
    "ANINTER.AIN_CODINT, ANPERS.APE_CODPER, ?, ?, ?, ?, ?, ?, ANPERS.APE_TITOLO, ANPERS.APE_INDIRIZA_1, "
    "ANPERS.APE_INDIRIZA_2, ANPERS.APE_NAZIONE "
    "FROM ANPROP INNER JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT "
    "INNER JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA AND ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
    "%2 LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
    "WHERE %3 %4 ORDER BY %5");

// The text starts with AND, as it is appended to a WHERE clause. All adds nothing and so also
// admits rows whose APR_RESID is neither 'S' nor 'N'.
QString residenceCondition(Residence residence)
{
    switch (residence) {
    case Residence::Resident:
        return QStringLiteral(" AND APR_RESID = 'S'");
    case Residence::NotResident:
        return QStringLiteral(" AND APR_RESID = 'N'");
    case Residence::All:
        break;
    }
    return {};
}

const QString kPersonColumns = QStringLiteral(
    "APE_COGNOME, APE_INDIRIZA, APE_NOME, APE_INDIRIZB, APE_CAP, APE_CITTA, APE_PROV, APE_CODPER, APE_TITOLO");

QString personsQuery(Residence residence)
{
    // The same columns select and group, so a person with three marked units gives one row. IFNULL
    // guards the sort key: joined to a NULL name, the whole key would become NULL.
    return QStringLiteral("SELECT %1 FROM TMPCIRETI WHERE APR_SELEZ = 'S' AND APE_CODPER IS NOT NULL%2 "
                          "GROUP BY %1 ORDER BY (APE_COGNOME || ' ' || IFNULL(APE_NOME, '')) COLLATE NAMES")
        .arg(kPersonColumns, residenceCondition(residence));
}

}  // namespace

void rebuild(platform::Database &db, const Rebuild &what)
{
    const bool super = what.scope == Scope::Supercondominium;
    const QString where = super ? QStringLiteral("ANINTER.AIN_CODSUP = ?")
                        : what.scope == Scope::Staircase
                            ? QStringLiteral("ANSCALE.ASC_CODCON = ? AND ANSCALE.ASC_CODSCA = ?")
                            : QStringLiteral("ANSCALE.ASC_CODCON = ?");
    // For a supercondominium the description is the condominium's, fetched through the extra join,
    // and rows are ordered by condominium first, as one run can span several.
    const QString sql =
        kInsert.arg(super ? QStringLiteral("ANCONDO.ACO_DESCRB") : QStringLiteral("ANSCALE.ASC_DESCR"),
                    super ? QStringLiteral("INNER JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANSCALE.ASC_CODCON")
                          : QString(),
                    where,
                    what.principalOnly ? QStringLiteral("AND ANPROP.APR_PRISEC = 'P'") : QString(),
                    super ? QStringLiteral("ANSCALE.ASC_CODCON, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANPROP.rowid")
                          : QStringLiteral("ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANPROP.rowid"));
    const Texts::Heading &h = what.heading;
    // The order follows the placeholders in the SQL text: six heading values, then codsup or
    // codcon, then codsca for a staircase.
    platform::Params params{h.lines[0], h.lines[1], h.lines[2], h.postcode, h.city, h.province};
    if (super)
        params << what.codsup;
    else
        params << what.codcon;
    if (what.scope == Scope::Staircase)
        params << what.codsca;
    // Emptying and refilling are one unit: if the INSERT fails, the previous list stays.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    clear(db);
    db.exec(sql, params);
    tx.commit();
}

void clear(platform::Database &db) { db.exec(QStringLiteral("DELETE FROM TMPCIRETI")); }

// Counts rows, not persons: someone with two marked units counts twice here but once in
// recipients.
int marked(platform::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TMPCIRETI WHERE APR_SELEZ = 'S'"), {}, 0).toInt();
}

int total(platform::Database &db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TMPCIRETI"), {}, 0).toInt(); }

void mark(platform::Database &db, qint64 rowid, bool on)
{
    db.exec(QStringLiteral("UPDATE TMPCIRETI SET APR_SELEZ = ? WHERE rowid = ?"),
            {on ? QStringLiteral("S") : QStringLiteral(""), rowid});
}

void invert(platform::Database &db)
{
    // A NULL mark falls to ELSE and becomes 'S', like an empty one.
    db.exec(QStringLiteral("UPDATE TMPCIRETI SET APR_SELEZ = CASE WHEN APR_SELEZ = 'S' THEN '' ELSE 'S' END"));
}

void unmarkAll(platform::Database &db) { db.exec(QStringLiteral("UPDATE TMPCIRETI SET APR_SELEZ = ''")); }

std::vector<Letters::Recipient> recipients(platform::Database &db, Residence residence)
{
    std::vector<Letters::Recipient> out;
    auto q = db.query(personsQuery(residence));
    q.setSortsFirst();  // grouped and sorted by name before the first, aside under long work
    while (q.next()) {
        Letters::Recipient r;
        // The positions are those of kPersonColumns, so a column moved there must be moved here
        // too.
        r.surname = q.text(0);
        r.addressA = q.text(1);
        r.name = q.text(2);
        r.addressB = q.text(3);
        r.postcode = q.text(4);
        r.city = q.text(5);
        r.province = q.text(6);
        r.code = q.text(7);
        r.title = q.text(8);
        out.push_back(r);
    }
    return out;
}

void setLabelsQuery(platform::Database &db, Residence residence)
{
    db.removeNamedQuery(QStringLiteral("QSTETICHETTE"));
    db.setNamedQuery(QStringLiteral("QSTETICHETTE"), personsQuery(residence));
}

namespace Rol {

namespace {

constexpr int kPerFile = 98;

// A value never ends its field or its line early.
QString flat(const QString &value)
{
    QString out = value;
    for (QChar &c : out)
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

}  // namespace

std::vector<Address> addresses(platform::Database &db)
{
    std::vector<Address> out;
    // APE_CODPER is grouped on though not copied, which keeps apart two persons with the same name
    // and address.
    auto q = db.query(QStringLiteral(
        "SELECT APE_TITOLO, APE_COGNOME, APE_NOME, APE_INDIRIZB, APE_INDIRIZA_1, APE_INDIRIZA_2, APE_CAP, APE_CITTA, "
        "APE_CODPER, APE_NAZIONE, APE_PROV FROM TMPCIRETI WHERE APR_SELEZ = 'S' AND APE_CODPER IS NOT NULL "
        "GROUP BY APE_TITOLO, APE_COGNOME, APE_NOME, APE_INDIRIZB, APE_INDIRIZA_1, APE_INDIRIZA_2, APE_CAP, "
        "APE_CITTA, APE_CODPER, APE_NAZIONE, APE_PROV ORDER BY (APE_COGNOME || ' ' || IFNULL(APE_NOME, '')) COLLATE NAMES"));
    while (q.next()) {
        Address a;
        a.title = q.text(0);
        a.surname = q.text(1);
        a.name = q.text(2);
        a.addressB = q.text(3);
        a.street = q.text(4);
        a.number = q.text(5);
        a.postcode = q.text(6);
        a.city = q.text(7);
        a.nation = q.value(9);
        a.province = q.text(10);
        out.push_back(a);
    }
    return out;
}

// An address with no nation counts as Italian. Only the start of the street is compared, in
// capitals, so "c.p. 12" is rejected while the same letters further on let it through.
bool rejected(const Address &a)
{
    const QString nation = a.nation.toString().trimmed();
    if (!nation.isEmpty() && nation.compare(QLatin1String("ITALIA"), Qt::CaseInsensitive) != 0)
        return true;
    const QString street = a.street.toUpper();
    for (const char *box : {"CASELLA POSTALE", "CAS. POST.", "CAS.POST.", "C. P.", "C.P."})
        if (street.startsWith(QLatin1String(box)))
            return true;
    return false;
}

QString record(const Address &a)
{
    const QString name = (a.surname.trimmed() + QLatin1Char(' ') + a.name.trimmed()).trimmed().left(44);
    QString first;
    QString second;
    // Two lines name the recipient. Without addressB they are the title, or "A " for a blank one,
    // and the name; with it they are the name and addressB, and the title is dropped.
    if (a.addressB.isEmpty()) {
        first = a.title.trimmed().left(44);
        if (first.isEmpty())
            first = QStringLiteral("A ");
        second = name;
    } else {
        first = name;
        second = a.addressB.trimmed().left(44);
    }
    // Ten fields whatever the address holds; the names array in write relies on these positions.
    const QStringList fields{first, second, a.street.trimmed() + QLatin1Char(' ') + a.number.trimmed(),
                             QString(), QString(), QString(), a.postcode.trimmed(), a.city.trimmed(),
                             a.province.trimmed(), QStringLiteral("F")};
    QStringList flattened;
    for (const QString &f : fields)
        flattened << flat(f);
    return flattened.join(QLatin1Char(';'));
}

std::variant<Written, Refusal> write(const std::vector<Address> &all, const QString &chosen)
{
    const QFileInfo info(chosen);
    const QDir folder = info.absoluteDir();
    const QString fileName = info.fileName();
    // The split is at the first dot: "elenco.a.csv" becomes "elenco" and "a.csv", so its first
    // numbered file is "elenco01.a.csv".
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = fileName.left(dot);
    const QString extension = fileName.mid(dot + 1);
    // Decided once on the whole list, rejected addresses included: 98 keep the chosen name, 99
    // give numbered files. An unnumbered run therefore never reaches a second file, which would
    // truncate the first.
    const bool numbered = all.size() > size_t(kPerFile);

    Written written;
    QStringList created;
    std::unique_ptr<QFile> current;
    std::unique_ptr<QFile> rejects;
    int inCurrent = 0;
    int sequence = 0;

    auto fail = [&](const Refusal &refusal) -> std::variant<Written, Refusal> {
        // Both files are closed before the removal, as Windows does not delete a file still open.
        current.reset();
        rejects.reset();
        for (const QString &path : created)
            QFile::remove(path);
        return refusal;
    };
    auto open = [&](const QString &path) -> std::unique_ptr<QFile> {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        // Noted only after a successful open, so fail does not remove a path that was not opened
        // here.
        created << path;
        return file;
    };
    auto cannotWrite = [](const QString &path) {
        return Refusal{QStringLiteral("Impossibile scrivere il file %1!").arg(QDir::toNativeSeparators(path))};
    };
    auto nextFile = [&]() -> std::optional<Refusal> {
        QString path = folder.filePath(fileName);
        if (numbered)
            path = folder.filePath(base + QStringLiteral("%1").arg(++sequence, 2, 10, QLatin1Char('0'))
                                   + QLatin1Char('.') + extension);
        if (current)
            current->close();
        current = open(path);
        if (!current)
            return cannotWrite(path);
        written.files << path;
        inCurrent = 0;
        return std::nullopt;
    };

    // Opened before the loop, so an empty or wholly rejected list still leaves one empty file.
    if (const auto refusal = nextFile())
        return fail(*refusal);
    for (const Address &a : all) {
        const QString line = record(a) + QStringLiteral("\r\n");
        const std::optional<QByteArray> bytes = platform::toCp1252(line);
        if (!bytes) {
            // Name the field that holds the character the code page lacks.
            const QStringList fields = record(a).split(QLatin1Char(';'));
            // flat has removed the semicolons from the values, so the split gives back the ten
            // fields in order. The unnamed places hold constants that the code page has.
            static const char *names[] = {"Destinatario", "Destinatario (riga 2)", "Indirizzo", "", "", "",
                                          "CAP", "Città", "Provincia", ""};
            QString field;
            for (int i = 0; i < fields.size() && field.isEmpty(); ++i)
                if (!platform::toCp1252(fields[i]))
                    field = QString::fromUtf8(names[i]);
            return fail(Refusal{QStringLiteral("Il campo %1 di %2 contiene un carattere non ammesso!")
                                    .arg(field, (a.surname.trimmed() + QLatin1Char(' ') + a.name.trimmed()).trimmed())});
        }
        QFile *target = nullptr;
        if (rejected(a)) {
            // Created at the first rejected address, so without one there is no such file.
            // Rejected lines do not count towards kPerFile.
            if (!rejects) {
                written.rejects = folder.filePath(QStringLiteral("scartati.") + extension);
                rejects = open(written.rejects);
                if (!rejects)
                    return fail(cannotWrite(written.rejects));
            }
            target = rejects.get();
        } else {
            // Tested just before writing, so exactly 98 accepted addresses do not open a second,
            // empty file; 200 give files of 98, 98 and 4.
            if (inCurrent == kPerFile)
                if (const auto refusal = nextFile())
                    return fail(*refusal);
            target = current.get();
            ++inCurrent;
        }
        if (target->write(*bytes) != bytes->size())
            return fail(cannotWrite(target->fileName()));
    }
    // Writes are buffered, so a full disk may show only here; the files still open are flushed
    // before success is returned.
    for (QFile *file : {current.get(), rejects.get()})
        if (file && (!file->flush() || file->error() != QFileDevice::NoError))
            return fail(cannotWrite(file->fileName()));
    return written;
}

}  // namespace Rol

}  // namespace Circulars
