// Every window as a new user sees it on a 1280x800 screen: inside the screen, every caption whole in
// the platform's font, every grid column as wide as its heading and the columns typed into in view.
// The screen is the offscreen platform's, set to 1280x800 by this folder's CMakeLists.
#include "mainwindowfixture.h"

#include "forms/listwindow.h"
#include "forms/windowstate.h"
#include "platform/interfacefont.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/windowfit.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QRect kScreen(0, 0, 1280, 800);

// The text a caption shows: "&&" is an ampersand, a single "&" marks the access key.
QString shown(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i;
            if (i < caption.size() && caption[i] != QLatin1Char('&'))
                out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString editionTag() { return ModoOlmeto ? QStringLiteral("olmeto") : QStringLiteral("standard"); }

QString nameOf(const QWidget *w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// What a window shows wrongly, one line each.
class Faults {
public:
    void add(const QWidget *w, const QString &what) { lines_ << nameOf(w) + QStringLiteral(": ") + what; }
    void addText(const QWidget *w, const QString &text, int need, int has)
    {
        add(w, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(has));
    }
    const QStringList &lines() const { return lines_; }

private:
    QStringList lines_;
};

void checkLabel(QLabel *label, Faults &faults)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return;
    const QString text = label->buddy() ? shown(label->text()) : label->text();
    const QFontMetrics fm(label->font());
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    if (label->wordWrap()) {
        int longestWord = 0;
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
            longestWord = std::max(longestWord, fm.horizontalAdvance(word));
        if (longestWord > room.width())
            faults.addText(label, text, longestWord, room.width());
        const int height = label->heightForWidth(label->width());
        if (height > label->height())
            faults.add(label, QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(text).arg(height).arg(label->height()));
        return;
    }
    const int need = widestLine(fm, text);
    if (need > room.width())
        faults.addText(label, text, need, room.width());
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    const int height = lines * fm.height();
    if (height > room.height() + 2)
        faults.add(label, QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(text).arg(height).arg(room.height()));
}

void checkButton(QAbstractButton *button, Faults &faults)
{
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton *>(button))
        return;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const QString text = shown(button->text());
    int need = widestLine(button->fontMetrics(), text);
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4;
    if (need > room.width())
        faults.addText(button, text, need, room.width());
}

void checkGroupBox(QGroupBox *box, Faults &faults)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.textAlignment = box->alignment();
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QString text = shown(box->title());
    if (label.left() < 0 || label.right() > box->rect().right())
        faults.addText(box, text, label.width() + 2 * std::max(0, label.left()), box->width());
}

void checkList(QComboBox *list, Faults &faults)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i) {
        const int need = list->fontMetrics().horizontalAdvance(list->itemText(i));
        if (need > room.width()) {
            faults.addText(list, list->itemText(i), need, room.width());
            return;
        }
    }
}

void checkTabs(QTabBar *tabs, Faults &faults)
{
    const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        const QString text = shown(tabs->tabText(i));
        const int need = tabs->fontMetrics().horizontalAdvance(text) + space;
        if (need > tabs->tabRect(i).width())
            faults.addText(tabs, text, need, tabs->tabRect(i).width());
        // A tab past the bar's end is reached only by its scroll arrows.
        else if (tabs->tabRect(i).right() > tabs->width())
            faults.add(tabs, QStringLiteral("tab \"%1\" ends at %2 px of %3").arg(text).arg(tabs->tabRect(i).right()).arg(tabs->width()));
    }
}

// What a field shows when the window opens (a proposed date, amount or description) shows whole.
void checkField(QLineEdit *field, Faults &faults)
{
    if (field->displayText().isEmpty() || qobject_cast<QComboBox *>(field->parentWidget()) ||
        qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
        return;
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins());
    // The text keeps a couple of pixels from each side of its room.
    const int need = field->fontMetrics().horizontalAdvance(field->displayText()) + 4;
    if (need > room.width())
        faults.addText(field, field->displayText(), need, room.width());
}

