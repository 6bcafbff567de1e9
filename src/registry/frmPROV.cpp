/*
 * Shows one ordered lookup list, titles or typologies, in an editable one-column grid with buttons
 * to move, delete and leave. parametersOf() supplies what differs between the two kinds. A cell
 * edit goes from the delegate's editor through the model into the list, and its failures come back
 * as signals. The move and delete buttons first commit an open editor, then change the list
 * directly, catch DbError themselves and have the model reload.
 */
#include "frmPROV.h"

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

namespace {

struct Parameters {
    QString name;
    QString caption;
    QString heading;
    QString emptyMessage;
    // Start of the keys under which done() stores the position: "Prov" gives "ProvLeft" and
    // "ProvTop".
    QString settingsPrefix;
    // Chooses the key rule that the cell editor applies.
    LookupColumn column;
    int width;  // twips
};

Parameters parametersOf(OrderedLookup::Kind kind)
{
    if (kind == OrderedLookup::Kind::Titles)
        return {QStringLiteral("frmPROV"), QStringLiteral("Titoli"), QStringLiteral("Titoli"),
                QStringLiteral("Nessuna titolo da cancellare!"), QStringLiteral("Prov"), LookupColumn::Title, 3600};
    // Any kind other than Titles ends here, so a third kind would need its own branch.
    return {QStringLiteral("frmTIPOLOG"), QStringLiteral("Tipologie"), QStringLiteral("Tipologie"),
            QStringLiteral("Nessuna tipologia da cancellare!"), QStringLiteral("Tipolog"), LookupColumn::Typology,
            6000};
}

}  // namespace

OrderedLookupDialog::OrderedLookupDialog(platform::Database &db, OrderedLookup::Kind kind, QWidget *parent)
    : QDialog(parent), list_(db, kind)
{
    const Parameters p = parametersOf(kind);
    setObjectName(p.name);
    setWindowTitle(p.caption);
    emptyMessage_ = p.emptyMessage;
    settingsPrefix_ = p.settingsPrefix;

    // Loaded before the model and grid exist, so they find the rows in place. A DbError from this
    // load passes out to whoever creates the window.
    list_.load();
    model_ = new LookupModel(list_, {p.heading}, this);
    delegate_ = new LookupDelegate({p.column}, this);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing, a double click or the edit key opens the cell; a single click only selects it.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->setColumnWidth(0, twipsToPixels(p.width));
    grid_->horizontalHeader()->setStretchLastSection(true);
    if (list_.count() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    // Esc in the grid closes the window.
    platform::keepEscape(grid_);

    // Queued: a box shown while the grid is still closing its cell editor would disturb it.
    connect(model_, &LookupModel::refused, this,
            [](const Refusal &refusal) { showRefusal(refusal); },
            Qt::QueuedConnection);
    connect(
        model_, &LookupModel::databaseError, this,
        [this](const QString &description) { platform::showError(objectName(), description); }, Qt::QueuedConnection);

    auto *su = new QPushButton(QStringLiteral("Sposta &su"), this);
    su->setObjectName(QStringLiteral("Cmd_MOVE(0)"));
    auto *giu = new QPushButton(QStringLiteral("Sposta &giu"), this);
    giu->setObjectName(QStringLiteral("Cmd_MOVE(1)"));
    auto *elimina = new QPushButton(QStringLiteral("E&limina"), this);
    elimina->setObjectName(QStringLiteral("Cmd_del"));
    esci_ = new QPushButton(QStringLiteral("&Esci"), this);
    esci_->setObjectName(QStringLiteral("Cmd_esci"));
    for (QPushButton *button : {su, giu, elimina, esci_})
        button->setAutoDefault(false);  // Enter in the grid must not close the window
    // Set once, when the window opens. sposta() checks for a current row itself, which covers a
    // list emptied since, and elimina() answers an empty list with its own message.
    su->setEnabled(list_.count() > 0);
    giu->setEnabled(list_.count() > 0);
    connect(su, &QPushButton::clicked, this, [this] { sposta(OrderedLookup::Direction::Up); });
    connect(giu, &QPushButton::clicked, this, [this] { sposta(OrderedLookup::Direction::Down); });
    connect(elimina, &QPushButton::clicked, this, &OrderedLookupDialog::elimina);
    connect(esci_, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(su);
    buttons->addWidget(giu);
    buttons->addWidget(elimina);
    buttons->addStretch();
    buttons->addWidget(esci_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    // The window is 2400 twips wider than the column: 6000 for the titles, 8400 for the
    // typologies.
    resize(twipsToPixels(p.width + 2400), twipsToPixels(6000));
}

void OrderedLookupDialog::sposta(OrderedLookup::Direction direction)
{
    // The move reads the table again, so text still in an open editor has to be stored first.
    delegate_->commitOpenEditor();
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    int row = -1;
    try {
        row = list_.move(current.row(), direction);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    // The reset drops the grid's current cell, so it is set again on the moved row, and a second
    // click moves the same entry further. A row of -1 means that the list came back empty.
    model_->reload();
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, 0));
}

void OrderedLookupDialog::elimina()
{
    // Without this an editor could still be open on the row about to go.
    delegate_->commitOpenEditor();
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) {
        platform::MsgBox(emptyMessage_, Buttons::Ok, Icon::None);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo) != Answer::Yes)
        return;
    // Taken now, because the reset in reload() makes the index unusable.
    const int row = current.row();
    try {
        list_.remove(row);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    model_->reload();
    // The row that followed becomes current; after the last one there is none.
    if (row < list_.count())
        grid_->setCurrentIndex(model_->index(row, 0));
}

OrderedLookupDialog::~OrderedLookupDialog()
{
    // The model reads the list, which goes before the base class hides and deletes the grid.
    grid_->setModel(nullptr);
    // As a child of the dialog the model would otherwise live until the base class destructor,
    // longer than the list it points to.
    delete model_;
}

void OrderedLookupDialog::done(int result)
{
    // reject() ends here too, so leaving by Esci or Esc stores the position. A minimized window
    // has no useful one, and the settings then keep the last.
    if (!isMinimized()) {
        const QString settings = QStringLiteral("Settings");
        platform::Settings::set(settings, settingsPrefix_ + QStringLiteral("Left"), platform::pixelsToTwips(x()));
        platform::Settings::set(settings, settingsPrefix_ + QStringLiteral("Top"), platform::pixelsToTwips(y()));
    }
    QDialog::done(result);
}

frmPROV::frmPROV(platform::Database &db, QWidget *parent)
    : OrderedLookupDialog(db, OrderedLookup::Kind::Titles, parent)
{
}

// The window is modal and opens nothing of its own, so it becomes active only when it is shown.
void OrderedLookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    grid_->setFocus();
}
