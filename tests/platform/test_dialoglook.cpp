// Qt's own file and print dialogs as the program opens them on a new user's 1280x800 screen, in its
// locale, font and translations: each column's heading and the values of a folder of the program's files
// whole, every word Italian, and the print dialog's boxes showing their texts from the start.
#include "platform/dialogs.h"
#include "platform/translations.h"

#include "support/cupsserver.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kPdf = QStringLiteral("Estratto conto condominio ROSSI 2025.pdf");
const QString kFolder = QStringLiteral("Verbali assemblee");

// Asked last, after Qt's Italian and the program's own words: what reaches it is shown in English.
class Untranslated : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        sources.insert(QString::fromUtf8(sourceText));
        contexts.insert(QString::fromUtf8(sourceText), QString::fromUtf8(context));
        return {};
    }
    static inline QSet<QString> sources;
    static inline QHash<QString, QString> contexts;
};

class DialogLook : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::installTranslator(new Untranslated(QCoreApplication::instance()));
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
        // A file still empty, as the communication file's folder holds, and a listing: types longer than a PDF's.
        QFile empty(dir.filePath(QStringLiteral("COMUNICAZIONE")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile listing(dir.filePath(QStringLiteral("distinta.txt")));
        ASSERT_TRUE(listing.open(QIODevice::WriteOnly));
        listing.write("Distinta raccomandate\r\n");
        listing.close();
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
        {"open", 4, [&] { platform::chooseOpenFile(QStringLiteral("Seleziona"), dir.path()); }},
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

namespace {

// Words of Qt's dialogs as Qt writes them in English, none of them Italian.
const QSet<QString> kEnglish = {
    "advanced", "all", "already", "are", "back", "banner", "billing", "binding", "cancel", "choose", "collate",
    "color", "conflicts", "copies", "current", "date", "definition", "delete", "detail", "directory", "does",
    "double", "drive", "even", "exists", "fix", "folder", "follow", "forward", "grayscale", "height", "hidden",
    "hold", "invalid", "job", "kind", "landscape", "location", "long", "look", "margins", "modified", "name", "new",
    "odd", "off", "options", "orientation", "overwrite", "page", "pages", "paper", "parent", "places",
    "please", "portrait", "preview", "print", "printer", "printing", "priority", "properties", "range", "ranges",
    "recent", "rename", "replace", "reverse", "save", "scheduled", "selection", "separated", "settings", "short",
    "show", "side", "sided", "size", "some", "specify", "syntax", "the", "them", "there", "type", "unknown", "view",
    "want", "width", "with"};

// The texts the user can read in WINDOW as it stands: captions, buttons, group and tab titles, list entries,
// column headings, tooltips, the context menus' entries. The printer's own description, which the print system
// gives, is not Qt's.
QStringList readable(QWidget *window)
{
    QStringList texts;
    const auto add = [&](QObject *from, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts << QStringLiteral("%1 (%2)").arg(text, from->objectName());
    };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!w->isVisible() || w->objectName() == QLatin1String("type"))
            continue;
        add(w, w->toolTip());
        if (w->isWindow())
            add(w, w->windowTitle());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, group->title());
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(w, tabs->tabText(i));
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(w, combo->itemText(i));
        if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                add(w, header->model()->headerData(i, header->orientation()).toString());
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            add(w, spin->specialValueText());
    }
    for (QAction *action : window->findChildren<QAction *>()) {
        add(action, action->text());
        add(action, action->toolTip());
    }
    return texts;
}

// READABLE on every page of WINDOW's tabs in turn.
QStringList onEveryPage(QWidget *window)
{
    QStringList texts = readable(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            texts << readable(window);
        }
        tabs->setCurrentIndex(shown);
    }
    texts.removeDuplicates();
    return texts;
}

