/*
 * Turns one table row into a map of texts and back, with the values bound as parameters and only
 * the table and field names put into the SQL. Reading flattens Null to an empty text; writing
 * sends each text through columnValue(), which undoes that and cuts long texts.
 */
#include "recordio.h"

#include "schema/structure.h"
#include "shell/fieldtext.h"

namespace recordio {

namespace {

QVariant columnValue(const QString &table, const QString &field, const QVariant &value, bool emptyAsText)
{
    QString text = value.toString();
    if (text.isEmpty())
        return emptyAsText ? QVariant(QString()) : QVariant();
    // A table or column unknown to the schema, a column of another type or a width of 0 leaves the
    // text uncut.
    if (const schema::Table *t = schema::table(table))
        if (const schema::Column *c = t->column(field); c && c->type == schema::ColType::Text && c->width > 0)
            text = cutToWidth(text, c->width);
    return text;
}

}  // namespace

QVariantMap load(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
                 const QStringList &fields)
{
    QVariantMap record;
    platform::Query q = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, codeField), {code});
    // A missing row gives a map without even the code, unlike a row whose fields are all empty.
    if (!q.next())
        return record;
    record.insert(codeField, q.value(codeField).toString());
    for (const QString &f : fields) {
        const QVariant v = q.value(f);
        record.insert(f, v.isNull() ? QString() : v.toString());
    }
    return record;
}

void write(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
           const QStringList &fields, const QVariantMap &record, bool insert, const QStringList &emptyAsText)
{
    platform::Params values;
    // A field absent from the record counts as empty, so an update overwrites its column too.
    for (const QString &f : fields)
        values << columnValue(table, f, record.value(f), emptyAsText.contains(f));
    if (insert) {
        // One mark more than the fields, for the code put in front: three fields give four marks.
        QStringList marks(fields.size() + 1, QStringLiteral("?"));
        values.prepend(code);
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                    .arg(table, codeField, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    } else {
        QStringList assignments;
        for (const QString &f : fields)
            assignments << f + QStringLiteral(" = ?");
        values << code;
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(table, assignments.join(QStringLiteral(", ")), codeField),
                values);
    }
}

}  // namespace recordio
