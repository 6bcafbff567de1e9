#pragma once

#include "platform/database.h"
#include "support/loopwatch.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <vector>

// Every step set aside (platform::Database::aside: a file removed or renamed, a connection opened or closed)
// while the watch is alive, by the name of its file, each with whether the event loop was seen turning from
// the step itself, as it does while the window pulses. A step that ran in place, on the main thread, is not
// heard at all: a file missing from files(), removed() or placed() is a step that stood the window still.
class AsideWatch {
public:
    explicit AsideWatch(const LoopWatch &watch)
    {
        platform::Database::setAsideObserver([this, &watch](const QString &file, const std::function<void()> &step) {
            Step heard{QFileInfo(file).fileName(), watch.seesTurns(), inode(file), 0};
            const auto record = [&] {
                heard.after = inode(file);
                steps_.push_back(heard);
            };
            try {
                if (!failing_.isEmpty() && heard.name == failing_ && --failAt_ == 0) {
                    failing_.clear();
                    throw platform::DbError(platform::DbError::Kind::General, QStringLiteral("guasto simulato"), file);
                }
                step();
            } catch (...) {
                record();
                throw;
            }
            record();
        });
    }
    ~AsideWatch() { platform::Database::setAsideObserver({}); }
    AsideWatch(const AsideWatch &) = delete;
    AsideWatch &operator=(const AsideWatch &) = delete;

    // The Nth step from now on the file of this name fails, as a disk would, and does nothing.
    void failOn(const QString &fileName, int nth = 1)
    {
        failing_ = fileName;
        failAt_ = nth;
    }

    QStringList files() const
    {
        return names([](const Step &) { return true; });
    }
    // The files a step removed, and those a step put in place (made, or renamed onto).
    QStringList removed() const
    {
        return names([](const Step &s) { return s.before != 0 && s.after == 0; });
    }
    QStringList placed() const
    {
        return names([](const Step &s) { return s.after != 0 && s.after != s.before; });
    }
    // Those of the steps through which the loop did not turn.
    QStringList stalled() const
    {
        return names([](const Step &s) { return !s.turned; });
    }
    std::string text() const { return files().join(QLatin1Char(' ')).toStdString(); }

private:
    struct Step {
        QString name;
        bool turned;
        ino_t before;  // 0: no file
        ino_t after;
    };
    static ino_t inode(const QString &file)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
    }
    template <typename Which>
    QStringList names(Which which) const
    {
        QStringList out;
        for (const Step &s : steps_)
            if (which(s))
                out << s.name;
        return out;
    }

    std::vector<Step> steps_;
    QString failing_;
    int failAt_ = 0;
};
