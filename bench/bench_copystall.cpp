// How long the window goes without repainting in each stage of the compaction and of both kinds of backup copy
// of a studio's file (bench_studio keeps one with its second argument), and of "Annulla" clicked in each stage:
// a 50 ms timer's longest gap under each label the progress dialog shows, a gap across two labels under both,
// and how soon "Annulla" gives the window back. The compaction starts on the work files of a run cut short,
// each the size of the file. Goal: every gap under 500 ms.
//   cmake -DTESSARO_BENCH=ON ... && ninja bench_copystall && bin/bench_copystall studio.mdb
// The file is copied into a data folder of the benchmark's own, never changed; it must open with the
// program's own key (no ChiaveArchivio), as bench_studio writes it.

#include "data_utilities/backupcopy.h"
#include "data_utilities/frmCOPYBAK.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/progress.h"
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

qint64 g_worst = 0;

void report(const QString &what, const std::function<void()> &work)
{
    const double mb = QFileInfo(archivePath()).size() / 1048576.0;
    QElapsedTimer took;
    took.start();
    StallWatch watch;
    work();
    const qint64 longest = watch.longestMs();
    g_worst = std::max(g_worst, longest);
    std::printf("\n%s, %.0f MiB: %.1f s, longest stall %lld ms\n", qPrintable(what), mb, took.elapsed() / 1000.0, longest);
    for (const auto &[label, ms] : watch.longestByLabel())
        std::printf("  %6lld ms  %s\n", ms, label.isEmpty() ? "(no dialog)" : qPrintable(label));
    std::fflush(stdout);
}

// "Annulla" clicked once the stage of that label has run a moment with its dialog up; the time from the click
// to the end of the run, or -1 when the stage ended first.
class AnnullaClick {
public:
    void arm(const QString &label)
    {
        label_ = label;
        QTimer::singleShot(300, [this] { tryClick(); });
    }
    qint64 msSinceClick() const { return clicked_.isValid() ? clicked_.elapsed() : -1; }

private:
    void tryClick()
    {
        if (platform::Progress::currentLabel() != label_)
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(w);
                dialog && w->objectName() == QLatin1String("progresso") && w->isVisible()) {
                clicked_.start();
                dialog->cancel();
                return;
            }
        QTimer::singleShot(20, [this] { tryClick(); });
    }
    QString label_;
    QElapsedTimer clicked_;
};

void clearBackupFolder()
{
    QDir folder(PercorsoBackup);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// The work files of a compaction and of a safety copy cut short, each as large as the file.
void leaveStaleWorkFiles()
{
    const CompactionFiles f = compactionFiles(archivePath(), PercorsoDati);
    DbArchivio.close();
    QFile::copy(f.database, f.workFile);
    QFile::copy(f.database, workFileOf(f.safetyCopy));
    openArchive();
}

enum class Kind { Compaction, CopyAlone, CopyBesideAWindow };

const char *kindName(Kind kind)
{
    return kind == Kind::Compaction ? "compaction" : kind == Kind::CopyAlone ? "backup copy compacting first"
                                                                            : "backup copy of the open file";
}

void runKind(Kind kind)
{
    if (kind == Kind::Compaction) {
        CompattaArchivio();
    } else if (kind == Kind::CopyAlone) {
        frmCOPYBAK window;
        window.copia();
    } else {
        const BackupCopy::FileOutcome out = BackupCopy::copyFile(archivePath(), PercorsoBackup, false);
        if (out.refused || !out.error.isEmpty())
            std::printf("  the copy failed: %s%s\n", out.refused ? "refused " : "", qPrintable(out.error));
    }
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
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), archivePath()) ||
        !QFile::setPermissions(archivePath(), QFile::ReadOwner | QFile::WriteOwner) || !openArchive()) {
        std::fprintf(stderr, "the studio file does not open\n");
        return 1;
    }
    const platform::MsgBoxScript boxes;  // a message would wait for an answer nobody gives
    const QString name = QFileInfo(archivePath()).fileName();

    leaveStaleWorkFiles();
    report(QStringLiteral("compaction, after one cut short"), [] { CompattaArchivio(); });
    for (Kind kind : {Kind::CopyAlone, Kind::CopyBesideAWindow}) {
        report(QString::fromLatin1(kindName(kind)), [kind] { runKind(kind); });
        clearBackupFolder();
    }

    // "Annulla" in each stage of each kind, a moment into it.
    const QString safety = QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name);
    const QString writing = QStringLiteral("Scrittura della copia di %1 in corso...").arg(name);
    const QString checking = QStringLiteral("Verifica della copia di %1 in corso...").arg(name);
    const struct {
        Kind kind;
        QString stage;
        bool second;  // the stage's second run: the dated copy's
    } stops[] = {
        {Kind::Compaction, safety, false},        {Kind::Compaction, writing, false},
        {Kind::Compaction, checking, false},      {Kind::CopyAlone, safety, false},
        {Kind::CopyAlone, writing, false},        {Kind::CopyAlone, checking, false},
        {Kind::CopyAlone, writing, true},         {Kind::CopyAlone, checking, true},
        {Kind::CopyBesideAWindow, writing, false}, {Kind::CopyBesideAWindow, checking, false},
        {Kind::CopyBesideAWindow, writing, true}, {Kind::CopyBesideAWindow, checking, true},
    };
    for (const auto &stop : stops) {
        AnnullaClick click;
        int seen = 0;
        const auto reached = [&](const QString &stage) {
            if (stage == stop.stage && ++seen == (stop.second ? 2 : 1))
                click.arm(stage);
        };
        setCompactionProbe([&](CompactionStep s, const QString &) {
            reached(s == CompactionStep::SafetyCopy ? safety
                    : s == CompactionStep::Compact  ? writing
                    : s == CompactionStep::Verify   ? checking
                                                    : QString());
        });
        BackupCopy::setProbe([&](BackupCopy::Step s, const QString &) {
            reached(s == BackupCopy::Step::Export ? writing : s == BackupCopy::Step::Verify ? checking : QString());
        });
        const QString what = QStringLiteral("%1, \"Annulla\" in \"%2\"%3")
                                 .arg(QString::fromLatin1(kindName(stop.kind)), stop.stage,
                                      stop.second ? QStringLiteral(" of the dated copy") : QString());
        report(what, [&] { runKind(stop.kind); });
        std::printf("  %lld ms from the click to the end, the database open again: %s\n", click.msSinceClick(),
                    DbArchivio.isOpen() ? "yes" : "no");
        setCompactionProbe({});
        BackupCopy::setProbe({});
        clearBackupFolder();
    }
    std::printf("\nsaid: %s\nlongest stall of all: %lld ms\n", qPrintable(boxes.texts().join(QStringLiteral(" / "))),
                g_worst);
    closeArchive();
    return 0;
}
