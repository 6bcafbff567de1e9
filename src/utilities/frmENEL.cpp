/*
 * Lets the user define a utility supply or modify a stored one. The choices form a chain: a new
 * owner refills the banks and empties the sub-accounts, a year refills the sub-accounts, and a
 * sub-account shows its account line. OwnerSelection runs the first three lists and reports
 * through signals, whose handlers run inside step so that a database error becomes a message. A
 * modify replays the stored codes down the same chain, and saving checks the choices in order
 * before writing through Supplies.
 */
#include "frmENEL.h"

#include "supplies.h"

#include "forms/fieldwidgets.h"
#include "movements/entrylists.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

RecordWindowParams supplyParams()
{
    RecordWindowParams p;
    p.name = QStringLiteral("frmENEL");
    p.caption = QStringLiteral("Definizione utenze");
    p.saveTip = QStringLiteral("Salva il codice utenza");
    p.cancelTip = QStringLiteral("Esci senza salvare");
    return p;
}

// Compares the data behind the entries, not the text shown, and returns the first match. A
// sub-account is therefore sought with a list of its two codes, the same form chooseYear stores.
int entryWithCode(const QComboBox *box, const QVariant &code)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i) == code)
            return i;
    return -1;
}

Refusal supplyRefusal(const QString &message) { return Refusal{message}; }

}  // namespace

frmENEL::frmENEL(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : RecordWindow(supplyParams(), insert, parent), db_(db)
{
    QWidget *page = plainPage();
    auto *grid = new QGridLayout(page);
    const auto caption = [&](const QString &text, int row, int column) {
        auto *l = new QLabel(text, page);
        grid->addWidget(l, row, column);
    };
    code_ = makeLineEdit(page, QStringLiteral("txtFields(0)"), 11);
    caption(QStringLiteral("Codice utenza"), 0, 0);
    grid->addWidget(code_, 0, 1);
    // The index follows the object names, not the layout: 0 condominium, 1 supercondominium, 2
    // year, 3 supplier, 4 bank, 5 sub-account. The rest of the class relies on these positions.
    for (int i = 0; i < 6; ++i) {
        lists_[i] = new QComboBox(page);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumContentsLength(24);
    }
    caption(QStringLiteral("Condominio"), 1, 0);
    grid->addWidget(lists_[0], 1, 1);
    caption(QStringLiteral("Supercondominio"), 1, 2);
    grid->addWidget(lists_[1], 1, 3);
    caption(QStringLiteral("Fornitore"), 2, 0);
    grid->addWidget(lists_[3], 2, 1);
    caption(QStringLiteral("Banca/Cassa"), 3, 0);
    grid->addWidget(lists_[4], 3, 1);
    caption(QStringLiteral("Gestione"), 3, 2);
    grid->addWidget(lists_[2], 3, 3);
    account_ = new QLabel(page);
    account_->setObjectName(QStringLiteral("LabelConto"));
    grid->addWidget(account_, 4, 1, 1, 3);
    caption(QStringLiteral("Sottoconto"), 5, 0);
    grid->addWidget(lists_[5], 5, 1, 1, 3);
    for (QWidget *w : {static_cast<QWidget *>(code_), static_cast<QWidget *>(lists_[0]),
                       static_cast<QWidget *>(lists_[1]), static_cast<QWidget *>(lists_[3]),
                       static_cast<QWidget *>(lists_[4]), static_cast<QWidget *>(lists_[2])})
        QWidget::setTabOrder(w, lists_[5]);

    owner_ = new OwnerSelection(db_, Years::ownerLists(), lists_[0], lists_[1], lists_[2], this);
    // Connected before the first load below, so a signal sent while the lists are being filled
    // already finds its handler.
    connect(owner_, &OwnerSelection::ownerChosen, this, [this] { step([this] { ownerChanged(); }); });
    connect(owner_, &OwnerSelection::yearPicked, this, [this] { step([this] { chooseYear(-1); }); });
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so preset has to
    // call chooseSubAccount itself.
    connect(lists_[5], &QComboBox::activated, this, [this](int i) { step([this, i] { chooseSubAccount(i); }); });

    step([&] {
        owner_->load(false);
        fillChoices(lists_[3], Supplies::suppliers(db_), Blank::First);
    });
    // Runs after the lists are loaded, because preset looks for the stored codes among their
    // entries.
    if (!insert)
        step([&] { preset(code); });
}

// Whatever the database error, the user gets this one message. Changes the action made to the
// window before it failed are not undone.
bool frmENEL::step(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e gestione"));
        return false;
    }
}

QWidget *frmENEL::firstField() const { return code_; }

void frmENEL::chooseCondominium(int index) { owner_->chooseCondominium(index); }

void frmENEL::chooseSupercondominium(int index) { owner_->chooseSupercondominium(index); }

void frmENEL::ownerChanged()
{
    // A new holder resets what depends on it: the year (refilled by the selection), the banks and
    // the sub-accounts.
    lists_[5]->clear();
    account_->clear();
    const bool condo = owner_->condominiumChosen();
    // Just one of the two owner codes is passed on; a chosen condominium takes precedence.
    fillChoices(lists_[4], EntryLists::banks(db_, condo ? owner_->codcon() : QString(),
                                             condo ? QString() : owner_->codsup()));
}

