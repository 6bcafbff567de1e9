#include "platform/help.h"

#include "platform/windowfit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

QString &folderOverride()
{
    static QString path;
    return path;
}

QPointer<QWidget> helpWindow;
QPointer<QTextBrowser> helpBrowser;

void createWindow()
{
    auto *w = new QWidget(nullptr, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(QStringLiteral("Guida di Tessaro"));
    auto *browser = new QTextBrowser(w);
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    w->resize(640, 560);
    // Closed with Esc, as a preview is.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), w), &QShortcut::activated, w, &QWidget::close);
    helpWindow = w;
    helpBrowser = browser;
}

// What the help is about: the child window in front of the main window's area, or the window itself.
const QWidget *helpedFrame(QWidget *window)
{
    for (const QMdiArea *area : window->findChildren<QMdiArea *>())
        if (const QMdiSubWindow *child = area->activeSubWindow(); child && !child->isMaximized())
            return child;
    return window;
}

}  // namespace

QString Help::folder()
{
    const QString &over = folderOverride();
    if (!over.isEmpty())
        return over;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

void Help::setFolder(const QString &path)
{
    folderOverride() = path;
}

QString Help::pageFor(int context)
{
    const QDir dir(folder());
    if (context > 0) {
        const QString page = dir.filePath(QString::number(context) + QStringLiteral(".html"));
        if (QFileInfo::exists(page))
            return page;
    }
    return dir.filePath(QStringLiteral("index.html"));
}

void Help::show(int context)
{
    if (!helpWindow)
        createWindow();
    const QString page = pageFor(context);
    helpBrowser->setSource(QUrl::fromLocalFile(page));

    // Opened from a modal box or dialog, the window must itself be modal or it could not be read or
    // closed until that box was answered; otherwise it stays an ordinary window beside the program.
    QWidget *modal = QApplication::activeModalWidget();
    // Beside the window or question it helps, so that nothing of it is covered.
    QWidget *helped = modal && modal != helpWindow ? modal : QApplication::activeWindow();
    if (helped && helped != helpWindow)
        placeBeside(helpWindow, helpedFrame(helped));
    const Qt::WindowModality wanted = modal == helpWindow ? helpWindow->windowModality()
                                      : modal            ? Qt::ApplicationModal
                                                         : Qt::NonModal;
    if (helpWindow->windowModality() != wanted) {
        helpWindow->hide();
        helpWindow->setWindowModality(wanted);
    }
    if (modal && modal != helpWindow) {
        // Once that box is gone the help goes back to being an ordinary window.
        QObject::connect(modal, &QObject::destroyed, helpWindow, [] {
            if (!helpWindow || helpWindow->windowModality() == Qt::NonModal)
                return;
            const bool visible = helpWindow->isVisible();
            helpWindow->hide();
            helpWindow->setWindowModality(Qt::NonModal);
            if (visible)
                helpWindow->show();
        });
    }
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

QString Help::currentPage()
{
    if (!helpBrowser)
        return {};
    return helpBrowser->source().toLocalFile();
}

QWidget *Help::window()
{
    return helpWindow;
}

}  // namespace platform
