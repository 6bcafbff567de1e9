/*
 * Defines the state the windows share, finds the program folder, and resets that state to its
 * starting values. The reset leaves the database object and the folder override alone.
 */
#include "globals.h"

#include "platform/printer.h"

#include <QCoreApplication>
#include <QDir>

platform::Database DbArchivio;

QString CondominioCorrente;
QString GestioneCorrente;
QString ModoRate;
QString TipoSaldi;
QString PercorsoDati;
QString PercorsoBackup;
qint16 FinestreAmmesse = 0;
bool ModoMinimo = false;
bool ModoOlmeto = false;
int OffsetStampaX = 0;
int OffsetStampaY = 0;

namespace {
// A local static is built on first use, so the override works even during static initialisation.
QString &programFolderOverride()
{
    static QString path;
    return path;
}
}  // namespace

QString programFolder()
{
    const QString &custom = programFolderOverride();
    return custom.isEmpty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(custom);
}

void setProgramFolder(const QString &path) { programFolderOverride() = path; }

void resetGlobals()
{
    CondominioCorrente.clear();
    GestioneCorrente.clear();
    ModoRate.clear();
    TipoSaldi.clear();
    PercorsoDati.clear();
    PercorsoBackup.clear();
    FinestreAmmesse = 0;
    ModoMinimo = false;
    ModoOlmeto = false;
    OffsetStampaX = 0;
    OffsetStampaY = 0;
    // Cleared with the two globals above, which setPrinterOffsets keeps in step with it.
    platform::setFormOffsets({});
}
