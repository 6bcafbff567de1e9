#include "sqlcapture.h"

#include "platform/database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <mutex>
#include <unordered_set>

namespace {

QString captureFolder;

// The file name of a statement is its text's hash: every test process that meets it writes the same one.
void keep(const QString &sql, const char *callerFile)
{
    // The program's own code is what lies under the source root's src/, wherever the checkout is (a checkout
    // under a folder named src included); a test's statements and the test support's are not kept.
    static const QString programSources = QStringLiteral(TESSARO_SOURCE_DIR "/src/");
    const QString caller = QString::fromUtf8(callerFile);
    if (!caller.startsWith(programSources))
        return;
    static std::mutex guard;
    static std::unordered_set<QString> seen;
    const std::lock_guard<std::mutex> lock(guard);
    if (!seen.insert(sql).second)
        return;
    const QByteArray text = sql.toUtf8();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()) + QStringLiteral(".sql");
    const QString path = QDir(captureFolder).filePath(name);
    if (QFile::exists(path))
        return;
    // Written under another name and renamed: a process that reads or writes it at once never sees half.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(caller.mid(programSources.size()).toUtf8() + '\n' + text);
    file.commit();
}

}  // namespace

namespace SqlCapture {

void startFromEnvironment()
{
    captureFolder = qEnvironmentVariable(kVariable);
    if (captureFolder.isEmpty())
        return;
    QDir().mkpath(captureFolder);
    platform::Database::setStatementObserver(&keep);
}

std::vector<Statement> read(const QString &folder)
{
    std::vector<Statement> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const int newline = text.indexOf(QLatin1Char('\n'));
        if (newline > 0)
            out.push_back({text.left(newline), text.mid(newline + 1)});
    }
    return out;
}

}  // namespace SqlCapture
