/*
 * Keeps window positions and column widths in the settings, and fits windows and grids to their
 * contents as they are shown. Settings hold twips while widgets work in pixels, so the conversion
 * is made on each read and write. fitWindowsAsShown() installs one filter on the application:
 * shown grids are passed to fitColumns() once the event loop is reached again, and child windows
 * are widened at once. Top-level windows take another way, through platform::fitBeforeShown().
 * Fitting changes only the live widths; they reach the settings when saveColumnWidths() is called.
 */
#include "windowstate.h"

#include "platform/settings.h"
#include "platform/units.h"
#include "platform/windowfit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

int captionWidth(const QTableView *grid, int column)
{
    const QHeaderView *header = grid->horizontalHeader();
    const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
    int width = 0;
    // A caption may have several lines, and the widest one counts, not their sum.
    for (const QString &line : caption.split(QLatin1Char('\n')))
        width = std::max(width, header->fontMetrics().horizontalAdvance(line));
    width += 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The sort arrow takes its room only in the column that shows it.
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
        width += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    return width;
}

// The columns of the first row that take typing.
std::vector<int> typedColumns(const QTableView *grid)
{
    std::vector<int> out;
    const QAbstractItemModel *model = grid->model();
    // Row 0 speaks for the whole grid, so a grid without rows has no typed columns and
    // fitColumns() then only widens.
    if (model->rowCount() == 0 || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return out;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && (model->flags(model->index(0, c)) & Qt::ItemIsEditable))
            out.push_back(c);
    return out;
}

// What the window's tab bars lack to show every page's tab without scrolling.
int tabsLack(const QWidget *window)
{
    // Starting at 0 keeps the result from going negative when the tabs have room to spare. A tab
    // bar wanting 500 pixels in a 420 pixel widget with a frame of 2 lacks 500 - 420 + 4 = 84.
    int lack = 0;
    for (const QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (tabs->isVisible())
            lack = std::max(lack, tabs->tabBar()->sizeHint().width() - tabs->width() + 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    return lack;
}

// A window wide enough for its title and its tabs.
void fitWidth(QWidget *frame)
{
    if (frame->isMaximized() || frame->isFullScreen() || frame->isMinimized())
        return;
    const QString title = frame->windowTitle();
    // tabsLack() is never negative, so need is at least the present width and the window is only
    // ever widened. At 600 pixels with 84 lacking and a title needing 640, need is 684.
    const int need = std::max(title.isEmpty() ? 0 : platform::titleBarWidth(frame, title), frame->width() + tabsLack(frame));
    if (frame->width() >= need)
        return;
    // Equal limits mean a fixed width, which must stay fixed at the new value. Otherwise the
    // maximum is raised first, because resize() is held within the limits.
    if (frame->minimumWidth() == frame->maximumWidth()) {
        frame->setFixedWidth(need);
    } else {
        frame->setMaximumWidth(std::max(frame->maximumWidth(), need));
        frame->resize(need, frame->height());
    }
}

bool fitsAsWindow(const QWidget *w)
{
    // Popups, tool tips and other window types are left alone, and so are message boxes although
    // they are dialogs.
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !qobject_cast<const QMessageBox *>(w);
}

class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, this sees the events of every object, so all but widget
        // shows are turned away first. It returns false on every path: events are watched, never
        // swallowed.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        QPointer<QWidget> guard(w);
        // Once the window has its layout and its place.
        if (auto *grid = qobject_cast<QTableView *>(w)) {
            // The zero timer waits until the current event is done, when the grid has its final
            // size. The guard is the timer's context as well, so a grid destroyed meanwhile is not
            // touched.
            const auto fitLater = [guard] {
                QTimer::singleShot(0, guard, [guard] {
                    if (guard)
                        fitColumns(static_cast<QTableView *>(guard.data()));
                });
            };
            fitLater();
            // A column shown later (the typed column of a mode the user starts), a caption changed or
            // rows read again (a choice in the window's lists) are fitted in their turn.
            if (!grid->property("columnsFitted").toBool() && grid->model()) {
                // A grid gets a show event each time it appears again; the property keeps these
                // connections from being made twice, while the fit above is repeated.
                grid->setProperty("columnsFitted", true);
                connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid,
                        [fitLater](int, int before, int now) {
                            // Only a column coming up from width 0 counts. The resizes made by
                            // fitColumns() start from a width above 0, so they do not call for
                            // another fit, and neither does a column dragged by the user.
                            if (before == 0 && now > 0)
                                fitLater();
                        });
                const QAbstractItemModel *model = grid->model();
                connect(model, &QAbstractItemModel::headerDataChanged, grid, fitLater);
                connect(model, &QAbstractItemModel::modelReset, grid, fitLater);
                connect(model, &QAbstractItemModel::columnsInserted, grid, fitLater);
                connect(model, &QAbstractItemModel::rowsInserted, grid, [fitLater](const QModelIndex &, int first) {
                    // Rows put in at the top, as when an empty grid is filled, start a new fit;
                    // rows appended below existing ones do not.
                    if (first == 0)
                        fitLater();
                });
            }
        } else if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            // A child window is placed by the main window's area, never by the window manager: fitted as it
            // shows, it is painted first at its final size, inside the area.
            fitWidth(sub);
            // Comes after fitWidth(), so that the widened geometry is the one brought inside the
            // area.
            if (QMdiArea *area = sub->mdiArea(); area && !sub->isMaximized())
                sub->setGeometry(platform::keptInside(sub->geometry(), area->viewport()->rect()));
        }
        return false;
    }
};

}  // namespace

