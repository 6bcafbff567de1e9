/*
 * Builds the controls with which the slip windows pick a scope, a date range, a minimum and an
 * owner range, and turns them into a SlipChoice. A choice in a scope list goes through
 * chooseCondominium() or chooseSupercondominium(), which clear the other list and then let
 * scopeChosen(bool) refill both owner lists. Database errors on that path end in guarded() as a
 * message. The controls themselves hold the state: check() reads them afresh each time, so it does
 * not depend on any field handler having run before.
 */
#include "slipselection.h"

#include "forms/fieldwidgets.h"
#include "platform/msgbox.h"
#include "platform/names.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <QLineEdit>

namespace {

const QString kWrongNumber = QStringLiteral("Numero non corretto!");

}  // namespace

int compareOwnerNames(const QString &a, const QString &b) { return platform::compareNames(a, b); }

// An empty bound lets every name through on its side, so a default SlipChoice accepts any owner.
// With firstOwner "B" and lastOwner empty, a name passes when it compares equal to "B" or after
// it.
bool SlipChoice::ownerInRange(const QString &name) const
{
    return (firstOwner.isEmpty() || compareOwnerNames(name, firstOwner) >= 0)
           && (lastOwner.isEmpty() || compareOwnerNames(name, lastOwner) <= 0);
}

SlipSelection::SlipSelection(platform::Database &db, SlipLists lists, QWidget *window, QGridLayout *grid,
                             bool gapForAccount)
    : QObject(window), db_(db), lists_(std::move(lists))
{
    auto label = [&](int index, const QString &text, int row, int column) {
        auto *l = new QLabel(text, window);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(index));
        grid->addWidget(l, row, column);
    };
    auto list = [&](const QString &name, int row, int column) {
        auto *box = new QComboBox(window);
        box->setObjectName(name);
        box->setMinimumContentsLength(20);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        grid->addWidget(box, row, column);
        return box;
    };
    // The owners go on datesRow + 1: rows 2 and 3 are used with the gap, which leaves row 1 free,
    // and rows 1 and 2 without it.
    const int datesRow = gapForAccount ? 2 : 1;
    label(0, QStringLiteral("Condominio"), 0, 0);
    condo_ = list(QStringLiteral("Combokey(0)"), 0, 1);
    label(1, QStringLiteral("Supercondominio"), 0, 2);
    super_ = list(QStringLiteral("Combokey(1)"), 0, 3);

    label(2, QStringLiteral("Dal "), datesRow, 0);
    auto *dates = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(window, QStringLiteral("MaskEdFields(%1)").arg(i));
    }
    auto *to = new QLabel(QStringLiteral("Al "), window);
    to->setObjectName(QStringLiteral("lbl(3)"));
    dates->addWidget(dates_[0]);
    dates->addWidget(to);
    dates->addWidget(dates_[1]);
    grid->addLayout(dates, datesRow, 1);
    label(4, QStringLiteral("Importo minimo"), datesRow, 2);
    minimum_ = makeLineEdit(window, QStringLiteral("txtFields(0)"), 18);
    minimum_->setAlignment(Qt::AlignRight);
    // The event filter is what brings the field's loss of focus to minimumLeft().
    minimum_->installEventFilter(this);
    installKeyFilter(minimum_, SoloDecimali);
    grid->addWidget(minimum_, datesRow, 3);

    label(6, QStringLiteral("Dal proprietario"), datesRow + 1, 0);
    owners_[0] = list(QStringLiteral("ComboP(0)"), datesRow + 1, 1);
    label(7, QStringLiteral("Al proprietario"), datesRow + 1, 2);
    owners_[1] = list(QStringLiteral("ComboP(1)"), datesRow + 1, 3);

    // Qt emits activated for a choice by the user, not when code changes the current entry, so
    // refilling one list does not set off the handler of the other.
    connect(condo_, &QComboBox::activated, this, &SlipSelection::chooseCondominium);
    connect(super_, &QComboBox::activated, this, &SlipSelection::chooseSupercondominium);
}

// Only platform::DbError is caught; any other exception passes on to the caller. The message has
// already been shown when this returns false, so callers just stop.
bool SlipSelection::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const platform::DbError &) {
        platform::MsgBox(failureMessage);
        return false;
    }
}

void SlipSelection::fillScopes()
{
    fillChoices(condo_, lists_.condominiums(db_));
    fillChoices(super_, lists_.supercondominiums(db_));
}

void SlipSelection::load(bool preselectCurrent)
{
    minimum_->setText(FormatoImporto(0));
    if (!guarded([&] { fillScopes(); }))
        return;
    if (preselectCurrent) {
        // A negative index, when no entry has that name, leaves the scope unchosen, and the owner
        // lists are not read.
        const int index = lastEntryNamed(condo_, CondominioCorrente);
        if (index >= 0)
            chooseCondominium(index);
    }
}

void SlipSelection::reset()
{
    for (QComboBox *box : {owners_[0], owners_[1]})
        fillChoices(box, {});
    for (QLineEdit *date : dates_)
        date->setText(kEmptyDate);
    minimum_->setText(FormatoImporto(0));
    guarded([&] { fillScopes(); });
}

