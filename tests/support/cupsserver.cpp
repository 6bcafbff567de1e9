/*
 * Runs a private cupsd for the length of a test and points this process's CUPS client at it.
 * Construction saves the client's environment, writes a whole server configuration into a
 * temporary folder, starts the process and waits until a queue answers; destruction stops the
 * server and puts the environment back. Jobs reach small shell backends that copy the received
 * data into the "out" folder, and the readers pair those files with the server's own job list by
 * job number. An empty reason_ is the one sign of success, set by whichever step of the start
 * failed.
 */
#include "cupsserver.h"

#include <cups/cups.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <span>

#include <gtest/gtest.h>

const QString CupsServer::kKeeps = QStringLiteral("Prova");
const QString CupsServer::kSlow = QStringLiteral("Lenta");
const QString CupsServer::kRefuses = QStringLiteral("Rifiuta");
const QString CupsServer::kWantsRaster = QStringLiteral("Raster");

namespace {

// The print system's own environment that would pick another server or another default printer.
const char *const kClientVariables[] = {"CUPS_SERVER", "LPDEST", "PRINTER"};

// A short write counts as a failure, so a full disk is noticed. Empty permissions leave the file
// with those it was created with; otherwise they are set after the data is written and the file
// closed.
bool writeFile(const QString &path, const QByteArray &text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

// The second search names the system folders outright, because an ordinary user's PATH often
// leaves out /usr/sbin.
QString findCupsd()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

}  // namespace

// Counts page objects by their type entry. The lookahead keeps the page tree out: one "/Type
// /Pages" and two "/Type /Page" give 2. Latin-1 maps every byte to one character, so binary
// streams in the document cannot upset the conversion.
int CupsServer::Job::pages() const
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(QString::fromLatin1(data).count(page));
}

// Takes the first MediaBox in file order and subtracts its lower corner from its upper one. A box
// of [0 0 595 842] gives 595 x 25.4 / 72 = 209.9 by 297.0 mm, so compare with a tolerance. Without
// a MediaBox the size is invalid.
QSizeF CupsServer::Job::firstSheetMm() const
{
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(data));
    if (!m.hasMatch())
        return {};
    constexpr double kMmPerPoint = 25.4 / 72;
    return QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble())
           * kMmPerPoint;
}

CupsServer::CupsServer() : CupsServer(Setup{}) {}

// The variables are saved before start() touches them, since it may change them and still fail. In
// that case a server that was launched but never answered is killed here, while the environment
// stays changed until the destructor runs.
CupsServer::CupsServer(const Setup &setup) : setup_(setup)
{
    for (const char *name : kClientVariables)
        saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    if (!start())
        cupsd_.kill();
}

CupsServer::~CupsServer()
{
    stop();
    cupsSetServer(nullptr);  // the next call reads the environment again
    // Whether a variable was set is kept apart from its value, so one that was set but empty comes
    // back empty instead of disappearing.
    for (const Saved &variable : saved_) {
        if (variable.set)
            qputenv(variable.name, variable.value);
        else
            qunsetenv(variable.name);
    }
}

// The order matters: the configuration must be on disk before cupsd reads it, and the client must
// be pointed at the new socket before the loop asks for a queue, or the question would go to the
// machine's own print system. Every failure leaves its words in reason_.
bool CupsServer::start()
{
    const QString cupsd = findCupsd();
    if (cupsd.isEmpty()) {
        reason_ = QStringLiteral("cupsd is not installed (scripts/deps.sh installs cups-daemon)");
        return false;
    }
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no temporary folder for the print server");
        return false;
    }
    writeConfiguration();
    if (!reason_.isEmpty())
        return false;

    cupsd_.setProgram(cupsd);
    // With -f the server stays in the foreground, so the process held in cupsd_ is the server
    // itself and its state, its end and its signals can be relied on.
    cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                         QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.setStandardOutputFile(dir_.filePath(QStringLiteral("log/cupsd.out")));
    // A test that crashes leaves no server running behind it.
    cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    cupsd_.start();
    if (!cupsd_.waitForStarted(5000)) {
        reason_ = QStringLiteral("cupsd did not start: %1").arg(cupsd_.errorString());
        return false;
    }

    const QString socket = dir_.filePath(QStringLiteral("cups.sock"));
    for (const char *name : kClientVariables)
        qunsetenv(name);
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    // The variable serves whatever reads the environment later, child processes included; this
    // call replaces the server name the CUPS library may already hold for the calling thread. A
    // name that starts with a slash is taken as a unix socket.
    cupsSetServer(QFile::encodeName(socket).constData());
    // Listening, with its queues loaded.
    const QDeadlineTimer deadline(60000);  // a guard: a loaded machine may take its time
    while (!deadline.hasExpired()) {
        if (cupsd_.state() == QProcess::NotRunning)
            break;
        if (QFileInfo(socket).exists()) {
            // The socket can exist before the queues can be asked for. The queue looked up is the
            // last one written to printers.conf, so finding it is taken to mean that the others
            // are loaded too.
            if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, kWantsRaster.toUtf8().constData(), nullptr)) {
                cupsFreeDests(1, dest);
                return true;
            }
        }
        QThread::msleep(50);
    }
    reason_ = cupsd_.state() == QProcess::NotRunning ? QStringLiteral("cupsd stopped at once") : QStringLiteral("cupsd did not answer");
    reason_ += QStringLiteral(" (as user %1): %2").arg(getuid()).arg(logTail());
    return false;
}

