#include "testdb.h"

#include "schema/schema.h"

const QString TestDb::kKey = QStringLiteral("chiave-di-prova");

TestDb::TestDb(bool withSchema)
{
    path_ = dir_.filePath(QStringLiteral("stabiarc.mdb"));
    db_.open(path_, kKey, platform::Database::OpenMode::CreateIfMissing);
    if (withSchema) {
        schema::createDatabase(db_);
        schema::prepareConnection(db_, kKey);
    }
}
