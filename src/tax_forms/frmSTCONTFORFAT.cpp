/*
 * Prints the turnover of suppliers for one owner, narrowed at will by year, supplier and period.
 * Choosing an owner refills the year list, and choosing a year stores its padded code in
 * yearCode_. anteprima requires an owner, checks the dates and then joins these choices into one
 * TurnoverControl for the query.
 */
#include "frmSTCONTFORFAT.h"

#include "controlprints.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

frmSTCONTFORFAT::frmSTCONTFORFAT(platform::Database &db, QWidget *parent)
    : ControlPrintFrame(db, QStringLiteral("frmSTCONTFORFAT"), QStringLiteral("Fatturato fornitori"), parent)
{
    years_ = new QComboBox(this);
    years_->setObjectName(QStringLiteral("Combokey(2)"));
    years_->setMinimumContentsLength(20);
    years_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(years_, &QComboBox::activated, this, &frmSTCONTFORFAT::chooseYear);

    auto *row = new QHBoxLayout;
    row->addWidget(caption(2, QStringLiteral("Gestione")));
    row->addWidget(years_, 1);
    row->addWidget(caption(5, QStringLiteral("Fornitore")));
    row->addWidget(DBComboFor(), 1);

    // There are no mode buttons in this window: the kind of owner is told by which of the two
    // owner lists has a current item.
    layOut(nullptr, nullptr, {row}, {}, 9480, 2400);

    loadOwners();
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, ControlPrints::SupplierClass::All)); });
}

// The owner's years, latest first, none chosen; a failure reaches the frame's message.
void frmSTCONTFORFAT::condominiumChosen() { fillChoices(years_, lists_.years(db_, true, condominiumCode())); }

void frmSTCONTFORFAT::supercondominiumChosen()
{
    fillChoices(years_, lists_.years(db_, false, supercondominiumCode()));
}

void frmSTCONTFORFAT::chooseYear(int index)
{
    // The index is set in the list first because chosenCode reads the list, and this method can be
    // called from code as well as by a click.
    chooseQuietly(years_, index);
    // Without a year or an owner the stored code stays as it was.
    if (index < 0 || (Combokey(0)->currentIndex() < 0 && Combokey(1)->currentIndex() < 0))
        return;
    bool ok = false;
    const int number = ::chosenCode(years_).toInt(&ok);
    if (!ok) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio"));
        return;
    }
    // Codes are padded to four digits, so 7 becomes "0007"; a longer number is not cut.
    yearCode_ = QString::number(number).rightJustified(4, QLatin1Char('0'));
}

void frmSTCONTFORFAT::anteprima()
{
    // Should both lists have a current item, the condominium wins.
    const bool condo = Combokey(0)->currentIndex() >= 0;
    if (!condo && Combokey(1)->currentIndex() < 0) {
        refuseValue(QStringLiteral("Selezionare Supercondominio o Condominio"), Combokey(0), platform::Icon::None);
        return;
    }
    if (!checkDates())
        return;
    ControlPrints::TurnoverControl control;
    // A single date typed is no period.
    if (from().isValid() && to().isValid()) {
        // The order of the dates comes first, and the first refusal ends the print.
        for (const auto &refusal :
             {ControlPrints::checkOrder(from(), to()), ControlPrints::checkSameSideOf2007(from(), to())})
            if (refusal) {
                refuseValue(*refusal, MaskEdFields(1));
                return;
            }
        control.from = from();
        control.to = to();
    }
    // The first value is true for a supercondominium, hence the negation.
    control.owner = {!condo, condo ? condominiumCode() : supercondominiumCode()};
    // yearCode_ outlives a refill of the list, so it counts only while a year is current;
    // otherwise an empty code is passed.
    control.codges = years_->currentIndex() >= 0 ? yearCode_ : QString();
    control.codfor = pickedSupplier();
    previewFilled([&] { return ControlPrints::fillTurnover(db_, control); }, QStringLiteral("stFornitorifatturato"),
                  QStringLiteral("Stampa di controllo fatturato fornitori"));
}
