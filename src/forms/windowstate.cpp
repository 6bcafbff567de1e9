#include "windowstate.h"

#include "platform/settings.h"
#include "platform/units.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QPointer>
#include <QMdiSubWindow>
#include <QTableView>

#include <algorithm>

namespace {
}

void savePosition(const QWidget *window, const QString &name)
{
    if (window->isMinimized())
        return;
    platform::Settings::set(platform::Settings::kMain, name + QStringLiteral("Left"),
                            QString::number(platform::pixelsToTwips(window->x())));
    platform::Settings::set(platform::Settings::kMain, name + QStringLiteral("Top"),
                            QString::number(platform::pixelsToTwips(window->y())));
}

void restorePosition(QWidget *window, const QString &name, int defaultLeft, int defaultTop)
{
    const int left =
        platform::Settings::get(platform::Settings::kMain, name + QStringLiteral("Left"), QString::number(defaultLeft)).toInt();
    const int top =
        platform::Settings::get(platform::Settings::kMain, name + QStringLiteral("Top"), QString::number(defaultTop)).toInt();
    window->move(platform::twipsToPixels(left), platform::twipsToPixels(top));
}

void fixDesignedSize(QWidget *dialog, int widthTwips, int heightTwips)
{
    const QSize hint = dialog->sizeHint();
    dialog->setFixedSize(std::max(platform::twipsToPixels(widthTwips), hint.width()),
                         std::max(platform::twipsToPixels(heightTwips), hint.height()));
}

QString columnWidthKey(const QString &prefix, int column, const QString &suffix)
{
    return prefix + QLatin1Char(' ') + QString::number(column) + suffix;
}

QString bareColumnWidthKey(const QString &prefix, int column)
{
    return prefix + QString::number(column) + QStringLiteral("Height");
}

bool hasColumnWidth(const QString &prefix, int column)
{
    return platform::Settings::contains(platform::Settings::kMain, columnWidthKey(prefix, column));
}

int storedWidth(const QString &key, int defaultTwips)
{
    bool ok = false;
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
        const int px = grid->isColumnHidden(c) ? grid->horizontalHeader()->sectionSize(c) : grid->columnWidth(c);
        if (px > 0)
            storeColumnWidth(prefix, c, px, suffix);
    }
}

bool showFirstTimeMaximized(QWidget *window, bool &shownOnce)
{
    if (shownOnce)
        return false;
    shownOnce = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return true;
}

void onComingBack(QWidget *form, std::function<void()> action)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    auto lastActive = std::make_shared<QPointer<QMdiSubWindow>>(sub);
    QObject::connect(area, &QMdiArea::subWindowActivated, form,
                     [sub, lastActive, action = std::move(action)](QMdiSubWindow *active) {
                         if (!active)
                             return;
                         const bool cameBack = active == sub && *lastActive != sub;
                         *lastActive = active;
                         if (cameBack)
                             action();
                     });
}
