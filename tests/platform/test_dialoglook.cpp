// Qt's own file and print dialogs as the program opens them on a new user's 1280x800 screen, in its
// locale, font and translations: each column's heading and the values of a folder of the program's files
// whole, every word Italian, and the print dialog's boxes showing their texts from the start.
#include "platform/dialogs.h"
#include "platform/translations.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kPdf = QStringLiteral("Estratto conto condominio ROSSI 2025.pdf");
const QString kFolder = QStringLiteral("Verbali assemblee");

class DialogLook : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As the program starts.
        ASSERT_TRUE(platform::loadQtTranslations(*QCoreApplication::instance()));
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(kFolder));
        QFile pdf(dir.filePath(kPdf));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write(QByteArray(15700, ' '));  // "15,3 KiB"
        pdf.close();
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 800))
            << "these tests run on a 1280x800 screen (see CMakeLists.txt)";
    }

    QTemporaryDir dir;
};

// Runs OPEN, which shows a modal dialog, and hands the dialog to INSPECT once READY says it is as the user
// first sees it, in front with the focus in it; the dialog is then closed. False when no dialog came to that state.
bool whenShown(const std::function<void()> &open, const std::function<bool(QWidget *)> &ready,
               const std::function<void(QWidget *)> &inspect)
{
    bool inspected = false;
    QElapsedTimer waited;  // a guard against a dialog that never gets there, not a timing
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QPointer<QWidget> seen;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == seen)
            return;
        // Active first: the focus has then come to the box the user starts in, which shows itself as typed.
        if ((!modal->isActiveWindow() || !ready(modal)) && waited.elapsed() < 60000)
            return;
        poll.stop();
        seen = modal;
        if (ready(modal)) {
            inspected = true;
            inspect(modal);
        }
        static_cast<QDialog *>(modal)->reject();
    });
    poll.start();
    open();
    return inspected;
}

// The folder's rows are listed with their sizes and types.
bool listed(QWidget *window, int rows)
{
    auto *dialog = qobject_cast<QFileDialog *>(window);
    auto *view = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
    if (!view || !view->isVisible())
        return false;
    const QAbstractItemModel *model = view->model();
    if (model->rowCount(view->rootIndex()) < rows)
        return false;
    for (int r = 0; r < rows; ++r)
        if (model->index(r, 2, view->rootIndex()).data().toString().isEmpty())
            return false;
    return true;
}

// What of the dialog's detailed view is cut short or out of sight, one line each.
QStringList misfits(QFileDialog *dialog)
{
    QStringList faults;
    if (!QRect(0, 0, 1280, 800).contains(dialog->frameGeometry()))
        faults << QStringLiteral("dialog at %1,%2 %3x%4 outside the screen")
                      .arg(dialog->x()).arg(dialog->y()).arg(dialog->frameGeometry().width()).arg(dialog->frameGeometry().height());
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *model = view->model();
    const QHeaderView *header = view->header();
    const QStyle *style = view->style();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        int need = header->fontMetrics().horizontalAdvance(heading) + 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
            need += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        if (need > header->sectionSize(c))
            faults << QStringLiteral("heading \"%1\" needs %2 px, has %3").arg(heading).arg(need).arg(header->sectionSize(c));
        const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
        if (right > view->viewport()->width())
            faults << QStringLiteral("column \"%1\" ends at %2 px of %3 in view").arg(heading).arg(right).arg(view->viewport()->width());
        const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex index = model->index(r, c, view->rootIndex());
            const QString text = index.data().toString();
            int cell = view->fontMetrics().horizontalAdvance(text) + margin;
            if (c == 0)
                cell += view->iconSize().width() + margin;
            if (cell > view->visualRect(index).width())
                faults << QStringLiteral("\"%1\" under \"%2\" needs %3 px, has %4").arg(text, heading).arg(cell).arg(view->visualRect(index).width());
        }
    }
    return faults;
}

// The type the detailed view gives the folder.
QString folderType(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        if (model->index(r, 0, view->rootIndex()).data().toString() == kFolder)
            return model->index(r, 2, view->rootIndex()).data().toString();
    return {};
}

// The file dialog as the detailed view the user reads a folder in.
void inspectFolder(QWidget *window, const QString &how)
{
    auto *dialog = static_cast<QFileDialog *>(window);
    SCOPED_TRACE(how.toStdString());
    EXPECT_EQ(misfits(dialog).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(folderType(dialog).toStdString(), "Cartella");
}

}  // namespace

// Each of the program's choosers, a file to write, a file to read and a folder, in detailed view.
TEST_F(DialogLook, TheFileChoosersShowEveryColumnWholeAndSpeakItalian)
{
    struct Case {
        const char *how;
        int rows;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"save", 2, [&] { platform::chooseSaveFile(QStringLiteral("Salva PDF"), dir.path(), kPdf, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")); }},
        {"open", 2, [&] { platform::chooseOpenFile(QStringLiteral("Seleziona"), dir.path()); }},
        {"folder", 1, [&] { platform::chooseFolder(QStringLiteral("Seleziona la cartella"), dir.path()); }},
    };
    for (const Case &c : cases) {
        const bool shown = whenShown(
            c.open,
            [&](QWidget *window) {
                // Detailed view, as the user switches to it where the dialog opens in the list.
                if (auto *detail = window->findChild<QToolButton *>(QStringLiteral("detailModeButton")); detail && !detail->isChecked())
                    detail->click();
                return listed(window, c.rows);
            },
            [&](QWidget *window) { inspectFolder(window, QString::fromLatin1(c.how)); });
        EXPECT_TRUE(shown) << c.how;
    }
}

// The print dialog's output file, a long path, reads from its start; the chooser its button opens is laid
// out as the program's own.
TEST_F(DialogLook, ThePrintDialogShowsItsBoxesFromTheStartAndItsFileChooserWhole)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Estratto conto"));
    printer.setOutputFileName(dir.filePath(kPdf));
    bool chooser = false;
    const bool shown = whenShown(
        [&] { platform::choosePrintOptions(printer, nullptr); },
        [](QWidget *window) { return qobject_cast<QPrintDialog *>(window) != nullptr; },
        [&](QWidget *window) {
            QApplication::processEvents();
            auto *file = window->findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_TRUE(file);
            ASSERT_GT(file->fontMetrics().horizontalAdvance(file->text()), file->width()) << "a path longer than its box";
            for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
                if (!box->isVisible() || box->text().isEmpty() || box->hasFocus())
                    continue;
                const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
                EXPECT_LE(cursor.left(), box->fontMetrics().averageCharWidth())
                    << box->objectName().toStdString() << ": \"" << box->text().toStdString() << "\" scrolled";
            }
            auto *browse = window->findChild<QToolButton *>(QStringLiteral("fileBrowser"));
            ASSERT_TRUE(browse);
            chooser = whenShown([browse] { browse->click(); }, [](QWidget *w) { return listed(w, 2); },
                                [](QWidget *w) { inspectFolder(w, QStringLiteral("output file")); });
        });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(chooser);
}