// The columns of the first row that take typing.
QList<int> typedColumns(const QTableView *grid)
{
    QList<int> out;
    const QAbstractItemModel *model = grid->model();
    if (!model || model->rowCount() == 0 || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return out;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && (model->flags(model->index(0, c)) & Qt::ItemIsEditable))
            out << c;
    return out;
}

// The texts of the rows in view, each whole in its cell: the cell less its grid line and the margin the
// style keeps each side of a text. One fault a column.
void checkCells(QTableView *grid, Faults &faults)
{
    const QAbstractItemModel *model = grid->model();
    const int first = grid->rowAt(0);
    if (first < 0)
        return;
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model->index(r, c);
            QString text = index.data(Qt::DisplayRole).toString();
            if (auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(index)))
                text = delegate->displayText(index.data(Qt::DisplayRole), grid->locale());
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const int need = widestLine(QFontMetrics(font.isValid() ? font.value<QFont>() : grid->font()), text) + margins;
            const int has = grid->visualRect(index).width();
            if (need > has) {
                faults.add(grid, QStringLiteral("cell \"%1\" of column \"%2\" needs %3 px, has %4")
                                     .arg(text, model->headerData(c, Qt::Horizontal).toString())
                                     .arg(need)
                                     .arg(has));
                break;
            }
        }
    }
}

void checkGrid(QTableView *grid, Faults &faults)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    const QHeaderView *header = grid->horizontalHeader();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    if (header->isVisible()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || header->sectionSize(c) == 0)
                continue;
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            int need = widestLine(header->fontMetrics(), caption) + margin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                need += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
            if (need > header->sectionSize(c))
                faults.add(grid, QStringLiteral("column \"%1\" needs %2 px, has %3").arg(caption).arg(need).arg(header->sectionSize(c)));
        }
    }
    checkCells(grid, faults);
    for (int c : typedColumns(grid)) {
        const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
        if (header->sectionViewportPosition(c) < 0 || right > grid->viewport()->width())
            faults.add(grid, QStringLiteral("column \"%1\", typed into, ends at %2 px of %3 in view")
                                 .arg(model->headerData(c, Qt::Horizontal).toString())
                                 .arg(right)
                                 .arg(grid->viewport()->width()));
    }
}

// The widgets a window shows, not those on a page behind a tab, nor the cells of a grid.
void checkWidgets(QWidget *window, Faults &faults)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() == 0)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, faults);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button, faults);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkGroupBox(box, faults);
        else if (auto *list = qobject_cast<QComboBox *>(w))
            checkList(list, faults);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            checkTabs(tabs, faults);
        else if (auto *field = qobject_cast<QLineEdit *>(w))
            checkField(field, faults);
        else if (auto *grid = qobject_cast<QTableView *>(w))
            checkGrid(grid, faults);
        // A field cut by the window's edge is a field the user cannot see whole.
        if (!w->parentWidget() || qobject_cast<QAbstractScrollArea *>(w->parentWidget()->parentWidget()))
            continue;
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(inWindow))
            faults.add(w, QStringLiteral("lies at %1,%2 %3x%4, outside its window of %5x%6")
                              .arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())
                              .arg(window->width()).arg(window->height()));
    }
}

// The title as the title bar shows it: a child window's frame draws it, and a window of its own gets
// the window manager's frame around it.
void checkTitle(const QWidget *frame, const QString &title, Faults &faults)
{
    if (title.isEmpty() || frame->isMaximized())
        return;
    const int need = QFontMetrics(platform::titleFont(frame)).horizontalAdvance(title);
    const int room = platform::titleRoom(frame, frame->frameGeometry().width());
    if (need > room)
        faults.add(frame, QStringLiteral("title \"%1\" needs %2 px, has %3").arg(title).arg(need).arg(room));
}

// With TESSARO_WINDOW_SHOTS naming a folder, each window checked is also saved there as a picture of the
// screen (of the window alone on a screen that cannot be grabbed), for a person to look at.
void shoot(QWidget *window, const QString &how)
{
    const QString folder = qEnvironmentVariable("TESSARO_WINDOW_SHOTS");
    if (folder.isEmpty())
        return;
    QString name = how;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
    const QString file = QStringLiteral("%1/%2_%3.png").arg(folder, editionTag(), name);
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QWidget *frame = window->parentWidget() && qobject_cast<QMdiSubWindow *>(window->parentWidget())
                             ? window->parentWidget()
                             : window;
        shot = frame->grab();
    }
    shot.save(file);
}

