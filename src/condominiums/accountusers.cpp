/*
 * Shows the owners linked to one account in a grid and lets the user add a link from a drop-down
 * list or remove the selected one. The constructor fills the list once from ownersSql() and opens
 * rs_ on linkedSql(); model_ presents rs_ to the grid. inserimento() and elimina() test the
 * database first, write through AccountLinks, then call requery() so that the grid shows the new
 * state. The texts and the differences between the two kinds of owner come from params_ and kind_.
 */
#include "accountusers.h"

#include "forms/windowstate.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/recordset.h"
#include "platform/recordsetmodel.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

AccountUsers::AccountUsers(platform::Database &db, const AccountLinkKind &kind, AccountUsersParams params,
                           const QString &kTipmov, const QString &kDescr, QWidget *parent)
    : QDialog(parent), db_(db), kind_(kind), params_(std::move(params)), account_(kTipmov)
{
    setObjectName(params_.name);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    selector_ = new QComboBox(this);
    selector_->setObjectName(QStringLiteral("Combo1"));
    platform::Query owners = db_.query(AccountLinks::ownersSql(kind_));
    // The code is stored as a number, so "007" is held as 7 and loses its zeros. The handler below
    // passes that number to PadCodice with the width of the kind, 3 for condominiums and 2 for
    // supercondominiums, to get the text code back.
    while (owners.next())
        selector_->addItem(owners.text(0), owners.value(1).toString().toLongLong());
    // Adding the first item makes it current, so the choice is cleared here. The handler is
    // connected only afterwards, which keeps chosen_ empty until the user picks something.
    selector_->setCurrentIndex(-1);
    connect(selector_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Going back to no selection leaves chosen_ at its last value; inserimento() therefore
        // tests the list's index and not chosen_.
        if (index >= 0 && !selector_->currentText().isEmpty())
            chosen_ = PadCodice(selector_->itemData(index), kind_.codeWidth);
    });

    setWindowTitle(params_.captionPrefix + kDescr);

    rs_ = std::make_unique<platform::Recordset>(db_, AccountLinks::linkedSql(kind_), platform::Params{account_});
    model_ = new platform::RecordsetModel(*rs_, this);
    model_->setCaption(2, QStringLiteral("Descrizione"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    // Columns 0 and 1 hold the account and the owner code. They are hidden but must stay in the
    // statement, because elimina() reads them from rs_ to know which link to delete.
    grid_->setColumnHidden(0, true);
    grid_->setColumnHidden(1, true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->installEventFilter(this);
    if (rs_->hasCurrent())
        grid_->setCurrentIndex(model_->index(0, 2));

    auto add = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    auto *inserisci = add("Cmd_ins", QStringLiteral("&Inserimento"), params_.insertTip);
    auto *elimina = add("Cmd_del", QStringLiteral("E&limina"), params_.deleteTip);
    auto *esci = add("Cmd_esci", QStringLiteral("&Esci"), params_.exitTip);
    esci_ = esci;
    connect(inserisci, &QPushButton::clicked, this, &AccountUsers::inserimento);
    connect(elimina, &QPushButton::clicked, this, &AccountUsers::elimina);
    connect(esci, &QPushButton::clicked, this, &AccountUsers::esci);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(params_.selectorCaption, this));
    top->addWidget(selector_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(inserisci);
    buttons->addWidget(elimina);
    buttons->addStretch();
    buttons->addWidget(esci);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
}

AccountUsers::~AccountUsers()
{
    // The model reads the record set: it must go first.
    grid_->setModel(nullptr);
    // The model is a child of the window, so Qt would delete it only in the base destructor, when
    // the member rs_ has already been destroyed. Deleting it here reverses that order.
    delete model_;
}

QStringList AccountUsers::linked() const
{
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r)
        out << model_->index(r, 2).data().toString();
    return out;
}

// Puts the grid's current cell on the row where the record set stands after the refresh. Column 2
// is used because it is the visible one; with no row left, no cell is set.
void AccountUsers::requery()
{
    model_->refresh();
    if (rs_->hasCurrent())
        grid_->setCurrentIndex(model_->index(rs_->absolutePosition(), 2));
}

void AccountUsers::inserimento()
{
    if (selector_->currentIndex() < 0) {
        platform::MsgBox(params_.nothingChosen);
        return;
    }
    guarded(objectName(), [this] {
        // Asked on each insertion, since the drop-down list offers every owner, including those
        // already linked to the account.
        if (AccountLinks::exists(db_, kind_, account_, chosen_)) {
            platform::MsgBox(params_.duplicate);
            return;
        }
        AccountLinks::add(db_, kind_, account_, chosen_);
        requery();
    });
}

void AccountUsers::elimina()
{
    const QModelIndex current = grid_->currentIndex();
    // Covers an empty grid as well as an index that lies past the last record.
    if (!current.isValid() || current.row() >= rs_->recordCount()) {
        platform::MsgBox(params_.nothingToRemove);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo, Icon::Exclamation) != Answer::Yes)
        return;
    guarded(objectName(), [&] {
        // Moving in the grid does not by itself position rs_ in this code, so the record set is
        // brought to the selected row before its values are read. Without this step the account
        // and code could belong to another row.
        rs_->setAbsolutePosition(current.row());
        const QString account = rs_->value(0).toString();
        const QString code = rs_->value(1).toString();
        // The question is put to the database after the user has confirmed and just before the
        // deletion, so a refusal leaves both the link and the grid as they were.
        if (AccountLinks::usedBySupply(db_, kind_, account, code)) {
            platform::MsgBox(params_.supplyRefusal, Buttons::Ok, Icon::Critical);
            return;
        }
        AccountLinks::remove(db_, kind_, account, code);
        requery();
    });
}

void AccountUsers::esci()
{
    if (params_.exitSetsCurrent)
        CondominioCorrente = selector_->currentText();
    accept();
}

// accept(), reject() and closing the window all end here, so the position is saved whichever way
// the user leaves.
void AccountUsers::done(int result)
{
    savePosition(this, params_.positionKey);
    QDialog::done(result);
}

void AccountUsers::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    esci_->setFocus();
}

// Acts on keys that reach the grid: Escape leaves through reject(), so esci() and its change of
// CondominioCorrente are skipped, and Insert does the same as the button. Delete is swallowed,
// which leaves removal to the button alone.
bool AccountUsers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();  // leaves the current condominium as it was
            return true;
        }
        if (key == Qt::Key_Insert) {
            inserimento();
            return true;
        }
        if (key == Qt::Key_Delete)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