void savePosition(const QWidget *window, const QString &name)
{
    // Maximised, it stands at the corner of its area, which is no place to open at again.
    if (window->isMinimized() || window->isMaximized())
        return;
    // x() and y() are relative to the parent, so for a child window the stored place is one within
    // its area.
    platform::Settings::set(platform::Settings::kMain, name + QStringLiteral("Left"),
                            QString::number(platform::pixelsToTwips(window->x())));
    platform::Settings::set(platform::Settings::kMain, name + QStringLiteral("Top"),
                            QString::number(platform::pixelsToTwips(window->y())));
}

void restorePosition(QWidget *window, const QString &name, int defaultLeft, int defaultTop)
{
    // Moved, a maximised child window would keep its size and state off its place, cut at the area's edge.
    if (window->isMaximized())
        return;
    const int left =
        platform::Settings::get(platform::Settings::kMain, name + QStringLiteral("Left"), QString::number(defaultLeft)).toInt();
    const int top =
        platform::Settings::get(platform::Settings::kMain, name + QStringLiteral("Top"), QString::number(defaultTop)).toInt();
    window->move(platform::twipsToPixels(left), platform::twipsToPixels(top));
}

void fixDesignedSize(QWidget *dialog, int widthTwips, int heightTwips)
{
    // The hint is read once, so the dialog's layout must be complete before this call. The larger
    // of design and hint wins for each side, which keeps the contents from being cut when fonts
    // need more room than was designed.
    const QSize hint = dialog->sizeHint();
    dialog->setFixedSize(std::max(platform::twipsToPixels(widthTwips), hint.width()),
                         std::max(platform::twipsToPixels(heightTwips), hint.height()));
}

QString columnWidthKey(const QString &prefix, int column, const QString &suffix)
{
    // Prefix "Grid", column 3 and suffix "W" give "Grid 3W". The space is part of the key, so
    // changing it would lose the widths already stored.
    return prefix + QLatin1Char(' ') + QString::number(column) + suffix;
}

QString bareColumnWidthKey(const QString &prefix, int column)
{
    // Unlike columnWidthKey() there is no space: "Grid" and 3 give "Grid3Height".
    return prefix + QString::number(column) + QStringLiteral("Height");
}