void SlipSelection::chooseCondominium(int index)
{
    // load() calls this with no click behind it, so the entry has to be made current here before
    // scopeCode() reads it.
    chooseQuietly(condo_, index);
    guarded([&] {
        // Refilling is what drops the other list's choice, so the query is spared when nothing was
        // chosen there. scopeCode() and super() rely on at most one of the two lists having a
        // choice.
        if (super_->currentIndex() >= 0)
            fillChoices(super_, lists_.supercondominiums(db_));
        scopeChosen(false);
    });
}

void SlipSelection::chooseSupercondominium(int index)
{
    chooseQuietly(super_, index);
    guarded([&] {
        if (condo_->currentIndex() >= 0)
            fillChoices(condo_, lists_.condominiums(db_));
        scopeChosen(true);
    });
}

void SlipSelection::scopeChosen(bool isSuper)
{
    if (onScope)
        onScope();
    // The query comes before both refills: if it throws, the owner lists keep their earlier
    // entries and guarded() shows the message.
    const Choices owners = lists_.owners(db_, isSuper, scopeCode());
    for (QComboBox *box : {owners_[0], owners_[1]})
        fillChoices(box, owners);
    if (!owners.empty()) {
        chooseQuietly(owners_[0], 0);
        // The range starts as wide as the list: with 5 owners the entries 0 and 4 are chosen,
        // which check() reads as two open ends.
        chooseQuietly(owners_[1], int(owners.size()) - 1);
    }
}

bool SlipSelection::super() const { return super_->currentIndex() >= 0; }

bool SlipSelection::scopeChosen() const { return condo_->currentIndex() >= 0 || super_->currentIndex() >= 0; }

QString SlipSelection::scopeCode() const
{
    // The condominium list is asked first, and check() derives c.super from that same list, so the
    // flag and the code describe the same scope.
    return condo_->currentIndex() >= 0 ? chosenCode(condo_) : chosenCode(super_);
}

std::optional<SlipChoice> SlipSelection::check(const std::function<bool()> &afterScope)
{
    if (!scopeChosen()) {
        refuseValue(QStringLiteral("Selezionare un Condominio o un Supercondominio!"), condo_);
        return std::nullopt;
    }
    if (afterScope && !afterScope())
        return std::nullopt;
    if (!checkDateFields({dates_[0], dates_[1]}))
        return std::nullopt;
    const bool fromTyped = !noDateTyped(dates_[0]->displayText());
    const bool toTyped = !noDateTyped(dates_[1]->displayText());
    // One date alone is refused, so from and to are either both set or both left as null dates.
    if (fromTyped != toTyped) {
        refuseValue(QStringLiteral("Selezionare entrambe le date!"), dates_[0]);
        return std::nullopt;
    }
    SlipChoice c;
    if (fromTyped) {
        c.from = dates_[0]->date();
        c.to = dates_[1]->date();
        // Equal dates pass, giving a range of a single day.
        if (c.to < c.from) {
            refuseValue(QStringLiteral("La data finale deve essere maggiore di quella iniziale!"), dates_[1]);
            return std::nullopt;
        }
    }
    if (compareOwnerNames(owners_[1]->currentText(), owners_[0]->currentText()) < 0) {
        refuseValue(QStringLiteral("Selezionare ordine alfabetico corretto!"), owners_[0]);
        return std::nullopt;
    }
    // The lists hold the scope's owners of today, the amounts due come from the requests: an owner who
    // still owes but is listed no more (or every owner, when nobody is listed) would fall outside bounds
    // left at the ends of the lists, and get no slip without a word.
    if (owners_[0]->currentIndex() > 0)
        c.firstOwner = owners_[0]->currentText();
    // With 5 entries, index 4 leaves the upper end open and index 3 sets a bound. With a single
    // entry, index 0 is both first and last, so both ends stay open.
    if (owners_[1]->currentIndex() >= 0 && owners_[1]->currentIndex() < owners_[1]->count() - 1)
        c.lastOwner = owners_[1]->currentText();
    // An empty minimum is none; anything the amount parser refuses is no number.
    const QString typed = minimum_->text().trimmed();
    // parseDecimal() is not asked about an empty text, so a missing optional here can only mean a
    // refused one.
    const std::optional<double> minimum = typed.isEmpty() ? std::optional<double>(0.0) : parseDecimal(typed, false);
    if (!minimum) {
        refuseValue(kWrongNumber, minimum_);
        return std::nullopt;
    }
    c.minimum = Arrotonda(*minimum, 2);
    c.super = condo_->currentIndex() < 0;
    c.code = scopeCode();
    return c;
}

// Rewrites an accepted number in the amount format. An empty field stays empty, and a refused text
// stays as typed, after the message.
bool SlipSelection::minimumLeft()
{
    const QString typed = minimum_->text().trimmed();
    if (typed.isEmpty())
        return true;
    const std::optional<double> value = parseDecimal(typed, false);
    if (!value) {
        refuseValue(kWrongNumber, minimum_);
        return false;
    }
    minimum_->setText(FormatoImporto(*value));
    return true;
}

bool SlipSelection::eventFilter(QObject *watched, QEvent *event)
{
    // The result is ignored and the event goes on to the base class, so a refused amount does not
    // hold the event back.
    if (focusLeftByUser(event) && watched == minimum_)
        minimumLeft();
    return QObject::eventFilter(watched, event);
}

bool accountChosen(QComboBox *accounts)
{
    if (accounts->currentIndex() >= 0)
        return true;
    refuseValue(QStringLiteral("Selezionare un conto corrente!"), accounts);
    return false;
}
