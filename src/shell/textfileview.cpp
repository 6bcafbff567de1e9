/*
 * Shows a text file in the desktop's own application or, failing that, in a preview window.
 * openTextFile calls the function given to setDesktopOpener, or desktopOpen when none is set; only
 * if that returns false does it read the lines and pass them to textPages. There the font is
 * measured first, because the orientation and the lines per page both depend on it.
 */
#include "textfileview.h"

#include "stampafiletesto.h"

#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/reportpreview.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

constexpr double kMarginMm = 15;

// On a free desktop xdg-open starts even when nothing can open the file, and then fails where nobody
// sees it: the registration is asked first.
bool applicationRegistered(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // A query that cannot start, fails or takes over three seconds counts as no registration,
    // which leads to the preview; the kill ends one that is still running.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return false;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool desktopOpen(const QString &path)
{
    return applicationRegistered(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::function<bool(const QString &)> &opener()
{
    // The setter and openTextFile share this one object; while it holds no function, desktopOpen
    // is used.
    static std::function<bool(const QString &)> f;
    return f;
}

}  // namespace

void setDesktopOpener(std::function<bool(const QString &path)> f) { opener() = std::move(f); }

platform::RenderedReport textPages(const QStringList &lines, const QString &title)
{
    using platform::Printer;
    platform::RenderedReport r;
    r.title = title;
    r.font.size = 9;
    double charWidth = 0;
    {
        Printer measure = Printer::recording(std::make_shared<platform::PrintRecording>());
        measure.setFont(r.font);
        r.lineHeight = measure.textHeight();
        charWidth = measure.textWidth(QStringLiteral("M"));
    }
    // For an empty list this is end(), which is tested below before the size is read.
    const auto longest = std::max_element(lines.begin(), lines.end(),
                                          [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const double margin = kMarginMm * Printer::kTwipsPerMm;
    const double needed = (longest == lines.end() ? 0 : longest->size()) * charWidth;
    if (needed > platform::paperSizeTwips(r.paper, r.orientation).width() - 2 * margin)
        r.orientation = platform::Orientation::Landscape;
    const QSizeF sheet = platform::paperSizeTwips(r.paper, r.orientation);
    r.left = margin;
    r.right = sheet.width() - margin;
    // The division is cut to whole lines: a height of 705 with lines of 12.5 holds 56.
    const int perPage = std::max(1, int((sheet.height() - 2 * margin) / r.lineHeight));

    // The first page exists before the loop, so that size() - 1 is a valid index and an empty file
    // still gives one page.
    r.pages.addPage();
    for (const QString &text : lines) {
        if (int(r.pages.lineCount(r.pages.size() - 1)) == perPage)
            r.pages.addPage();
        platform::ReportLine line;
        // The count taken before the line is added is its index on the page: the third line stands
        // at margin + 2 * lineHeight.
        line.y = margin + double(r.pages.lineCount(r.pages.size() - 1)) * r.lineHeight;
        line.cells.push_back({text, r.left, r.right - r.left, Qt::AlignLeft});
        r.pages.addLine(line);
    }
    return r;
}

QWidget *openTextFile(const QString &path, const QString &title, QWidget *parent)
{
    if (opener() ? opener()(path) : desktopOpen(path))
        return nullptr;
    const std::optional<QStringList> lines = widelisting::readPrintFile(path);
    if (!lines) {
        platform::MsgBox(QStringLiteral("File non trovato: %1").arg(QDir::toNativeSeparators(path)),
                         platform::Buttons::Ok, platform::Icon::Critical);
        return nullptr;
    }
    // From a modal window the preview is its child, so that it stands over that window, never behind it.
    if (!parent)
        parent = QApplication::activeModalWidget();
    auto *window = new platform::ReportPreview(textPages(*lines, title), parent);
    window->setWindowTitle(title);
    window->setNote(QStringLiteral("Il file si trova in: %1").arg(QDir::toNativeSeparators(path)));
    window->show();
    return window;
}
