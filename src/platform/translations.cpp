#include "platform/translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

// The words Qt's own Italian translations lack: the types the file choosers give a folder and a drive,
// which Qt 6 asks for under a context of its own that the Italian file does not have yet.
class MissingItalian : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        (void)disambiguation;
        (void)n;
        static const QHash<QByteArray, QString> words = {
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Cartella")},
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Unità")},
            {"QAbstractFileIconProvider|Unknown", QStringLiteral("Sconosciuto")},
        };
        return words.value(QByteArray(context) + '|' + sourceText);
    }
};

}  // namespace

bool loadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(new MissingItalian(&app));
    return QCoreApplication::installTranslator(translator);
}

}  // namespace platform
