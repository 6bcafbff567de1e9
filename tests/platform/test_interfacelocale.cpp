// The program starts in its interface locale (as the tests do): Italian whatever the machine's.
#include "platform/interfacefont.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Qt's file and folder choosers list a file's date the Italian way on every machine; the C library still
// writes and reads numbers with a dot.
TEST(InterfaceLocale, QtsChoosersWriteDatesTheItalianWayAndNumbersKeepTheirDot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("distinta.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2025, 12, 19), QTime(16, 5));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileSystemModel model;
    model.setRootPath(dir.path());
    QElapsedTimer waited;  // a deadlock guard only: the model reads the folder in a thread of its own
    waited.start();
    while (model.index(path, 3).data().toString().isEmpty() && waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(model.index(path, 3).data().toString(),
              QLocale(QLocale::Italian, QLocale::Italy).toString(modified, QLocale::ShortFormat));
    EXPECT_EQ(QLocale().language(), QLocale::Italian);

    char written[16];
    std::snprintf(written, sizeof written, "%.2f", 1234.5);
    EXPECT_STREQ(written, "1234.50");
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.5);
}