// Lays out the folders, the backends and the configuration files, all under the temporary folder.
// It returns nothing: a file that cannot be written sets reason_, which start() checks before it
// launches anything.
void CupsServer::writeConfiguration()
{
    const QString root = dir_.path();
    QDir dir(root);
    for (const char *sub : {"spool", "tmp", "cache", "state", "log", "out", "ppd", "serverbin/backend"})
        dir.mkpath(QString::fromLatin1(sub));
    // The server's helpers (cups-exec runs the backends) come from the installed print system.
    // No filters: what a queue cannot take as sent, this server cannot convert, whatever is installed.
    for (const char *helper : {"daemon", "notifier"}) {
        const QString installed = QStringLiteral("/usr/lib/cups/") + QLatin1String(helper);
        if (QFileInfo::exists(installed))
            QFile::link(installed, dir.filePath(QStringLiteral("serverbin/") + QLatin1String(helper)));
    }
    // A backend readable by its owner only runs as the server's user (root in CI), so it can write into
    // this private folder.
    const auto keeping = [&](const char *scheme, const QByteArray &pause) {
        // CUPS runs a backend without arguments to list its devices, and otherwise passes the job
        // number as $1, the title as $3 and, when there is one, a file as $6; without $6 the data
        // comes on standard input. Characters outside the plain set become underscores and the
        // title is cut at 60, so job 12 titled "Nota 3/A" is kept as "12-Nota_3_A". The readers
        // depend on the number and dash in front.
        return "#!/bin/sh\n"
               "# Keeps each job's data as received, named by job and title.\n"
               "if [ $# -eq 0 ]; then echo 'file " + QByteArray(scheme) + " \"Unknown\" \"Keep each job as a file\"'; exit 0; fi\n"
               + pause +
               "name=$(printf '%s' \"$3\" | tr -c 'A-Za-z0-9._-' '_' | cut -c1-60)\n"
               "out=\"" + QFile::encodeName(root) + "/out/$1-$name\"\n"
               "if [ -n \"$6\" ]; then cp \"$6\" \"$out\"; else cat > \"$out\"; fi\n";
    };
    const QByteArray backend = keeping("keep", {});
    // Waits as long as the hold file exists, then pauses; 0.2 seconds is written as "sleep 0.200".
    // Both come before the copy, so a held job has no file in "out" yet.
    const QByteArray slowBackend = keeping("slow", "while [ -e \"" + QFile::encodeName(holdFile()) + "\" ]; do sleep 0.05; done\n"
                                                   "sleep " + QByteArray::number(setup_.slowSeconds, 'f', 3) + "\n");
    // MaxJobs is left out at 0, which leaves cupsd its own default. The policy allows every
    // operation without a login, which administer() needs, as it sends no credentials.
    const QByteArray cupsdConf = (setup_.maxJobs > 0 ? "MaxJobs " + QByteArray::number(setup_.maxJobs) + "\n" : QByteArray())
                                 + "LogLevel warn\n"
                                 "Listen " + QFile::encodeName(root) + "/cups.sock\n"
                                 "Browsing No\n"
                                 "DefaultAuthType None\n"
                                 "WebInterface No\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    const struct {
        const char *key, *under;
    } places[] = {{"ServerRoot", ""}, {"RequestRoot", "/spool"}, {"TempDir", "/tmp"}, {"CacheDir", "/cache"},
                  {"StateDir", "/state"}, {"ErrorLog", "/log/error_log"}, {"AccessLog", "/log/access_log"},
                  {"PageLog", "/log/page_log"}, {"ServerBin", "/serverbin"}, {"Printcap", "/printcap"}};
    QByteArray files;
    for (const auto &place : places)
        files += QByteArray(place.key) + ' ' + QFile::encodeName(root) + place.under + '\n';
    // Unlike the folders above, the data folder is that of the installed print system.
    files += "DataDir /usr/share/cups\nSandboxing Relaxed\n";
    QByteArray printers;
    // The scheme of the device address is the file name of the backend that serves it: "keep:/"
    // runs serverbin/backend/keep. The DefaultPrinter tag is what makes one queue the default, so
    // only one may carry it.
    const auto queue = [&](const QString &name, bool accepting, const char *device = "keep:/") {
        const QByteArray tag = name == kKeeps ? "DefaultPrinter" : "Printer";
        printers += '<' + tag + ' ' + name.toUtf8() + ">\nDeviceURI " + device + "\nShared No\n";
        printers += accepting ? "State Idle\nAccepting Yes\n" : "State Stopped\nAccepting No\n";
        printers += "</" + tag + ">\n";
    };
    queue(kKeeps, true);
    queue(kSlow, true, "slow:/");
    queue(kRefuses, false);
    queue(kWantsRaster, true);
    // A driver that takes only raster data, which this server has no filter to make from a PDF document.
    const QByteArray rasterDriver = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                                    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"RASTER.PPD\"\n"
                                    "*Manufacturer: \"Test\"\n*Product: \"(Raster)\"\n*ModelName: \"Raster\"\n"
                                    "*ShortNickName: \"Raster\"\n*NickName: \"Raster\"\n*PSVersion: \"(3010.000) 0\"\n"
                                    "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                                    "*cupsFilter2: \"application/vnd.cups-raster application/vnd.cups-raster 0 -\"\n"
                                    "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n"
                                    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                                    "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                                    "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
    // The first write that fails ends the chain. The driver has to be named after its queue, as
    // cupsd looks for ppd/Raster.ppd when it loads the queue "Raster"; a renamed queue takes the
    // file name with it through kWantsRaster.
    if (!writeFile(dir.filePath(QStringLiteral("serverbin/backend/keep")), backend,
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !writeFile(dir.filePath(QStringLiteral("serverbin/backend/slow")), slowBackend,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !writeFile(dir.filePath(QStringLiteral("cupsd.conf")), cupsdConf)
        || !writeFile(dir.filePath(QStringLiteral("cups-files.conf")), files)
        || !writeFile(dir.filePath(QStringLiteral("printers.conf")), printers)
        || !writeFile(dir.filePath(QStringLiteral("ppd/%1.ppd").arg(kWantsRaster)), rasterDriver))
        reason_ = QStringLiteral("cannot write the print server's configuration in %1").arg(root);
}

// The server's own output comes first and its error log last, so the 600 bytes kept favour the
// error log. A log that cannot be opened is skipped, as when the server stopped before writing
// one.
QString CupsServer::logTail() const
{
    QByteArray text;
    for (const char *log : {"log/cupsd.out", "log/error_log"}) {
        QFile file(dir_.filePath(QString::fromLatin1(log)));
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return QString::fromUtf8(text.right(600)).trimmed();
}

// Asks the server to end, gives it 5 seconds, then kills it. Calling it again does nothing, so a
// test may stop the server itself before the destructor does.
void CupsServer::stop()
{
    if (cupsd_.state() == QProcess::NotRunning)
        return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(5000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(2000);
    }
}

bool CupsServer::rejectJobs(const QString &queue) { return administer(IPP_OP_CUPS_REJECT_JOBS, queue); }

bool CupsServer::pause(const QString &queue) { return administer(IPP_OP_PAUSE_PRINTER, queue); }

bool CupsServer::resume(const QString &queue)
{
    return administer(IPP_OP_CUPS_ACCEPT_JOBS, queue) && administer(IPP_OP_RESUME_PRINTER, queue);
}

QString CupsServer::holdFile() const { return dir_.filePath(QStringLiteral("hold")); }

bool CupsServer::holdPrinting(bool hold)
{
    QFile file(holdFile());
    // Only the file's existence counts; the slow backend looks for it every 0.05 seconds. Letting
    // go when nothing is held also succeeds.
    return hold ? file.open(QIODevice::WriteOnly) : !file.exists() || file.remove();
}

bool CupsServer::makeDefault(const QString &queue) { return administer(IPP_OP_CUPS_SET_DEFAULT, queue); }

bool CupsServer::setDefaultMedia(const QString &queue, const QString &media)
{
    return administer(IPP_OP_CUPS_ADD_MODIFY_PRINTER, queue, "media-default", media);
}

bool CupsServer::administer(ipp_op_t operation, const QString &queue, const char *option, const QString &value)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.toUtf8().constData());
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (option)
        cupsEncodeOption(request, IPP_TAG_PRINTER, option, value.toUtf8().constData());
    // cupsDoRequest frees the request itself, so only the answer is deleted here. The success
    // codes are the lowest, from plain ok to ok with conflicting attributes, hence the comparison.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

// The job list of the CUPS library does not carry the paper, so it takes a request of its own for
// each job.
QString CupsServer::jobMedia(int job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media");
    ipp_t *answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t *media = answer ? ippFindAttribute(answer, "media", IPP_TAG_ZERO) : nullptr;
    // Copied into a QString before the answer is deleted, because the text belongs to the answer.
    const QString out = media ? QString::fromUtf8(ippGetString(media, 0, nullptr)) : QString();
    ippDelete(answer);
    return out;
}

// True once no job is active, and also when the server cannot be asked: the count is then negative
// and waiting would be pointless. Paused or held jobs stay active, so with them it runs the full
// 60 seconds and returns false.
bool CupsServer::waitUntilIdle()
{
    const QDeadlineTimer deadline(60000);  // a guard: a loaded machine may take its time
    while (!deadline.hasExpired()) {
        cups_job_t *list = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(0, count), list);
        if (count <= 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

std::vector<QByteArray> CupsServer::kept()
{
    waitUntilIdle();
    const QDir dir(dir_.filePath(QStringLiteral("out")));
    QStringList files = dir.entryList(QDir::Files);
    // Sorted by the number before the first dash, since by name "10-..." would come before
    // "9-...".
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('-'), 0, 0).toInt() < b.section(QLatin1Char('-'), 0, 0).toInt();
    });
    std::vector<QByteArray> out;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        // A file that cannot be read still adds an empty entry, so the number of entries matches
        // the number of files.
        out.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return out;
}