bool hasColumnWidth(const QString &prefix, int column)
{
    return platform::Settings::contains(platform::Settings::kMain, columnWidthKey(prefix, column));
}

int storedWidth(const QString &key, int defaultTwips)
{
    bool ok = false;
    // Read as a double and cut to whole twips, so "1200.5" counts as 1200. Text that is no number,
    // and values that end up zero or negative, fall back to the default, so a stored width cannot
    // make a column vanish.
    int twips = static_cast<int>(
        platform::Settings::get(platform::Settings::kMain, key, QString::number(defaultTwips)).toDouble(&ok));
    if (!ok || twips <= 0)
        twips = defaultTwips;
    return platform::twipsToPixels(twips);
}

void storeWidth(const QString &key, int pixels)
{
    platform::Settings::set(platform::Settings::kMain, key, QString::number(platform::pixelsToTwips(pixels)));
}

int storedColumnWidth(const QString &prefix, int column, int defaultTwips, const QString &suffix)
{
    return storedWidth(columnWidthKey(prefix, column, suffix), defaultTwips);
}

void storeColumnWidth(const QString &prefix, int column, int pixels, const QString &suffix)
{
    storeWidth(columnWidthKey(prefix, column, suffix), pixels);
}

void loadColumnWidths(QTableView *grid, const QString &prefix, const std::vector<int> &defaultTwips,
                      const QString &suffix)
{
    // The size of defaultTwips sets how many columns are touched; further columns keep the width
    // they have.
    for (int c = 0; c < static_cast<int>(defaultTwips.size()); ++c)
        grid->setColumnWidth(c, storedColumnWidth(prefix, c, defaultTwips[static_cast<size_t>(c)], suffix));
}

void loadColumnWidths(QTableView *grid, const QString &prefix, int columns, int defaultTwips)
{
    loadColumnWidths(grid, prefix, std::vector<int>(static_cast<size_t>(columns), defaultTwips));
}

void saveColumnWidths(const QTableView *grid, const QString &prefix, int columns, const QString &suffix)
{
    for (int c = 0; c < columns; ++c) {
        // Qt reports 0 for a hidden section, so a hidden column is skipped below and its last
        // stored width survives until it is saved while visible.
        const int px = grid->isColumnHidden(c) ? grid->horizontalHeader()->sectionSize(c) : grid->columnWidth(c);
        if (px > 0)
            storeColumnWidth(prefix, c, px, suffix);
    }
}

bool showFirstTimeMaximized(QWidget *window, bool &shownOnce)
{
    if (shownOnce)
        return false;
    // Set before showMaximized(), so a show event raised by that call finds the flag already set
    // and does not start the first-time work again.
    shownOnce = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return true;
}

void onComingBack(QWidget *form, std::function<void()> action)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    // The form must already sit in a child window of an area when this is called; otherwise
    // nothing is connected and the action never runs.
    if (!area)
        return;
    // Starting with the form's own window means that its first activation does not count as coming
    // back. The QPointer turns null if the other window is destroyed, which still differs from
    // sub, so the return after closing that window counts.
    auto lastActive = std::make_shared<QPointer<QMdiSubWindow>>(sub);
    QObject::connect(area, &QMdiArea::subWindowActivated, form,
                     [sub, lastActive, action = std::move(action)](QMdiSubWindow *active) {
                         // Qt reports null when no child window is active, for instance when the
                         // application loses focus. Skipping it leaves lastActive alone, so
                         // switching to another program and back does not run the action.
                         if (!active)
                             return;
                         // For the sequence sub, other, sub only the last step gives true.
                         // lastActive is updated before the action runs, so an activation caused
                         // by the action is compared with the present state.
                         const bool cameBack = active == sub && *lastActive != sub;
                         *lastActive = active;
                         if (cameBack)
                             action();
                     });
}

