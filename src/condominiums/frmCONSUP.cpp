/*
 * Shows the condominiums of one supercondominium in a read-only grid. The constructor runs the
 * query once and copies the descriptions into a standard item model, so later changes in the
 * database do not appear until the window is opened again. members() reads the same model, which
 * makes its order that of the grid. Every way of closing passes through done(), where the position
 * is saved.
 */
#include "frmCONSUP.h"

#include "forms/windowstate.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/fMDIMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

frmCONSUP::frmCONSUP(platform::Database &db, const QString &Filsupe, const QString &Dessupe, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCONSUP"));
    setWindowTitle(QStringLiteral("Condomini di ") + Dessupe);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // This position holds only when the main window is missing or hidden; otherwise the geometry
    // set at the end of the constructor replaces it.
    restorePosition(this, QStringLiteral("Consup"), 1000, 1000);

    auto *model = new QStandardItemModel(0, 1, this);
    model->setHorizontalHeaderLabels({QStringLiteral("Descrizione")});
    // Sorted by code although only the description is shown, so the grid need not look
    // alphabetical.
    platform::Query q = db.query(
        QStringLiteral("SELECT ACO_DESCRB FROM ANCONDO WHERE ACO_CODSUP = ? ORDER BY ACO_CODCON"), {Filsupe});
    while (q.next()) {
        auto *item = new QStandardItem(q.text(0));
        item->setEditable(false);
        // appendRow() hands the item over to the model, which deletes it.
        model->appendRow(item);
    }
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->installEventFilter(this);

    auto *esci = new QPushButton(QStringLiteral("&Esci"), this);
    esci->setObjectName(QStringLiteral("Cmd_esci"));
    esci->setToolTip(QStringLiteral("Esci dalla visualizzazione dei condomini"));
    esci->setAutoDefault(false);
    connect(esci, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(esci);
    layout->addLayout(buttons);

    // Over the main window's child area, as large as the other lists.
    if (fMDIMain *main = fMDIMain::instance(); main && main->mdiArea() && main->isVisible()) {
        const QMdiArea *area = main->mdiArea();
        // The dialog is a window of its own and takes screen coordinates, so the area's top left
        // corner is converted first.
        setGeometry(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
    }
}

QStringList frmCONSUP::members() const
{
    QStringList out;
    for (int r = 0; r < grid_->model()->rowCount(); ++r)
        out << grid_->model()->index(r, 0).data().toString();
    return out;
}

void frmCONSUP::done(int result)
{
    savePosition(this, QStringLiteral("Consup"));
    QDialog::done(result);
}

bool frmCONSUP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape in the grid ends with the same result as the exit button, instead of the
        // rejection QDialog would give.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