// Joins the server's records with the kept files. A job the server no longer lists is missing even
// if its file remains; a job without a file, such as one still held, comes with empty data.
std::vector<CupsServer::Job> CupsServer::jobs()
{
    waitUntilIdle();
    cups_job_t *list = nullptr;
    const int count = std::max(0, cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL));
    std::vector<Job> out;
    const QDir kept(dir_.filePath(QStringLiteral("out")));
    for (const cups_job_t &j : std::span(list, size_t(count))) {
        Job job;
        job.id = j.id;
        job.queue = QString::fromUtf8(j.dest);
        job.title = QString::fromUtf8(j.title);
        job.completed = j.state == IPP_JSTATE_COMPLETED;
        job.media = jobMedia(j.id);
        // The dash in the pattern keeps job 1 from also matching the file of job 12.
        const QStringList files = kept.entryList({QStringLiteral("%1-*").arg(j.id)}, QDir::Files);
        if (!files.isEmpty()) {
            QFile file(kept.filePath(files.first()));
            if (file.open(QIODevice::ReadOnly))
                job.data = file.readAll();
        }
        out.push_back(job);
    }
    cupsFreeJobs(count, list);
    std::sort(out.begin(), out.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return out;
}

// FAIL and GTEST_SKIP return from this function only, and need it to return void. Called from a
// fixture's SetUp, either one keeps gtest from running the test's body.
void CupsServer::requireRunning(const CupsServer &server)
{
    if (server.running())
        return;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        FAIL() << "The private print server must run under CI: " << server.reason().toStdString();
    GTEST_SKIP() << "No private print server, so no test against a real print queue: " << server.reason().toStdString();
}
