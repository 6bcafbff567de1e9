#include "shell/textfileview.h"

#include "platform/reportpreview.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList shownLines(const platform::RenderedReport &r)
{
    QStringList out;
    for (const platform::ReportLine &line : r.linesOf(platform::ReportLine::Kind::Detail))
        out << line.texts().join(QString());
    return out;
}

}  // namespace

// With no application for the file the program shows it itself, every line as written, and says where it
// lies; an application that takes the file leaves nothing of ours open.
TEST(TextFileView, WithoutADesktopApplicationTheProgramShowsTheFileAndWhereItLies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2023 ROSSI STAMPA FISCALE.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2023 ROSSI STAMPA FISCALE\r\n\r\nScala A Appartamento \xe8 1\r\n");
    f.close();

    QStringList offered;
    setDesktopOpener([&](const QString &p) {
        offered << p;
        return false;
    });
    QWidget *window = openTextFile(path, QStringLiteral("Stampa fiscale"));
    auto *preview = qobject_cast<platform::ReportPreview *>(window);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(offered, QStringList{path});
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Stampa fiscale"));
    EXPECT_EQ(shownLines(preview->report()),
              QStringList({"2023 ROSSI STAMPA FISCALE", "", QStringLiteral("Scala A Appartamento è 1")}));
    EXPECT_TRUE(preview->note().contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(preview->findChild<QLabel *>(QStringLiteral("nota"))->isVisible());
    preview->close();

    setDesktopOpener([](const QString &) { return true; });
    EXPECT_EQ(openTextFile(path, QStringLiteral("Stampa fiscale")), nullptr);
    setDesktopOpener({});
}

// Every line on its own printed line, the pages filled in order; a line too wide for a portrait sheet turns it.
TEST(TextFileView, LinesRunOverPagesAndAWideFileTurnsTheSheet)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("riga %1").arg(i);
    const platform::RenderedReport r = textPages(lines, QStringLiteral("Prova"));
    EXPECT_EQ(r.orientation, platform::Orientation::Portrait);
    ASSERT_GE(r.pages.size(), 2u);
    EXPECT_EQ(shownLines(r), lines);
    const auto &first = r.pages[0].lines;
    EXPECT_LT(first.back().y + r.lineHeight, platform::paperSizeTwips(r.paper, r.orientation).height());
    EXPECT_EQ(r.pages[1].lines.front().y, first.front().y);

    EXPECT_EQ(textPages({QString(130, QLatin1Char('x'))}, {}).orientation, platform::Orientation::Landscape);
}
