/*
 * Fills drop-down lists with texts and codes, and ties a condominium list, a supercondominium list
 * and an optional year list into one selection. The free functions change a list with its signals
 * blocked, and OwnerSelection builds on them: choosing an owner clears the other list, reads that
 * owner's years and then emits ownerChosen. Database reads in OwnerSelection run inside its
 * guarded(), which turns a DbError into failureMessage. The codes are read from the lists when
 * asked for, except the supercondominium of a chosen condominium, which is cached.
 */
#include "selectors.h"

#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QSignalBlocker>

Choices choicesFrom(platform::Database &db, const QString &sql, const platform::Params &params)
{
    Choices out;
    auto q = db.query(sql, params);
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

void fillChoices(QComboBox *box, const Choices &choices, Blank blank)
{
    // Clearing and adding entries both move the current index, which would run handlers on a
    // half-filled list.
    const QSignalBlocker block(box);
    box->clear();
    if (blank == Blank::First)
        box->addItem(QString(), QString());
    for (const Choice &c : choices)
        box->addItem(c.descr, c.code);
    // Qt selects the first entry added to an empty list by itself; this undoes it, so that even a
    // blank first entry does not count as chosen.
    box->setCurrentIndex(-1);
}

QString chosenCode(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

int lastEntryNamed(const QComboBox *box, const QString &descr)
{
    // The search runs to the end so that a later duplicate wins: for entries A, B, A the text "A"
    // gives 2. The empty text is excluded because it would match a blank entry.
    int found = -1;
    for (int i = 0; i < box->count(); ++i)
        if (!descr.isEmpty() && box->itemText(i) == descr)
            found = i;
    return found;
}

void chooseQuietly(QComboBox *box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

int chooseNamed(QComboBox *box, const QString &descr)
{
    const int index = lastEntryNamed(box, descr);
    if (index >= 0)
        chooseQuietly(box, index);
    return index;
}

// ------------------------------------------------------------------------------------------------

OwnerSelection::OwnerSelection(platform::Database &db, OwnerLists lists, QComboBox *condominiums,
                               QComboBox *supercondominiums, QComboBox *years, QObject *parent)
    : QObject(parent), db_(db), lists_(std::move(lists)), condo_(condominiums), super_(supercondominiums), years_(years)
{
    // The lists are empty when the window is laid out: room for a whole short description from the start.
    for (QComboBox *box : {condo_, super_, years_})
        if (box) {
            box->setMinimumContentsLength(20);
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        }
    // The two owner lists must exist; years_ may be null and is tested wherever it is used.
    connect(condo_, &QComboBox::activated, this, &OwnerSelection::chooseCondominium);
    connect(super_, &QComboBox::activated, this, &OwnerSelection::chooseSupercondominium);
    if (years_)
        connect(years_, &QComboBox::activated, this, &OwnerSelection::chooseYear);
}

bool OwnerSelection::guarded(const std::function<void()> &action)
{
    // Only DbError is handled here, other exceptions pass through. Steps done before the failure
    // are not undone.
    try {
        action();
        return true;
    } catch (const platform::DbError &) {
        platform::MsgBox(failureMessage);
        return false;
    }
}

void OwnerSelection::fillYears(bool condo, const QString &owner)
{
    if (years_)
        fillChoices(years_, lists_.years(db_, condo, owner));
}

void OwnerSelection::load(bool preselectCurrent)
{
    guarded([&] {
        fillChoices(condo_, lists_.condominiums(db_));
        fillChoices(super_, lists_.supercondominiums(db_));
        if (years_)
            years_->clear();
        if (!preselectCurrent)
            return;
        // chooseCondominium() has a guard of its own, so a failure there shows its message once
        // and does not reach this one.
        const int match = lastEntryNamed(condo_, CondominioCorrente);
        if (match >= 0)
            chooseCondominium(match);
    });
}

void OwnerSelection::reset() { load(false); }

bool OwnerSelection::condominiumChosen() const { return condo_->currentIndex() >= 0; }
bool OwnerSelection::supercondominiumChosen() const { return super_->currentIndex() >= 0; }
bool OwnerSelection::yearChosen() const { return years_ && years_->currentIndex() >= 0; }

QString OwnerSelection::codcon() const { return chosenCode(condo_); }

QString OwnerSelection::codsup() const
{
    if (supercondominiumChosen())
        return chosenCode(super_);
    // load() does not clear codsupOfCondo_, so the cached code counts only while a condominium is
    // chosen.
    return condominiumChosen() ? codsupOfCondo_ : QString();
}

QString OwnerSelection::codges() const { return yearChosen() ? chosenCode(years_) : QString(); }

QString OwnerSelection::yearDescription() const { return yearChosen() ? years_->currentText() : QString(); }

QString OwnerSelection::condominiumText() const { return condominiumChosen() ? condo_->currentText() : QString(); }

void OwnerSelection::chooseCondominium(int index)
{
    guarded([&] {
        // Refilling the other list is what clears its choice, and it reads the rows afresh; this
        // is skipped when nothing was chosen there.
        if (supercondominiumChosen())
            fillChoices(super_, lists_.supercondominiums(db_));
        // The choice must be set first, because codcon() reads it from the list for both calls
        // below.
        chooseQuietly(condo_, index);
        codsupOfCondo_ = lists_.supercondominiumOf(db_, codcon());
        fillYears(true, codcon());
    });
    // Sent after a failure too, so a receiver cannot take it as a sign that the years were read.
    emit ownerChosen();
}

void OwnerSelection::chooseSupercondominium(int index)
{
    guarded([&] {
        if (condominiumChosen())
            fillChoices(condo_, lists_.condominiums(db_));
        chooseQuietly(super_, index);
        // The cached code belonged to a condominium; from here codsup() answers from the
        // supercondominium list.
        codsupOfCondo_.clear();
        fillYears(false, codsup());
    });
    emit ownerChosen();
}

void OwnerSelection::chooseYear(int index)
{
    // Without an owner a year means nothing, so the call ends without yearPicked.
    if (!years_ || (!condominiumChosen() && !supercondominiumChosen()))
        return;
    chooseQuietly(years_, index);
    emit yearPicked();
}
