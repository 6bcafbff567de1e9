#include "testdb.h"

#include "schema/schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

// A raw key in the engine's x'...' form skips the key derivation, which the program's pass phrase runs on
// every open and which took most of a small test's time.
const QString TestDb::kKey = QStringLiteral("x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'");

namespace {

// Building the full structure is most of a test's set-up, and every test process would build the same
// file: each test executable builds it once, beside itself and named after its own build time, and
// every test starts from a copy. A rebuilt executable builds a new one and removes its older ones.
QString structureTemplate()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    QDir folder(exe.absolutePath() + QStringLiteral("/testdb-cache"));
    const QString prefix = exe.completeBaseName() + QLatin1Char('-');
    const QString name = prefix + QString::number(exe.lastModified().toMSecsSinceEpoch()) + QStringLiteral(".mdb");
    if (folder.exists(name))
        return folder.filePath(name);

    folder.mkpath(QStringLiteral("."));
    // One process of the executable builds it while the others wait, then they take the built file.
    QLockFile builder(folder.filePath(prefix + QStringLiteral("lock")));
    builder.lock();
    if (folder.exists(name))
        return folder.filePath(name);
    // Built under a name of its own and renamed into place, so that test processes running at once never
    // copy a half-built file.
    const QString building = folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp"));
    {
        platform::Database db;
        db.open(building, TestDb::kKey, platform::Database::OpenMode::CreateIfMissing);
        schema::createDatabase(db);
    }
    if (!QFile::rename(building, folder.filePath(name)))
        QFile::remove(building);  // another process got there first with the same file
    for (const QString &old : folder.entryList({prefix + QStringLiteral("*.mdb")}, QDir::Files))
        if (old != name)
            folder.remove(old);
    return folder.filePath(name);
}

}  // namespace

TestDb::TestDb(bool withSchema)
{
    path_ = dir_.filePath(QStringLiteral("stabiarc.mdb"));
    if (withSchema && QCoreApplication::instance()) {
        QFile::copy(structureTemplate(), path_);
        QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db_.open(path_, kKey, platform::Database::OpenMode::Existing);
        schema::prepareConnection(db_, kKey);
        return;
    }
    db_.open(path_, kKey, platform::Database::OpenMode::CreateIfMissing);
    if (withSchema) {
        schema::createDatabase(db_);
        schema::prepareConnection(db_, kKey);
    }
}
