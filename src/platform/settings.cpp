/*
 * Reads and writes settings kept in INI files. Settings keeps no values in memory: each read or
 * write opens a short-lived QSettings on the path file() gives at that moment, so a new path from
 * setFile counts from the next call. InstallationSettings instead copies one group of its file
 * into a process-wide table on the first get and answers from that table until setFile empties it.
 */
#include "platform/settings.h"

#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

QString &userFileOverride()
{
    static QString path;
    return path;
}

// The per-user file. Under QStandardPaths test mode it is always the test location, so a test that
// forgets setFile still cannot touch the user's real settings.
QString defaultUserFile()
{
    const QString title = applicationTitle();
    if (QStandardPaths::isTestModeEnabled())
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + title +
               QLatin1Char('/') + title + QStringLiteral(".ini");
    // This object is built only to learn where Qt puts the file on this platform.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, title, title).fileName();
}

// The join fixes the spacing: an unquoted a,b in the file is read as two items and comes back as
// "a, b".
QString valueToString(const QVariant &v)
{
    // An INI value holding unquoted commas reads back as a list: join it so that callers see the text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

struct Installation {
    QString path;
    bool loaded = false;
    QHash<QString, QString> values;
};

Installation &installation()
{
    static Installation inst;
    return inst;
}

const QString kInstallationGroup = QStringLiteral("Installazione");

}  // namespace

QString Settings::file()
{
    const QString &over = userFileOverride();
    return over.isEmpty() ? defaultUserFile() : over;
}

void Settings::setFile(const QString &path)
{
    userFileOverride() = path;
}

QString Settings::get(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(section);
    // Tested apart from the value, so that a key stored with an empty text returns that text and
    // not the default.
    if (!s.contains(key))
        return defaultValue;
    return valueToString(s.value(key));
}

bool Settings::contains(const QString &section, const QString &key)
{
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(section);
    return s.contains(key);
}

void Settings::set(const QString &section, const QString &key, const QVariant &value)
{
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(section);
    // Written to the file at the latest when s is destroyed on return, so a following get, with
    // its own QSettings, finds it.
    s.setValue(key, value);
}

void Settings::remove(const QString &section, const QString &key)
{
    if (key.isEmpty())
        return;  // an empty key would make QSettings drop the whole section
    QSettings s(file(), QSettings::IniFormat);
    s.beginGroup(section);
    s.remove(key);
}

void Settings::removeSection(const QString &section)
{
    if (section.isEmpty())
        return;  // never the whole file
    QSettings s(file(), QSettings::IniFormat);
    s.remove(section);
}

QString InstallationSettings::file()
{
    const Installation &inst = installation();
    if (!inst.path.isEmpty())
        return inst.path;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tessaro.ini"));
}

void InstallationSettings::setFile(const QString &path)
{
    Installation &inst = installation();
    inst.path = path;
    // Both resets are needed: loading only inserts, so without the clear the keys of the former
    // file would stay among those of the new one.
    inst.loaded = false;
    inst.values.clear();
}

QString InstallationSettings::get(const QString &key, const QString &defaultValue)
{
    Installation &inst = installation();
    if (!inst.loaded) {
        // Set before the file is looked for, so an absent file is also looked for once; one
        // created later goes unseen until setFile is called.
        inst.loaded = true;
        const QString path = file();
        if (QFileInfo::exists(path)) {
            QSettings s(path, QSettings::IniFormat);
            s.beginGroup(kInstallationGroup);
            // Only keys directly in the group are taken, none from nested groups.
            const QStringList keys = s.childKeys();
            for (const QString &k : keys)
                inst.values.insert(k, valueToString(s.value(k)));
        }
    }
    const auto it = inst.values.constFind(key);
    return it == inst.values.constEnd() ? defaultValue : it.value();
}

}  // namespace platform