// Every check on one window as shown: FRAME is its MDI frame, or the window itself when it stands alone.
Faults misfits(QWidget *window)
{
    Faults faults;
    QWidget *frame = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        frame = sub;
        const QRect area = sub->mdiArea()->viewport()->rect();
        if (!area.contains(sub->geometry()))
            faults.add(window, QStringLiteral("frame %1,%2 %3x%4 outside the area %5x%6")
                                   .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                                   .arg(area.width()).arg(area.height()));
    } else if (!kScreen.contains(window->frameGeometry())) {
        const QRect g = window->frameGeometry();
        faults.add(window, QStringLiteral("frame %1,%2 %3x%4 outside the screen")
                               .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
    }
    if (window->property("centresItself").toBool()) {
        // Over the window it belongs to, or the screen, as far as the screen lets it.
        const QRect g = window->frameGeometry();
        const QRect base = window->parentWidget() ? window->parentWidget()->window()->frameGeometry() : kScreen;
        const QPoint off = g.center() - base.center();
        if ((std::abs(off.x()) > 2 && g.left() > kScreen.left() && g.right() < kScreen.right()) ||
            (std::abs(off.y()) > 2 && g.top() > kScreen.top() && g.bottom() < kScreen.bottom()))
            faults.add(window, QStringLiteral("opened centred, stands %1,%2 px off the centre").arg(off.x()).arg(off.y()));
    }
    checkTitle(frame, window->windowTitle(), faults);
    // Each page behind a tab is looked at in its turn.
    const QList<QTabWidget *> tabWidgets = window->findChildren<QTabWidget *>();
    checkWidgets(window, faults);
    for (QTabWidget *tabs : tabWidgets) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            checkWidgets(tabs->widget(i), faults);
        }
        tabs->setCurrentIndex(current);
    }
    return faults;
}

// A message box as it opens: inside the screen with its title and its text whole, and centred over the
// window it was raised from as far as the screen lets it.
Faults boxMisfits(QWidget *box, const QWidget *over)
{
    Faults faults = misfits(box);
    const QRect frame = box->frameGeometry();
    const QRect base = !over ? kScreen
                       : over->isWindow() ? over->frameGeometry()
                                          : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    const bool offX = std::abs(frame.center().x() - base.center().x()) > 2 && frame.left() > kScreen.left() &&
                      frame.right() < kScreen.right();
    const bool offY = std::abs(frame.center().y() - base.center().y()) > 2 && frame.top() > kScreen.top() &&
                      frame.bottom() < kScreen.bottom();
    if (offX || offY)
        faults.add(box, QStringLiteral("centred at %1,%2, not over %3 (centre %4,%5)")
                            .arg(frame.center().x()).arg(frame.center().y())
                            .arg(over ? nameOf(over) : QStringLiteral("the screen"))
                            .arg(base.center().x()).arg(base.center().y()));
    return faults;
}

// Staircases and units named as an administrator names them, the longest the lists hold in practice.
void nameAsInPractice(platform::Database &db)
{
    db.exec(QStringLiteral("UPDATE ANSCALE SET ASC_DESCR = 'SCALA ' || ASC_DESCR"));
    db.exec(QStringLiteral("UPDATE ANINTER SET AIN_DESCB = 'INT. ' || CAST(CAST(AIN_CODINTORD AS INTEGER) AS TEXT) || ' BIS'"));
}

class WindowFitTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // What fits here fits on every machine only when it was measured in the program's own font.
        ASSERT_TRUE(platform::interfaceFontInUse())
            << "the windows are measured in " << platform::interfaceFontFamily().toStdString() << ", not in "
            << QFontInfo(QApplication::font()).family().toStdString() << ": install it (scripts/deps.sh)";
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
            << "the tests of this folder run on a 1280x800 screen (see CMakeLists.txt)";
        // Requests of the year's first instalment and of an adjustment causal, so that the grids that
        // edit them ("Modifica importi rate", "Saldi gestione chiusa") show rows.
        const QString year = value(QStringLiteral("SELECT AGE_CODGES FROM ANGEST")).toString();
        const QString first =
            value(QStringLiteral("SELECT ACA_CODCAU FROM ANCAUS WHERE ACA_CODGES = ? ORDER BY ACA_CODCAU"), QVariantList{year}).toString();
        estate().causeRow(QStringLiteral("C00099"), year, QStringLiteral("099"), 0, QStringLiteral("2025-12-31"),
                          QStringLiteral("C"));
        for (const QString &cause : {first, QStringLiteral("C00099")})
            for (const QVariantList &unit : db().rows(QStringLiteral("SELECT APR_CODINT, APR_CODPER FROM ANPROP WHERE APR_CODCON = '001'")))
                estate().row(QStringLiteral("ANRICH"),
                             {{QStringLiteral("ARI_CODCON"), QStringLiteral("001")}, {QStringLiteral("ARI_CODSUP"), QString()},
                              {QStringLiteral("ARI_CODGES"), year}, {QStringLiteral("ARI_CODINT"), unit.value(0)},
                              {QStringLiteral("ARI_CODPER"), unit.value(1)}, {QStringLiteral("ARI_CODCAU"), cause},
                              {QStringLiteral("ARI_IMPORTO"), 100.0}, {QStringLiteral("ARI_DTSCAD"), QStringLiteral("2025-03-31")}});
        // A water meter with a reading of every unit in each year, so that the readings grids show rows
        // with readings of five digits.
        estate().table(QStringLiteral("009"), QStringLiteral("001"), {}, QStringLiteral("ACQUA FREDDA"), 0, {},
                       {{QStringLiteral("ATB_CONTATORE"), QStringLiteral("S")}});
        for (const QVariantList &year : db().rows(QStringLiteral("SELECT AGE_CODGES FROM ANGEST WHERE AGE_CODCON = '001'")))
            for (const QVariantList &unit : db().rows(QStringLiteral("SELECT AIN_CODINT, AIN_CODSCA, AIN_CODINTORD FROM ANINTER"
                                                                     " WHERE AIN_CODCON = '001'")))
                estate().row(QStringLiteral("ANLETT"),
                             {{QStringLiteral("ALE_CODGES"), year.value(0)}, {QStringLiteral("ALE_CODTBM"), QStringLiteral("009")},
                              {QStringLiteral("ALE_CODSCA"), unit.value(1)}, {QStringLiteral("ALE_CODINT"), unit.value(0)},
                              {QStringLiteral("ALE_CODINTORD"), unit.value(2)}, {QStringLiteral("ALE_INIZIALE"), 10234.5},
                              {QStringLiteral("ALE_FINALE"), 10391.25}, {QStringLiteral("ALE_CONSUMO"), 156.75},
                              {QStringLiteral("ALE_MINIMO"), 120.0}, {QStringLiteral("ALE_TARAGE"), 60.0}});
        nameAsInPractice(db());
        // Every box the windows raise is looked at as it would open.
        boxes.inspectBoxes([this](QWidget *box, const QWidget *over) {
            const Faults faults = boxMisfits(box, over);
            const QString how = static_cast<QMessageBox *>(box)->text().left(60);
            if (!faults.lines().isEmpty() && !found[QStringLiteral("QMessageBox")].contains(how + QStringLiteral(": ") + faults.lines().join(QStringLiteral("\n    "))))
                found[QStringLiteral("QMessageBox")] << (how + QStringLiteral(": ") + faults.lines().join(QStringLiteral("\n    ")));
        });
    }

    // Faults found in each window, under its name.
    QMap<QString, QStringList> found;
    CentringWatch centring;

    void record(QWidget *window, const QString &how)
    {
        shoot(window, how);
        const Faults faults = misfits(window);
        if (!faults.lines().isEmpty())
            found[windowName(window)] << (how + QStringLiteral(": ") + faults.lines().join(QStringLiteral("\n    ")));
    }
};

