/*
 * Keeps two owner lists mutually exclusive and fills an optional third list with the years of
 * whichever owner is chosen. Choosing an owner drops any choice in the opposite list, sets the new
 * index, queries the years and then emits ownerChosen. The combo boxes themselves hold the state
 * that the accessors read; only the condominium's supercondominium code is cached, at the moment
 * of choice. Database errors in loading or choosing an owner end in one message box instead of
 * reaching the caller.
 */
#include "ownerselection.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QSignalBlocker>

OwnerSelection::OwnerSelection(platform::Database &db, QComboBox *condominiums, QComboBox *supercondominiums,
                               QComboBox *years, QObject *parent)
    : QObject(parent), db_(db), condo_(condominiums), super_(supercondominiums), years_(years)
{
    // QComboBox emits activated for a user's pick, not for setCurrentIndex, so the index changes
    // made below do not re-enter these slots.
    connect(condo_, &QComboBox::activated, this, &OwnerSelection::chooseCondominium);
    connect(super_, &QComboBox::activated, this, &OwnerSelection::chooseSupercondominium);
    if (years_)
        connect(years_, &QComboBox::activated, this, &OwnerSelection::chooseYear);
}

// Only DbError is caught. Whatever the action did before the throw stays done, and the code after
// the call still runs, so ownerChosen is emitted after a failed query too.
bool OwnerSelection::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const platform::DbError &) {
        platform::MsgBox(failureMessage);
        return false;
    }
}

void OwnerSelection::fillCondominiums()
{
    const QSignalBlocker block(condo_);
    condo_->clear();
    for (const QVariantList &r : db_.rows(QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO "
                                                         "ORDER BY ACO_DESCRB")))
        condo_->addItem(r.value(0).toString(), r.value(1).toString().toInt());
    // Adding to an empty combo box selects its first entry; without this reset an owner would
    // count as chosen right after filling.
    condo_->setCurrentIndex(-1);
}

void OwnerSelection::fillSupercondominiums()
{
    const QSignalBlocker block(super_);
    super_->clear();
    for (const QVariantList &r : db_.rows(QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER "
                                                         "ORDER BY ASU_DESCRB")))
        super_->addItem(r.value(0).toString(), r.value(1).toString().toInt());
    super_->setCurrentIndex(-1);
}

void OwnerSelection::fillYears(const QString &sql, const QString &code)
{
    // The years list may be null, for windows that need only an owner.
    if (!years_)
        return;
    const QSignalBlocker block(years_);
    years_->clear();
    for (const QVariantList &r : db_.rows(sql, {code}))
        years_->addItem(r.value(0).toString(), r.value(1).toString().toInt());
    years_->setCurrentIndex(-1);
}

void OwnerSelection::load(bool preselectCurrent)
{
    guarded([&] {
        fillCondominiums();
        fillSupercondominiums();
        if (years_)
            years_->clear();
        // Leaves only the lambda, with both owner lists filled and nothing chosen.
        if (!preselectCurrent)
            return;
        int match = -1;
        for (int i = 0; i < condo_->count(); ++i)
            if (condo_->itemText(i) == CondominioCorrente)
                match = i;  // the last of several equal ones
        // Takes the same path as a click, so ownerChosen is emitted during loading too. Its own
        // guarded call handles a failure there, so the message is not shown twice.
        if (match >= 0)
            chooseCondominium(match);
    });
}

void OwnerSelection::reset() { load(false); }

bool OwnerSelection::condominiumChosen() const { return condo_->currentIndex() >= 0; }
bool OwnerSelection::supercondominiumChosen() const { return super_->currentIndex() >= 0; }
bool OwnerSelection::yearChosen() const { return years_ && years_->currentIndex() >= 0; }

QString OwnerSelection::codcon() const
{
    return condominiumChosen() ? PadCodice(condo_->currentData().toInt(), 3) : QString();
}

QString OwnerSelection::codsup() const
{
    if (supercondominiumChosen())
        return PadCodice(super_->currentData().toInt(), 2);
    // The cached code counts only while a condominium is chosen, so a value left from before a
    // reload is not returned.
    return condominiumChosen() ? codsupOfCondo_ : QString();
}

QString OwnerSelection::codges() const
{
    return yearChosen() ? PadCodice(years_->currentData().toInt(), 4) : QString();
}

QString OwnerSelection::yearDescription() const { return yearChosen() ? years_->currentText() : QString(); }

QString OwnerSelection::condominiumText() const { return condominiumChosen() ? condo_->currentText() : QString(); }

void OwnerSelection::chooseCondominium(int index)
{
    guarded([&] {
        // Refilling leaves the other list at index -1, which is what makes the choice exclusive;
        // if nothing was chosen there, the query is spared.
        if (supercondominiumChosen())
            fillSupercondominiums();
        {
            const QSignalBlocker block(condo_);
            condo_->setCurrentIndex(index);
        }
        // Must follow setCurrentIndex, because codcon() reads the code from the current entry.
        const QString code = codcon();
        codsupOfCondo_ = db_.scalar(QStringLiteral("SELECT ACO_CODSUP FROM ANCONDO WHERE ACO_CODCON = ?"), {code})
                             .toString();
        fillYears(QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? "
                                 "ORDER BY AGE_DTINI DESC"),
                  code);
    });
    emit ownerChosen();
}

void OwnerSelection::chooseSupercondominium(int index)
{
    guarded([&] {
        if (condominiumChosen())
            fillCondominiums();
        {
            const QSignalBlocker block(super_);
            super_->setCurrentIndex(index);
        }
        codsupOfCondo_.clear();
        fillYears(QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODSUP = ? "
                                 "AND AGE_CODCON = '' ORDER BY AGE_DTINI DESC"),
                  codsup());
    });
    emit ownerChosen();
}

void OwnerSelection::chooseYear(int index)
{
    // A year means nothing without its owner, so no signal goes out until one is chosen.
    if (!years_ || (!condominiumChosen() && !supercondominiumChosen()))
        return;
    {
        const QSignalBlocker block(years_);
        years_->setCurrentIndex(index);
    }
    emit yearPicked();
}