void fitColumns(QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    const int columns = model->columnCount();
    // Holds the width each column may not go below. Skipped columns keep 0, and since their width
    // is 0 too, they are never picked for narrowing.
    std::vector<int> least(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        // Neither the caption nor the texts of the rows shown are cut short.
        const int caption = grid->horizontalHeader()->isVisible() ? captionWidth(grid, c) : 0;
        // The cast is needed because sizeHintForColumn() is protected in QTableView but public in
        // its base; the call is virtual and still runs the table's version.
        least[static_cast<size_t>(c)] = std::max(caption, static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c));
        if (grid->columnWidth(c) < least[static_cast<size_t>(c)])
            grid->setColumnWidth(c, least[static_cast<size_t>(c)]);
    }
    const std::vector<int> typed = typedColumns(grid);
    // Without a typed column nothing has to be in view, so the grid may stay wider than its
    // viewport and scroll.
    if (typed.empty())
        return;
    const QHeaderView *header = grid->horizontalHeader();
    // Compared by visual position, since the header can show columns in another order than the
    // model's.
    const int last = *std::max_element(typed.begin(), typed.end(), [header](int a, int b) {
        return header->visualIndex(a) < header->visualIndex(b);
    });
    // Room the columns up to the last typed one must give up for it to end inside the view, never below
    // their captions and the texts of their rows: the widest of the others first, then, when that is not enough, the widest typed ones.
    int excess = header->sectionPosition(last) + header->sectionSize(last) - grid->viewport()->width();
    // What the first pass leaves of the excess goes to the second, where typed columns may shrink
    // as well. If the last typed column ends at 600 in a 540 pixel view, excess is 60; at zero or
    // below neither pass does anything.
    for (const bool typedToo : {false, true}) {
        while (excess > 0) {
            const auto candidate = [&](int c) {
                const bool isTyped = std::find(typed.begin(), typed.end(), c) != typed.end();
                return !grid->isColumnHidden(c) && (typedToo || !isTyped) &&
                       header->visualIndex(c) <= header->visualIndex(last);
            };
            int widest = -1;
            // Only columns still above their least width can give, and of equally wide ones the
            // first is taken. When none is left the pass ends, even with excess remaining.
            for (int c = 0; c < columns; ++c)
                if (candidate(c) && grid->columnWidth(c) > least[static_cast<size_t>(c)] &&
                    (widest < 0 || grid->columnWidth(c) > grid->columnWidth(widest)))
                    widest = c;
            if (widest < 0)
                break;
            // Down to the next widest, or to what is still needed.
            int next = least[static_cast<size_t>(widest)];
            for (int c = 0; c < columns; ++c)
                if (c != widest && candidate(c) && grid->columnWidth(c) <= grid->columnWidth(widest))
                    next = std::max(next, grid->columnWidth(c));
            // Widths 200 and 150, both with a least of 80, and an excess of 120: the first gives
            // 50 and equals the second, then they give one pixel in turn until both stand at 115.
            // The minimum of 1 keeps the loop moving when two are level, and cannot break the
            // least width because widest is still above its own.
            const int give = std::max(1, std::min(excess, grid->columnWidth(widest) - next));
            grid->setColumnWidth(widest, grid->columnWidth(widest) - give);
            excess -= give;
        }
    }
    // The narrowed columns are meant to be seen from the first one on, so any earlier horizontal
    // scrolling is undone.
    if (header->sectionViewportPosition(last) < 0 || header->offset() > 0)
        grid->horizontalScrollBar()->setValue(0);
}

void fitWindowsAsShown()
{
    // Makes repeated calls harmless: a second filter would fit everything twice. The fitter
    // belongs to the application object, which must exist before the call, and the pointer clears
    // itself when that object is destroyed.
    static QPointer<WindowFitter> fitter;
    if (fitter || !qApp)
        return;
    fitter = new WindowFitter(qApp);
    qApp->installEventFilter(fitter);
    // A window of its own is fitted before the window manager first sees it, then placed there.
    platform::fitBeforeShown([](QWidget *window) {
        if (fitsAsWindow(window))
            fitWidth(window);
    });
}