TEST_P(WindowFitTest, EveryWindowFitsTheScreenAndShowsItsCaptionsWhole)
{
    int windows = 0;
    ButtonWalk walk(*main, boxes, [this](QWidget *window, const QString &how) { record(window, how); },
                    supercondominiums());
    for (QAction *item : windowItems(*main)) {
        ++windows;
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    }
    EXPECT_GT(windows, 0);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << "\n  " << it.value().join(QStringLiteral("\n  ")).toStdString();
}

// The water windows list their units only once the user has chosen a meter and a year.
TEST_P(WindowFitTest, TheWaterWindowsShowTheirUnitsWholeOnceAMeterIsChosen)
{
    for (const QString &name : {QStringLiteral("mnuChiConConCosLet"), QStringLiteral("mnuChiConConProLet"),
                               QStringLiteral("mnuChiConConAss"), QStringLiteral("mnuChiConConProAss")}) {
        QAction *item = main->findChild<QAction *>(name);
        ASSERT_TRUE(item) << name.toStdString();
        if (!item->isVisible() || !item->isEnabled())
            continue;
        CondominioCorrente = QStringLiteral("ROSSI");
        const bool opened = onModalOpenedBy([item] { item->trigger(); }, [&](QWidget *window) {
            choose(window, QStringLiteral("Combokey(2)"), 0);
            choose(window, QStringLiteral("Combokey(3)"), 0);
            showSettled();
            EXPECT_GT(window->findChild<QTableView *>(QStringLiteral("DBGrid1"))->model()->rowCount(), 0) << name.toStdString();
            record(window, name + QStringLiteral(" (meter chosen)"));
            ButtonWalk::closeModal(window);
        });
        EXPECT_TRUE(opened) << name.toStdString();
        settle();
    }
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << "\n  " << it.value().join(QStringLiteral("\n  ")).toStdString();
}

// A child window opened while the owners' list, maximised as it first opens, is in front opens maximised too, filling
// the area whole, whatever place it was left at; closed so, it keeps the place it had before.
TEST_P(WindowFitTest, AChildWindowOpenedOverAMaximisedOneFillsTheArea)
{
    main->menuItem(QStringLiteral("mnuArcAnaPro"))->trigger();
    showSettled();
    main->menuItem(QStringLiteral("mnuContMovIns"))->trigger();
    showSettled();
    QWidget *entry = loadedWindow(QStringLiteral("frmMOVINS"));
    ASSERT_NE(entry, nullptr);
    auto *frame = qobject_cast<QMdiSubWindow *>(entry->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), main->mdiArea()->viewport()->rect());
    EXPECT_TRUE(main->closeChildWindows());
    settle();
    EXPECT_FALSE(platform::Settings::contains(QStringLiteral("Settings"), QStringLiteral("MovinsLeft")));
}

// The minimum split opens from the unit selection of a meter, never from a menu: as the user opens it,
// with the widths its columns were left at in an earlier session.
TEST_P(WindowFitTest, TheMinimumSplitShowsTheColumnTypedIntoInEachMode)
{
    const int earlier[5] = {150, 150, 460, 150, 210};
    for (int c = 0; c < 5; ++c)
        storeColumnWidth(QStringLiteral("Assmin1Col"), c, earlier[c], kWidthSuffix);
    QAction *item = main->findChild<QAction *>(QStringLiteral("mnuChiConConAss"));
    ASSERT_TRUE(item);
    CondominioCorrente = QStringLiteral("ROSSI");
    bool split = false;
    onModalOpenedBy([item] { item->trigger(); }, [&](QWidget *selection) {
        choose(selection, QStringLiteral("Combokey(2)"), 0);
        choose(selection, QStringLiteral("Combokey(3)"), 0);
        click(selection, QStringLiteral("Cmd_inv"));
        selection->findChild<QLineEdit *>(QStringLiteral("txtFields(0)"))->setText(QStringLiteral("100"));
        split = onModalOpenedBy([selection] { click(selection, QStringLiteral("Cmd_con")); }, [&](QWidget *window) {
            showSettled();
            record(window, QStringLiteral("frmASSMIN1"));
            click(window, QStringLiteral("Cmd_quo"));
            showSettled();
            const auto *grid = window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            EXPECT_FALSE(grid->isColumnHidden(4));
            record(window, QStringLiteral("frmASSMIN1 > Cmd_quo"));
            // The grid is not scrolled to the typed column: staircase and unit stay in view beside it.
            const QHeaderView *header = grid->horizontalHeader();
            for (int c = 0; c < 5; ++c)
                EXPECT_TRUE(header->sectionViewportPosition(c) >= 0 &&
                            header->sectionViewportPosition(c) + header->sectionSize(c) <= grid->viewport()->width())
                    << "column " << c << " lies at " << header->sectionViewportPosition(c) << " of "
                    << grid->viewport()->width();
            ButtonWalk::closeModal(window);
        });
        ButtonWalk::closeModal(selection);
    });
    settle();
    EXPECT_TRUE(split);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << "\n  " << it.value().join(QStringLiteral("\n  ")).toStdString();
}

