/*
 * Prints a control list of withholdings for a period, by owner, supplier class and supplier, with
 * a tick box for paid invoices. The mode buttons enable one owner list at a time, and the class
 * buttons reload the suppliers. anteprima reads all these controls when the preview is asked for
 * and hands them over in one WithholdingControl.
 */
#include "frmSTCONTRIT.h"

#include "controlprints.h"

#include "forms/guard.h"
#include "platform/clock.h"
#include "shell/funzioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Button numbers run from 0 to 3 without gaps, so a number is directly the position here and in
// classes_: button 2 is Companies.
const ControlPrints::SupplierClass kRitClasses[4] = {
    ControlPrints::SupplierClass::All, ControlPrints::SupplierClass::Professionals,
    ControlPrints::SupplierClass::Companies, ControlPrints::SupplierClass::Partnerships};

}  // namespace

frmSTCONTRIT::frmSTCONTRIT(platform::Database &db, QWidget *parent)
    : ControlPrintFrame(db, QStringLiteral("frmSTCONTRIT"), QStringLiteral("Stampa di controllo ritenute"), parent)
{
    makeModes(modes_);
    // clicked is emitted for the user's clicks and not for setChecked, so chooseMode can check the
    // button without calling itself again.
    for (int i = 0; i < 2; ++i)
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { chooseMode(i); });
    const QList<QLayout *> rows =
        supplierRows({QStringLiteral("Tutti"), QStringLiteral("Professionisti"), QStringLiteral("Spa, Srl, Coop"),
                      QStringLiteral("Sas, Snc, Ditte individuali")},
                     {0, 1, 2, 3}, classes_, [this](int number) { chooseClass(number); });

    paidOnly_ = new QCheckBox(QStringLiteral("Solo per fatture pagate"), this);
    paidOnly_->setObjectName(QStringLiteral("Check1"));

    layOut(modes_[0], modes_[1], rows, {paidOnly_}, 9480, 3810);

    loadOwners();
    // Until a class is clicked the list offers the suppliers subject to withholding, "Tutti" or not.
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::withholdingSuppliers(db_)); });
    // Both ends of the period start with the same text, so an untouched window covers a single
    // date.
    const QString sixteenth = Sedici(DataTesto(platform::today()));
    MaskEdFields(0)->setText(sixteenth);
    MaskEdFields(1)->setText(sixteenth);
    // Sets the first mode from the start, which leaves the supercondominium list disabled until
    // its button is clicked.
    chooseMode(0);
}

void frmSTCONTRIT::chooseMode(int index)
{
    modes_[index]->setChecked(true);
    // The unused list is disabled but not emptied, so its choice is still there when the mode
    // changes back.
    Combokey(0)->setEnabled(index == 0);
    Combokey(1)->setEnabled(index == 1);
}

void frmSTCONTRIT::chooseClass(int index)
{
    // The index goes straight into both arrays and must be between 0 and 3.
    classes_[index]->setChecked(true);
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, kRitClasses[index])); });
}

void frmSTCONTRIT::anteprima()
{
    // No owner or supplier is required, and the period may span any years.
    if (!checkPeriod())
        return;
    ControlPrints::WithholdingControl control;
    // Only the list of the mode counts, whatever the other one still shows.
    control.owner = ownerByMode(modes_[0]->isChecked());
    control.codfor = pickedSupplier();
    // With no class button checked, the control keeps the class it was created with.
    for (int i = 0; i < 4; ++i)
        if (classes_[i]->isChecked())
            control.cls = kRitClasses[i];
    control.from = from();
    control.to = to();
    control.paidOnly = paidOnly_->isChecked();
    previewFilled([&] { return ControlPrints::fillWithholdingControl(db_, control); }, QStringLiteral("stContrit"),
                  QStringLiteral("Stampa di controllo ritenute"));
}
