/*
 * Prints a control list of supplier movements for a period, an owner, a supplier class and, if
 * picked, one supplier. Clicking a class reloads the supplier list, and choosing an owner checks
 * the mode button of its kind. anteprima keeps no selection of its own: it reads the buttons and
 * lists again when the preview is asked for.
 */
#include "frmSTCONTFOR.h"

#include "controlprints.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"

#include <QRadioButton>

namespace {

// The button numbers have gaps, so they are looked up here. This table, kForClasses and classes_
// share their positions and must stay in step: number 3 sits at position 1, which is QuadroAC.
const int kForClassIndex[3] = {0, 3, 4};
const ControlPrints::SupplierClass kForClasses[3] = {ControlPrints::SupplierClass::All,
                                                     ControlPrints::SupplierClass::QuadroAC,
                                                     ControlPrints::SupplierClass::Others};

}  // namespace

frmSTCONTFOR::frmSTCONTFOR(platform::Database &db, QWidget *parent)
    : ControlPrintFrame(db, QStringLiteral("frmSTCONTFOR"), QStringLiteral("Stampa di controllo fornitori"), parent)
{
    makeModes(modes_);
    const QList<QLayout *> rows = supplierRows({QStringLiteral("Tutti"), QStringLiteral("Quadro AC"), QStringLiteral("Altri")},
                                               {kForClassIndex[0], kForClassIndex[1], kForClassIndex[2]}, classes_,
                                               [this](int number) { chooseClass(number); });
    layOut(modes_[0], modes_[1], rows, {}, 9480, 3810);

    loadOwners();
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, ControlPrints::SupplierClass::All)); });
}

// Takes a button number, not a position: 4 gives classes_[2], while 1 or 2 gives null.
QRadioButton *frmSTCONTFOR::OptionSEL(int index) const
{
    for (int i = 0; i < 3; ++i)
        if (kForClassIndex[i] == index)
            return classes_[i];
    return nullptr;
}

void frmSTCONTFOR::chooseClass(int index)
{
    for (int i = 0; i < 3; ++i)
        if (kForClassIndex[i] == index) {
            // The button is checked here too, so that a call from code leaves the same state as a
            // click.
            classes_[i]->setChecked(true);
            // The class's suppliers; no supplier stays picked.
            guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, kForClasses[i])); });
        }
}

// anteprima takes the kind of owner from the mode buttons, so choosing an owner has to move them
// as well.
void frmSTCONTFOR::condominiumChosen() { modes_[0]->setChecked(true); }

void frmSTCONTFOR::supercondominiumChosen() { modes_[1]->setChecked(true); }

void frmSTCONTFOR::anteprima()
{
    if (!checkPeriod())
        return;
    ControlPrints::SupplierControl control;
    for (int i = 0; i < 3; ++i)
        if (classes_[i]->isChecked())
            control.cls = kForClasses[i];
    // This check is made for Quadro AC alone; the other two classes skip it.
    if (control.cls == ControlPrints::SupplierClass::QuadroAC)
        if (const auto refusal = ControlPrints::checkSameSideOf2007(from(), to())) {
            refuseValue(*refusal, MaskEdFields(1));
            return;
        }
    // Neither mode button set takes the supercondominiums, as the window always did.
    control.owner = ownerByMode(modes_[0]->isChecked());
    control.codfor = pickedSupplier();
    control.from = from();
    control.to = to();
    previewFilled([&] { return ControlPrints::fillSupplierControl(db_, control); }, QStringLiteral("stContfor"),
                  QStringLiteral("Stampa di controllo fornitori"));
}
