/*
 * Edits the staircases of one condominium in a grid. list_ holds the rows and applies the rules,
 * StaircaseModel presents them to the view, and StaircaseDelegate creates the cell editors. A
 * typed text goes from the editor through setData() to list_, which may refuse it; the refusal
 * comes back as a signal and is shown by the window. Buttons first commit an open editor, then act
 * on list_, then reload the model. list_.save() is called only by salva(), while leaving by
 * "Annulla" or Escape skips it.
 */
#include "frmSCALE.h"

#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

StaircaseModel::StaircaseModel(StaircaseList &list, bool, QObject *parent) : QAbstractTableModel(parent), list_(list)
{
}

// The rows live in list_ and the model keeps no copy, so a reset is enough to make the grid read
// counts and values again. A reset also drops the current cell, which is why inserimento() and
// elimina() set it afterwards.
void StaircaseModel::reload()
{
    beginResetModel();
    endResetModel();
}

// A valid parent gives 0 because a table has no child rows; columnCount() follows the same rule.
int StaircaseModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : list_.count(); }

int StaircaseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : StaircaseList::ColumnCount;
}

QVariant StaircaseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Display and editing get the same text, and since it is a string the default delegate opens a
    // line edit for it.
    return list_.value(index.row(), index.column()).toString();
}

QVariant StaircaseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();  // the record selector
    static const QString captions[] = {QStringLiteral("Descrizione"), QStringLiteral("Sezione urbana"),
                                       QStringLiteral("Foglio"), QStringLiteral("Particella (1)"),
                                       QStringLiteral("Particella (2)")};
    // The captions stand in the order of the list's columns and there are five of them. A column
    // added to StaircaseList needs its caption here, in the same position.
    return captions[section];
}

Qt::ItemFlags StaircaseModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool StaircaseModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A filled result means that the list turned the text down. The reason leaves by the signal,
    // since setData() itself can only answer true or false, and no dataChanged is sent.
    if (const auto refusal = list_.setValue(index.row(), index.column(), value.toString())) {
        emit refused(*refusal);
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QWidget *StaircaseDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // The length limit belongs to the column and is set on the editor, so the user cannot type
    // more than the field takes. An editor that is not a line edit is left as it is.
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setMaxLength(StaircaseList::maxLength(index.column()));
    // Remembered so that commitOpenEditor() can find the cell being typed into when a button is
    // pressed.
    editor_ = editor;
    return editor;
}

