// How long the window goes without repainting while a run of letters, a print job a letter, is handed to a slow
// printer whose print system holds few jobs at once, and to a distant print server, whose every answer takes its
// time on the way: a 50 ms timer's longest gap under each label the progress dialog shows (the letters, the wait
// for the full queue), a gap across two labels under both. Goal: every gap under 500 ms.
//   cmake -DTESSARO_BENCH=ON ... && ninja bench_printstall && bin/bench_printstall [letters] [pages] [delay ms]
// The print server is the tests' own private one (tests/support/cupsserver): MaxJobs 3, each job printed in
// half a second; the distant one is the same server behind a relay that holds every piece of data DELAY ms
// (default 150) each way.

#include "forms/printstep.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "stallwatch.h"
#include "support/cupsserver.h"

#include <cups/cups.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// A print server far away: every piece of data between the program and the server waits DELAY ms in a unix
// socket relay before it goes on.
class DistantServer {
public:
    DistantServer(const QString &relay, const QString &server, int delayMs)
        : relay_(QFile::encodeName(relay)), server_(QFile::encodeName(server)), delayMs_(delayMs)
    {
        listening_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un at = address(relay_);
        if (::bind(listening_, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0 || ::listen(listening_, 16) != 0) {
            ::close(listening_);
            listening_ = -1;
            return;
        }
        std::thread([this] { accepting(); }).detach();
    }
    bool running() const { return listening_ >= 0; }

private:
    static sockaddr_un address(const QByteArray &path)
    {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::strncpy(at.sun_path, path.constData(), sizeof at.sun_path - 1);
        return at;
    }
    void accepting()
    {
        for (;;) {
            const int client = ::accept(listening_, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un at = address(server_);
            if (::connect(server, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::thread([=, this] { carry(client, server); }).detach();
            std::thread([=, this] { carry(server, client); }).detach();
        }
    }
    void carry(int from, int to) const
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            if (n <= 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
            if (::write(to, buffer, size_t(n)) != n)
                break;
        }
        ::shutdown(to, SHUT_WR);
    }

    QByteArray relay_, server_;
    int delayMs_;
    int listening_ = -1;
};

qint64 g_worst = 0;

// A run of LETTERS letters of PAGES pages each through the print step, under the watch.
void report(const QString &what, int letters, int pages)
{
    DirectPrint print;
    print.source = QStringLiteral("bench");
    print.title = QStringLiteral("Stampa avvisi/solleciti");
    print.stoppable = true;
    QElapsedTimer took;
    took.start();
    StallWatch watch;
    const PrintOutcome outcome = printManyJobs(
        print, [] { return std::optional<Refusal>(); }, QStringLiteral("Confermi stampa?"),
        [&](platform::Printer &printer) -> std::optional<Refusal> {
            PrintCount count(letters);
            for (int l = 0; l < letters; ++l) {
                count.step(l, QStringLiteral("PROPRIETARIO %1").arg(l + 1));
                for (int p = 0; p < pages; ++p) {
                    if (p > 0)
                        printer.newPage();
                    printer.setFontName(QStringLiteral("Courier new"));
                    for (int row = 0; row < 60; ++row)
                        printer.printLine(QStringLiteral("Lettera %1, pagina %2, riga %3: gentile condomino, le ricordiamo la rata.")
                                              .arg(l + 1).arg(p + 1).arg(row + 1));
                }
                printer.endDoc();
            }
            count.finish();
            return std::nullopt;
        });
    const qint64 longest = watch.longestMs();
    g_worst = std::max(g_worst, longest);
    std::printf("\n%s: %d letters of %d pages, %s, %.1f s, longest stall %lld ms\n", qPrintable(what), letters, pages,
                outcome == PrintOutcome::Printed ? "printed" : "NOT printed", took.elapsed() / 1000.0, longest);
    for (const auto &[label, ms] : watch.longestByLabel())
        std::printf("  %6lld ms  %s\n", ms, label.isEmpty() ? "(no dialog)" : qPrintable(label));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    const int letters = argc > 1 ? std::atoi(argv[1]) : 12;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 2;
    const int delayMs = argc > 3 ? std::atoi(argv[3]) : 150;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    CupsServer server({3, 0.5});
    if (!server.running()) {
        std::fprintf(stderr, "the private print server does not start: %s\n", qPrintable(server.reason()));
        return 1;
    }
    server.makeDefault(CupsServer::kSlow);
    platform::MsgBoxScript boxes;  // a message would wait for an answer nobody gives
    boxes.answer(platform::Answer::Yes);

    report(QStringLiteral("slow printer, 3 jobs at once"), letters, pages);

    // The same server, far away.
    const QByteArray near = qgetenv("CUPS_SERVER");
    QTemporaryDir dir;
    const QString relay = dir.filePath(QStringLiteral("distant.sock"));
    const DistantServer distant(relay, QFile::decodeName(near), delayMs);
    if (!distant.running()) {
        std::fprintf(stderr, "no relay for a distant server\n");
        return 1;
    }
    qputenv("CUPS_SERVER", QFile::encodeName(relay));
    cupsSetServer(QFile::encodeName(relay).constData());
    report(QStringLiteral("distant print server, %1 ms each way").arg(delayMs), std::max(1, letters / 3), pages);
    qputenv("CUPS_SERVER", near);
    cupsSetServer(near.constData());

    std::printf("\nworst stall %lld ms (goal: under 500 ms)\n", g_worst);
    return 0;
}