// Works in two passes. A real index is only handed to the selection, whose yearPicked signal calls
// back with -1, and that second pass fills the list. The outer call then returns at the next test,
// so the sub-accounts are not loaded twice.
void frmENEL::chooseYear(int index)
{
    if (index >= 0)
        owner_->chooseYear(index);  // comes back here through yearPicked
    if (index >= 0 || !owner_->yearChosen())
        return;
    lists_[5]->clear();
    account_->clear();
    for (const Supplies::SubAccount &s : Supplies::subAccounts(db_, owner_->codges()))
        lists_[5]->addItem(s.text(), QStringList{s.account, s.subAccount});
    // A combo box selects the first entry added to an empty list; this clears it, so that the user
    // has to choose and save can tell that nothing was chosen.
    lists_[5]->setCurrentIndex(-1);
    if (Supplies::yearClosed(db_, owner_->codges()))
        platform::MsgBox(QStringLiteral("GESTIONE CHIUSA!"), platform::Buttons::Ok, platform::Icon::Information);
}

// An index below 0, or an entry without its two codes, changes nothing.
void frmENEL::chooseSubAccount(int index)
{
    const QStringList codes = index < 0 ? QStringList() : lists_[5]->itemData(index).toStringList();
    if (codes.size() != 2)
        return;
    lists_[5]->setCurrentIndex(index);
    account_->setText(Supplies::accountLine(db_, owner_->codges(), codes[0]));
}

// A modify shows the stored supply by its codes, each choice running as the user's would.
void frmENEL::preset(const QString &code)
{
    // The order below matters: the owner fills the years and the banks, and the year fills the
    // sub-accounts, so each code can be found only after the step before it. A code no longer in
    // its list is skipped.
    const std::optional<Supplies::Supply> s = Supplies::find(db_, code);
    if (!s)
        return;
    code_->setText(s->code);
    code_->setEnabled(false);
    if (const int i = entryWithCode(lists_[0], s->codcon); !s->codcon.isEmpty() && i >= 0)
        owner_->chooseCondominium(i);
    else if (const int j = entryWithCode(lists_[1], s->codsup); !s->codsup.isEmpty() && j >= 0)
        owner_->chooseSupercondominium(j);
    if (const int i = entryWithCode(lists_[2], s->codges); i >= 0)
        owner_->chooseYear(i);
    if (const int i = entryWithCode(lists_[3], s->codfor); !s->codfor.isEmpty() && i >= 0)
        lists_[3]->setCurrentIndex(i);
    if (const int i = entryWithCode(lists_[4], s->tipmov); i >= 0)
        lists_[4]->setCurrentIndex(i);
    if (const int i = entryWithCode(lists_[5], QStringList{s->conto, s->sotto}); i >= 0)
        chooseSubAccount(i);
}

// Returns the supply's code once written, and an empty text for a refusal or a failed write. The
// two tests on the code apply to an insert only, since a modify keeps the code locked by preset.
QString frmENEL::save()
{
    const auto stop = [](const QString &message, QWidget *focus) {
        refuseValue(supplyRefusal(message), focus);
        return QString();
    };
    const QString code = code_->text();
    if (isInsert() && code.isEmpty())
        return stop(QStringLiteral("Inserire codice ENEL!"), code_);
    if (isInsert() && Supplies::exists(db_, code))
        return stop(QStringLiteral("Codice ENEL già presente!"), code_);
    if (!owner_->condominiumChosen() && !owner_->supercondominiumChosen())
        return stop(QStringLiteral("Selezionare un condominio o un supercondominio!"), lists_[0]);
    if (!owner_->yearChosen())
        return stop(QStringLiteral("Selezionare una gestione!"), lists_[2]);
    if (chosenCode(lists_[3]).isEmpty())
        return stop(QStringLiteral("Selezionare un fornitore!"), lists_[3]);
    if (lists_[4]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare una banca/cassa!"), lists_[4]);
    const QStringList sub =
        lists_[5]->currentIndex() < 0 ? QStringList() : lists_[5]->currentData().toStringList();
    if (sub.size() != 2)
        return stop(QStringLiteral("Selezionare un sottoconto!"), lists_[5]);

    Supplies::Supply s;
    s.code = code;
    const bool condo = owner_->condominiumChosen();
    // Only one owner code is filled and the other is stored empty, which is what preset relies on
    // to tell the two kinds apart.
    s.codcon = condo ? owner_->codcon() : QString(QLatin1String(""));
    s.codsup = condo ? QString(QLatin1String("")) : owner_->codsup();
    s.codges = owner_->codges();
    s.codfor = chosenCode(lists_[3]);
    s.tipmov = lists_[4]->currentData().toString();
    s.conto = sub[0];
    s.sotto = sub[1];
    try {
        if (isInsert())
            Supplies::insert(db_, s);
        else
            Supplies::update(db_, s);
    } catch (const platform::DbError &e) {
        platform::MsgBox(e.message(), platform::Buttons::Ok, platform::Icon::Critical);
        return QString();
    }
    return code;
}

void frmENEL::done(int result)
{
    // Set whatever the result, so closing without saving also leaves the owner shown here in the
    // global.
    CondominioCorrente = owner_->condominiumText();
    RecordWindow::done(result);
}
