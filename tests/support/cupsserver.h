#pragma once

#include <cups/ipp.h>

#include <QByteArray>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// A print system of the test's own: a CUPS server in a temporary folder, listening only on a unix socket
// there (no TCP port, so tests running side by side never meet), with these queues:
// - "Prova" keeps every job it receives, as it was sent, in a file named by the job's number and title;
// - "Lenta" keeps them too, each after a pause, as an office printer takes its time (or for as long as the
//   test holds its printing: holdPrinting);
// - "Rifiuta" refuses every job (stopped and rejecting, as after cupsdisable and cupsreject);
// - "Raster" takes only data this server cannot make from a PDF document.
// While it runs, the program's print system is this server (CUPS_SERVER) and sees these printers only. The
// server stops with the object.
class CupsServer {
public:
    static const QString kKeeps;    // "Prova"
    static const QString kSlow;     // "Lenta"
    static const QString kRefuses;  // "Rifiuta"
    static const QString kWantsRaster;  // "Raster"

    // As an office has its print system set up.
    struct Setup {
        int maxJobs = 0;       // the jobs the server holds at once (MaxJobs); 0: the print system's default
        double slowSeconds = 0.2;  // each job's pause on "Lenta"
    };

    struct Job {
        int id = 0;
        QString queue;
        QString title;
        bool completed = false;  // printed to its end, as the queue's printer reports it
        QByteArray data;         // what the queue kept of it
        QString media;           // the paper the job asked for ("media"), empty when it named none
        int pages() const;       // of the PDF document the queue kept
        QSizeF firstSheetMm() const;  // the first page of that document, in millimetres
    };

    CupsServer();  // "Prova" is the default printer
    explicit CupsServer(const Setup &setup);
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    bool running() const { return reason_.isEmpty(); }
    QString reason() const { return reason_; }  // why the server could not start

    // Stops a queue taking jobs, as cupsreject does.
    bool rejectJobs(const QString &queue);
    // Stops a queue's printer printing, its jobs held in the queue, as cupsdisable does; and starts it again
    // taking jobs and printing (cupsenable, cupsaccept).
    bool pause(const QString &queue);
    bool resume(const QString &queue);
    // While held, the printer of "Lenta" goes on printing the job under way and finishes none: the queue keeps
    // the jobs it has been given, its printer busy (not stopped), until they are let go.
    bool holdPrinting(bool hold);
    // Makes a queue the print system's default printer, as lpadmin -d does.
    bool makeDefault(const QString &queue);
    // Loads a queue with another paper ("A3"), as lpadmin -o media-default does.
    bool setDefaultMedia(const QString &queue, const QString &media);
    // Stops the server: the print system is gone.
    void stop();
    // Every job the server was ever given, once the queue has finished each; a job still pending after a
    // few seconds is returned as it stands.
    std::vector<Job> jobs();
    // What the queues kept of every job, in the order the jobs came, once none is pending: a server that
    // holds few jobs at once (Setup::maxJobs) drops its records of the finished ones as new ones come.
    std::vector<QByteArray> kept();

    // Skips the running test, saying why, where the server cannot start; under CI (CI=true), where it must,
    // fails it instead. Call from a test's body or its fixture's SetUp.
    static void requireRunning(const CupsServer &server);

private:
    bool start();
    bool waitUntilIdle();
    void writeConfiguration();
    bool administer(ipp_op_t operation, const QString &queue, const char *option = nullptr, const QString &value = {});
    static QString jobMedia(int job);
    QString holdFile() const;
    QString logTail() const;

    Setup setup_;
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString reason_;
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;  // the print system's environment as it was
};