// The boxes the program raises, short and long, from the main window and from a child window that is
// not maximised.
TEST_P(WindowFitTest, EveryBoxShowsItsTitleAndItsTextWholeOverItsWindow)
{
    const QString path = QStringLiteral("/home/amministratore/Documenti/condomini/archivi/copie di sicurezza/"
                                        "2025/dicembre/Tessaro_copia_del_31_12_2025_ore_18_45_ROSSI.bak");
    struct Case {
        QString text;
        platform::Buttons buttons;
        platform::Icon icon;
        int help;
        QString title;
    };
    const Case cases[] = {
        {QStringLiteral("Fatto"), platform::Buttons::Ok, platform::Icon::None, platform::kNoHelp, {}},
        {QStringLiteral("Ok"), platform::Buttons::Ok, platform::Icon::Information, platform::kNoHelp, QStringLiteral(" ")},
        {QStringLiteral("Confermi cancellazione ?"), platform::Buttons::YesNo, platform::Icon::Question, 52, {}},
        {QStringLiteral("Copiato database:\n") + path, platform::Buttons::Ok, platform::Icon::Information, platform::kNoHelp, {}},
        {QStringLiteral("Generazione saldi già effettuata!\nPer elaborare nuovamente il riparto, è necessario verificare "
                        "i saldi della gestione precedente.\nVuoi continuare?"),
         platform::Buttons::YesNo, platform::Icon::Question, platform::kNoHelp, {}},
        {QStringLiteral("Sono stati trovati indirizzi a Caselle Postali oppure con campo nazione diverso da ITALIA!\n"
                        "La lista di questi indirizzi scartati è presente nel file ") + path + QStringLiteral("!"),
         platform::Buttons::Ok, platform::Icon::Information, platform::kNoHelp, {}},
        {QStringLiteral("Database ROSSI aperto da altro utente impossibile attivare la copia / compattazione!"),
         platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, platform::kHelpIndex,
         QStringLiteral("Stampa estratto conto condominio / supercondominio")},
    };
    const auto raiseAll = [&] {
        for (const Case &c : cases)
            platform::MsgBox(c.text, c.buttons, c.icon, c.help, c.title);
        platform::Notice(QStringLiteral("Data non corretta !"));
    };
    raiseAll();
    // A child window away from the area's centre, with the focus in it.
    auto *page = new QWidget;
    auto *field = new QLineEdit(page);
    (new QVBoxLayout(page))->addWidget(field);
    QMdiSubWindow *child = main->mdiArea()->addSubWindow(page);
    child->setGeometry(700, 350, 360, 200);
    child->show();
    main->activateWindow();
    main->mdiArea()->setActiveSubWindow(child);
    field->setFocus();
    for (int i = 0; i < 100 && QApplication::focusWidget() != field; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::focusWidget(), field);
    raiseAll();
    child->close();
    EXPECT_EQ(boxes.shown().size(), 2 * (std::size(cases) + 1));
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << "\n  " << it.value().join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowFitTest, ::testing::Values(false, true), editionName);

}  // namespace
