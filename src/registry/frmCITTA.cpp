#include "frmCITTA.h"

#include "platform/escapekey.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twipsToPixels;

frmCITTA::frmCITTA(platform::Database &db, QWidget *parent) : QDialog(parent), list_(db)
{
    setObjectName(QStringLiteral("frmCITTA"));
    setWindowTitle(QStringLiteral("Città / provincie"));

    list_.load();
    model_ = new LookupModel(list_, {QStringLiteral("Città"), QStringLiteral("Pr."), QStringLiteral("Codice")}, this);
    delegate_ = new LookupDelegate({LookupColumn::CityName, LookupColumn::Province, LookupColumn::CityCode}, this);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->setColumnWidth(CityList::Citta, twipsToPixels(3600));
    grid_->setColumnWidth(CityList::Pr, twipsToPixels(600));
    grid_->setColumnWidth(CityList::Codice, twipsToPixels(900));
    grid_->horizontalHeader()->setStretchLastSection(true);
    if (list_.count() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    // Esc in the grid leaves as "&Annulla" does.
    platform::keepEscape(grid_);

    // Queued: a box shown while the grid is still closing its cell editor would disturb it.
    connect(model_, &LookupModel::refused, this,
            [](const Refusal &refusal) { showRefusal(refusal); },
            Qt::QueuedConnection);
    connect(
        model_, &LookupModel::databaseError, this,
        [this](const QString &description) { platform::showError(objectName(), description); }, Qt::QueuedConnection);

    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Esci dall'archivio città / provincie salvando le modifiche"));
    auto *elimina = new QPushButton(QStringLiteral("E&limina"), this);
    elimina->setObjectName(QStringLiteral("Cmd_del"));
    elimina->setToolTip(QStringLiteral("Cancella la città / provincia"));
    annulla_ = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla_->setObjectName(QStringLiteral("Cmd_annulla"));
    annulla_->setToolTip(QStringLiteral("Esci dall'archivio città / provincie non salvando le modifiche"));
    for (QPushButton *button : {salva, elimina, annulla_})
        button->setAutoDefault(false);  // Enter in the grid must not close the window
    connect(salva, &QPushButton::clicked, this, &frmCITTA::salva);
    connect(elimina, &QPushButton::clicked, this, &frmCITTA::elimina);
    connect(annulla_, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(salva);
    buttons->addWidget(elimina);
    buttons->addStretch();
    buttons->addWidget(annulla_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(twipsToPixels(6600), twipsToPixels(6000));
}

void frmCITTA::salva()
{
    delegate_->commitOpenEditor();
    try {
        list_.save();
    } catch (const platform::DbError &e) {
        // The changes stay in the grid: the user may try again or leave without them.
        platform::showError(objectName(), e.message());
        return;
    }
    accept();
}

void frmCITTA::elimina()
{
    delegate_->commitOpenEditor();
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) {
        platform::MsgBox(QStringLiteral("Nessuna città / provincia da cancellare!"), Buttons::Ok, Icon::None);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo) != Answer::Yes)
        return;
    const int row = current.row();
    list_.remove(row);
    model_->reload();
    // The row that followed becomes current; after the last one there is none.
    if (row < list_.count())
        grid_->setCurrentIndex(model_->index(row, current.column()));
}

frmCITTA::~frmCITTA()
{
    // The model reads the list, which goes before the base class hides and deletes the grid.
    grid_->setModel(nullptr);
    delete model_;
}

void frmCITTA::done(int result)
{
    // Leaving by any way but "&Salva" simply drops the changes, which never reached the table.
    if (!isMinimized()) {
        const QString settings = QStringLiteral("Settings");
        platform::Settings::set(settings, QStringLiteral("CittaLeft"), platform::pixelsToTwips(x()));
        platform::Settings::set(settings, QStringLiteral("CittaTop"), platform::pixelsToTwips(y()));
    }
    QDialog::done(result);
}

// The window is modal and opens nothing of its own, so it becomes active only when it is shown.
void frmCITTA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    grid_->setFocus();
}
