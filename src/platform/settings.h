#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Per-user settings with sections ("Settings", "DefaultValue"), stored as an INI file under the
// application's title. Tests point it at a private file.
class Settings {
public:
    // The section of the program's own settings (window positions, current choices, options).
    static inline const QString kMain = QStringLiteral("Settings");

    static QString get(const QString &section, const QString &key, const QString &defaultValue = {});
    static bool contains(const QString &section, const QString &key);
    static void set(const QString &section, const QString &key, const QVariant &value);
    static void remove(const QString &section, const QString &key);
    static void removeSection(const QString &section);

    // The file in use; setFile changes it for tests (empty restores the user's file).
    static QString file();
    static void setFile(const QString &path);
};

// Installation settings: a file beside the program (tessaro.ini), absent meaning the defaults. Read once,
// fixed for the run.
class InstallationSettings {
public:
    static QString get(const QString &key, const QString &defaultValue = {});
    static QString file();
    static void setFile(const QString &path);  // tests
};

}  // namespace platform