void StaircaseDelegate::commitOpenEditor()
{
    // An editor the grid has already closed is hidden, waiting to be deleted.
    if (QWidget *editor = editor_.data(); editor && !editor->isHidden()) {
        // Forgotten before the signals go out, so a second call finds nothing to commit. The data
        // must be committed before the editor is closed, or the typed text would be lost.
        editor_.clear();
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

frmSCALE::frmSCALE(platform::Database &db, const QString &FilScala, const QString &Descond, bool olmeto,
                   QWidget *parent)
    : QDialog(parent), list_(db, FilScala, olmeto), olmeto_(olmeto)
{
    setObjectName(QStringLiteral("frmSCALE"));
    setWindowTitle((olmeto ? QStringLiteral("Comparti di ") : QStringLiteral("Scale di ")) + Descond);

    // A condominium whose staircases were all deleted simply opens with an empty grid.
    list_.load();
    // Built on the list just loaded, so the grid finds its rows at once and the first cell can be
    // made current below.
    model_ = new StaircaseModel(list_, olmeto, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    delegate_ = new StaircaseDelegate(grid_);
    grid_->setItemDelegate(delegate_);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click only selects; editing starts by typing, by a double click or with the
    // platform's edit key.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(StaircaseList::Descr, platform::twipsToPixels(3500));
    grid_->installEventFilter(this);
    if (list_.count() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    // Queued: a box shown while the grid is still closing its cell editor would disturb it.
    connect(model_, &StaircaseModel::refused, this,
            [](const Refusal &refusal) { showRefusal(refusal); }, Qt::QueuedConnection);

    auto add = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);  // Enter in the grid must not close the window
        return b;
    };
    const QString word = olmeto ? QStringLiteral("comparti") : QStringLiteral("scale");
    auto *inserisci = add("Cmd_ins", QStringLiteral("&Inserimento"),
                          olmeto ? QStringLiteral("Inserisci un nuovo comparto") : QStringLiteral("Inserisci una nuova scala "));
    elimina_ = add("Cmd_del", QStringLiteral("E&limina"),
                   olmeto ? QStringLiteral("Cancella un comparto") : QStringLiteral("Cancella una scala"));
    auto *salva = add("Cmd_salva", QStringLiteral("&Salva"),
                      QStringLiteral("Esci dall'archivio %1 salvando le modifiche").arg(word));
    annulla_ = add("Cmd_annulla", QStringLiteral("&Annulla"),
                   QStringLiteral("Esci dall'archivio %1 non salvando le modifiche").arg(word));
    connect(inserisci, &QPushButton::clicked, this, &frmSCALE::inserimento);
    connect(elimina_, &QPushButton::clicked, this, &frmSCALE::elimina);
    connect(salva, &QPushButton::clicked, this, &frmSCALE::salva);
    connect(annulla_, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {inserisci, elimina_, salva, annulla_})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(platform::twipsToPixels(11000), platform::twipsToPixels(4500));
}

void frmSCALE::commitEditor()
{
    // A cell being typed into is written before any button acts, as leaving the grid does.
    delegate_->commitOpenEditor();
}

void frmSCALE::inserimento()
{
    // Done before the row is added, so that the open cell is written while its index still matches
    // the list.
    commitEditor();
    int row = -1;
    try {
        platform::WaitCursor wait;
        // Returns the index of the new row. On a database error the function stops here, with the
        // grid not reloaded and the current cell unchanged.
        row = list_.add();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    // The reset comes before the cell is chosen and opened, because it would discard both the
    // current cell and its editor.
    model_->reload();
    const QModelIndex cell = model_->index(row, StaircaseList::Descr);
    grid_->setCurrentIndex(cell);
    grid_->setFocus();
    grid_->edit(cell);
}

void frmSCALE::elimina()
{
    commitEditor();
    const QModelIndex current = grid_->currentIndex();
    // With no staircases there is no current cell, and the user gets a message instead of a
    // confirmation.
    if (!current.isValid() || current.row() >= list_.count()) {
        platform::MsgBox(olmeto_ ? QStringLiteral("Nessun comparto da cancellare!")
                                 : QStringLiteral("Nessuna scala da cancellare!"),
                         Buttons::Ok, Icon::None);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo) != Answer::Yes)
        return;
    const int row = current.row();
    std::optional<Refusal> refusal;
    try {
        // Two kinds of failure are kept apart: a refusal is an answer of the list and is shown as
        // such, while a database error arrives as an exception. In both cases the grid is not
        // reloaded.
        refusal = list_.remove(row);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    if (refusal) {
        showRefusal(*refusal);
        return;
    }
    model_->reload();
    // Keeps the selection near the deleted row. With four rows, deleting row 1 selects the one
    // that moved up into place 1; deleting row 3 leaves a count of 3, so row 2, the new last one,
    // is selected. An empty list gets no current cell.
    if (row < list_.count())
        grid_->setCurrentIndex(model_->index(row, current.column()));
    else if (list_.count() > 0)
        grid_->setCurrentIndex(model_->index(list_.count() - 1, current.column()));
}

void frmSCALE::salva()
{
    // Without this the text of a cell still being edited would not be in list_ when it is saved.
    commitEditor();
    try {
        list_.save();
    } catch (const platform::DbError &e) {
        // The changes stay in the grid: the user may try again or leave without them.
        platform::showError(objectName(), e.message());
        return;
    }
    // Reached only when the save has succeeded, so an accepted result tells the caller that the
    // changes were written.
    accept();
}

// Saving, cancelling and closing all come through here. Only the window's position is stored; the
// staircases were dealt with before.
void frmSCALE::done(int result)
{
    savePosition(this, QStringLiteral("Scale"));
    QDialog::done(result);
}

// Decides whether "E&limina" is active from the count at this moment: with 1 staircase it is off,
// with 0 or 2 it is on, and elimina() itself answers for the empty list.
void frmSCALE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is modal and opens nothing of its own: it becomes active only when shown.
    elimina_->setEnabled(list_.count() != 1);
    // The keys go to the staircases, where the user types; Enter on "Annulla" would drop the work.
    grid_->setFocus();
}

// Insert adds a staircase and Escape leaves without saving when the grid has the keyboard. While a
// cell is being edited, Escape is taken by the delegate and cancels only that edit.
bool frmSCALE::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            inserimento();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
