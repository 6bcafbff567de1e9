// How long the window goes without repainting in each stage of the compaction and of the backup copy of a
// studio's file (bench_studio keeps one with its second argument): a 50 ms timer's longest gap under each
// label the progress dialog shows, a gap across two labels under both. Then how long "Annulla" clicked in
// the middle of the packed copy takes to give the window back. Goal: every gap under 500 ms.
//   cmake -DTESSARO_BENCH=ON ... && ninja bench_copystall && bin/bench_copystall studio.mdb

#include "data_utilities/backupcopy.h"
#include "data_utilities/frmCOPYBAK.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/globals.h"
#include "stallwatch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void report(const char *what, const std::function<void()> &work)
{
    const double mb = QFileInfo(archivePath()).size() / 1048576.0;
    QElapsedTimer took;
    took.start();
    StallWatch watch;
    work();
    const qint64 longest = watch.longestMs();
    std::printf("\n%s of %.0f MiB: %.1f s, longest stall %lld ms\n", what, mb, took.elapsed() / 1000.0, longest);
    for (const auto &[label, ms] : watch.longestByLabel())
        std::printf("  %6lld ms  %s\n", ms, label.isEmpty() ? "(no dialog)" : qPrintable(label));
}

void clickAnnulla()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && w->objectName() == QLatin1String("progresso"))
            dialog->cancel();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_copystall studio.mdb\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
    PercorsoDati = defaultDataFolder();
    PercorsoBackup = dir.filePath(QStringLiteral("copie"));
    QDir().mkpath(PercorsoDati);
    QDir().mkpath(PercorsoBackup);
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), archivePath()) || !openArchive()) {
        std::fprintf(stderr, "the studio file does not open\n");
        return 1;
    }
    const platform::MsgBoxScript boxes;  // a message would wait for an answer nobody gives

    report("compaction", [] { CompattaArchivio(); });
    report("backup copy, compacting first", [] {
        frmCOPYBAK window;
        window.copia();
    });
    report("backup copy of the open file", [] {
        const BackupCopy::FileOutcome out = BackupCopy::copyFile(archivePath(), PercorsoBackup, false);
        std::printf("  copy %s%s%s\n", qPrintable(out.copyName), out.refused ? "refused" : "", qPrintable(out.error));
    });

    // "Annulla" a second into the packed copy.
    QElapsedTimer sinceClick;
    setCompactionProbe([&](CompactionStep s, const QString &) {
        if (s == CompactionStep::Compact)
            QTimer::singleShot(1000, [&] {
                sinceClick.start();
                clickAnnulla();
            });
    });
    report("compaction stopped during the packed copy", [] { CompattaArchivio(); });
    std::printf("  %lld ms from the click to the end, the database open again: %s; said: %s\n",
                sinceClick.isValid() ? sinceClick.elapsed() : -1LL, DbArchivio.isOpen() ? "yes" : "no",
                qPrintable(boxes.texts().join(QStringLiteral(" / "))));
    setCompactionProbe({});
    closeArchive();
    return 0;
}
