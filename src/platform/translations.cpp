/*
 * Installs two translators on the application: Qt's own Italian catalogue and a small table of
 * words built into the code. Qt asks the translator installed last first, so the catalogue answers
 * where it can and the table is asked only for what it leaves out. The catalogue is loaded before
 * either is installed, and when that fails Qt's texts are left as they were.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

// The words Qt's own Italian translations lack: the types the file choosers give a folder and a drive, which
// Qt 6 asks for under a context of its own, and the print dialog's texts that Qt 6 added or reworded since the
// Italian file was made (the range of pages, double-sided printing, the printer's advanced options and the
// messages about them).
class MissingItalian : public QTranslator {
public:
    using QTranslator::QTranslator;

    // A QTranslator that has loaded no file calls itself empty, and installTranslator reports
    // failure for an empty one. The words here come from the table below, not from a file.
    bool isEmpty() const override { return false; }

    // A text is found by its context and source alone, so within one context the same source
    // always gives the same Italian, whatever the disambiguation or the number.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        (void)disambiguation;
        (void)n;
        // Built on the first lookup and kept. A key is the context, a bar and the source text,
        // which must match Qt's character for character, punctuation and %1 included; a source
        // that Qt rewords is no longer found here.
        static const QHash<QByteArray, QString> words = {
            {"QAbstractFileIconProvider|Folder", QStringLiteral("Cartella")},
            {"QAbstractFileIconProvider|Drive", QStringLiteral("Unità")},
            {"QAbstractFileIconProvider|Unknown", QStringLiteral("Sconosciuto")},
            {"QPrintSettingsOutput|Pages", QStringLiteral("Pagine")},
            {"QPrintSettingsOutput|Specify pages or ranges separated by commas. Ranges are specified by two numbers "
             "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             QStringLiteral("Pagine o intervalli separati da virgole; un intervallo è dato da due numeri separati da "
                            "un trattino. Ad esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9.")},
            {"QPrintSettingsOutput|Double Sided Printing", QStringLiteral("Stampa fronte/retro")},
            {"QPrintSettingsOutput|Off", QStringLiteral("Disattivata")},
            {"QPrintSettingsOutput|Long side binding", QStringLiteral("Rilegatura sul lato lungo")},
            {"QPrintSettingsOutput|Short side binding", QStringLiteral("Rilegatura sul lato corto")},
            {"QPrintPropertiesWidget|Advanced", QStringLiteral("Avanzate")},
            {"QPrintPropertiesWidget|There are conflicts in some options. Please fix them.",
             QStringLiteral("Alcune opzioni sono in conflitto tra loro: correggerle.")},
            {"QPrintDialog|Invalid Pages Definition", QStringLiteral("Pagine non valide")},
            {"QPrintDialog|%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
             "define ranges and make sure ranges do not intersect with each other.",
             QStringLiteral("%1 non è scritto correttamente. Separare pagine e intervalli con ',', indicare un "
                            "intervallo con '-' e fare in modo che gli intervalli non si sovrappongano.")},
            {"QPrintDialog|Duplex Settings Conflicts", QStringLiteral("Conflitti nella stampa fronte/retro")},
            {"QPrintDialog|There are conflicts in duplex settings. Do you want to fix them?",
             QStringLiteral("Le impostazioni della stampa fronte/retro sono in conflitto. Correggerle?")},
            {"QPrintPropertiesDialog|Page Setup Conflicts", QStringLiteral("Conflitti nell'impostazione della pagina")},
            {"QPrintPropertiesDialog|There are conflicts in page setup options. Do you want to fix them?",
             QStringLiteral("Le opzioni dell'impostazione della pagina sono in conflitto. Correggerle?")},
            {"QPrintPropertiesDialog|Advanced Option Conflicts", QStringLiteral("Conflitti nelle opzioni avanzate")},
            {"QPrintPropertiesDialog|There are conflicts in some advanced options. Do you want to fix them?",
             QStringLiteral("Alcune opzioni avanzate sono in conflitto. Correggerle?")},
        };
        // A miss gives a null string, which Qt takes as "no translation" and goes on to the next
        // translator, then to the source text. "Off" is found under QPrintSettingsOutput, for
        // example, but not under QPrintDialog.
        return words.value(QByteArray(context) + '|' + sourceText);
    }
};

}  // namespace

bool loadQtTranslations(QCoreApplication &app)
{
    // Owned by the application, since an installed translator must live as long as it is in use.
    auto *translator = new QTranslator(&app);
    // The language is fixed, not taken from the system: Qt tries qtbase_it_IT first, then shorter
    // names such as qtbase_it.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Leaving here, before the table is installed, keeps a few Italian words from appearing
        // among English ones.
        delete translator;
        return false;
    }
    // Must come before the catalogue: installed after it, the table would be asked first and its
    // words would win over the catalogue's.
    QCoreApplication::installTranslator(new MissingItalian(&app));
    return QCoreApplication::installTranslator(translator);
}

}  // namespace platform