// What of TEXTS is English: a text Qt asked a translation of and got none, or one with an English word.
std::string english(const QStringList &texts)
{
    QStringList faults;
    static const QRegularExpression notLetters(QStringLiteral("[^\\p{L}]+"));
    for (const QString &text : texts) {
        const QString shown = text.left(text.lastIndexOf(QLatin1String(" (")));
        if (Untranslated::sources.contains(shown)) {
            faults << QStringLiteral("%1: untranslated in %2").arg(text, Untranslated::contexts.value(shown));
            continue;
        }
        for (const QString &word : QString(shown).remove(QLatin1Char('&')).split(notLetters, Qt::SkipEmptyParts))
            if (kEnglish.contains(word.toLower())) {
                faults << QStringLiteral("%1: \"%2\"").arg(text, word);
                break;
            }
    }
    return faults.join(QLatin1Char('\n')).toStdString();
}

bool isMessageBox(QWidget *window) { return qobject_cast<QMessageBox *>(window) != nullptr; }

QPushButton *buttonShowing(QWidget *window, const QString &part)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->isVisible() && button->text().contains(part))
            return button;
    return nullptr;
}

}  // namespace

// The print dialog with a printer of the print system, its options shown, each printer in turn with its
// properties (page, job options, advanced), and its refusal of a page range it cannot read.
TEST_F(DialogLook, EveryWordOfThePrintDialogIsItalian)
{
    CupsServer server;
    CupsServer::requireRunning(server);
    QPrinter printer(QPrinter::HighResolution);
    bool refusal = false;
    int properties = 0;
    const bool shown = whenShown(
        [&] { platform::choosePrintOptions(printer, nullptr); },
        [](QWidget *window) { return qobject_cast<QPrintDialog *>(window) != nullptr; },
        [&](QWidget *window) {
            QPushButton *more = buttonShowing(window, QStringLiteral(">>"));
            ASSERT_TRUE(more);
            more->click();
            QApplication::processEvents();
            auto *printers = window->findChild<QComboBox *>(QStringLiteral("printers"));
            ASSERT_TRUE(printers);
            ASSERT_GE(printers->count(), 2) << "the print system's printers and the PDF file";
            for (int i = 0; i < printers->count(); ++i) {
                printers->setCurrentIndex(i);
                QApplication::processEvents();
                SCOPED_TRACE(printers->itemText(i).toStdString());
                EXPECT_EQ(english(onEveryPage(window)), "");
                auto *open = window->findChild<QPushButton *>(QStringLiteral("properties"));
                if (open && open->isEnabled())
                    properties += whenShown([open] { open->click(); }, [](QWidget *w) { return !isMessageBox(w); },
                                            [](QWidget *w) { EXPECT_EQ(english(onEveryPage(w)), ""); });
            }
            window->findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"))->setChecked(true);
            window->findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"))->setText(QStringLiteral("3-"));
            QPushButton *print = static_cast<QPrintDialog *>(window)->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            refusal = whenShown([print] { print->click(); }, isMessageBox,
                                [](QWidget *box) { EXPECT_EQ(english(readable(box)), ""); });
        });
    EXPECT_TRUE(shown);
    EXPECT_GE(properties, 2);
    EXPECT_TRUE(refusal);
}

// The chooser of a file to write in detailed view, its menus, and its question before a file is replaced.
TEST_F(DialogLook, EveryWordOfTheFileChooserIsItalian)
{
    bool question = false;
    const bool shown = whenShown(
        [&] { platform::chooseSaveFile(QStringLiteral("Salva PDF"), dir.path(), kPdf, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")); },
        [&](QWidget *window) {
            if (auto *detail = window->findChild<QToolButton *>(QStringLiteral("detailModeButton")); detail && !detail->isChecked())
                detail->click();
            return listed(window, 2);
        },
        [&](QWidget *window) {
            EXPECT_EQ(english(readable(window)), "");
            auto *buttons = window->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(buttons);
            QPushButton *save = buttons->button(QDialogButtonBox::Save);
            ASSERT_TRUE(save);
            question = whenShown([save] { save->click(); }, isMessageBox,
                                 [](QWidget *box) { EXPECT_EQ(english(readable(box)), ""); });
        });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(question);
}
