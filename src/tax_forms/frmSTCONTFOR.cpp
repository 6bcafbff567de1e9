#include "frmSTCONTFOR.h"

#include "controlprints.h"

#include "forms/guard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const int kForClassIndex[3] = {0, 3, 4};
const ControlPrints::SupplierClass kForClasses[3] = {ControlPrints::SupplierClass::All,
                                                     ControlPrints::SupplierClass::QuadroAC,
                                                     ControlPrints::SupplierClass::Others};

}  // namespace

frmSTCONTFOR::frmSTCONTFOR(platform::Database &db, QWidget *parent)
    : ControlPrintFrame(db, QStringLiteral("frmSTCONTFOR"), QStringLiteral("Stampa di controllo fornitori"), parent)
{
    auto *modes = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        modes_[i] = new QRadioButton(this);
        modes_[i]->setObjectName(QStringLiteral("OptionCS(%1)").arg(i));
        modes->addButton(modes_[i]);
    }

    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(caption(5, QStringLiteral("Fornitore")));
    supplierRow->addWidget(DBComboFor(), 1);
    supplierRow->addStretch(1);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QVBoxLayout(frame);
    const char *captions[3] = {"Tutti", "Quadro AC", "Altri"};
    for (int i = 0; i < 3; ++i) {
        classes_[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        classes_[i]->setObjectName(QStringLiteral("OptionSEL(%1)").arg(kForClassIndex[i]));
        options->addWidget(classes_[i]);
        connect(classes_[i], &QRadioButton::clicked, this, [this, i] { chooseClass(kForClassIndex[i]); });
    }
    classes_[0]->setChecked(true);
    auto *classRow = new QHBoxLayout;
    classRow->addWidget(frame);
    classRow->addStretch(1);

    layOut(modes_[0], modes_[1], {supplierRow, classRow}, {}, 9480, 3810);

    loadOwners();
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, ControlPrints::SupplierClass::All)); });
}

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
            classes_[i]->setChecked(true);
            // The class's suppliers; no supplier stays picked.
            guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, kForClasses[i])); });
        }
}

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
    if (control.cls == ControlPrints::SupplierClass::QuadroAC)
        if (const auto refusal = ControlPrints::checkSameSideOf2007(from(), to())) {
            showRefusal(*refusal);
            return;
        }
    // Neither mode button set takes the supercondominiums, as the window always did.
    control.owner.super = !modes_[0]->isChecked();
    if (control.owner.super)
        control.owner.code = Combokey(1)->currentIndex() >= 0 ? supercondominiumCode() : QString();
    else
        control.owner.code = Combokey(0)->currentIndex() >= 0 ? condominiumCode() : QString();
    control.codfor = pickedSupplier();
    control.from = from();
    control.to = to();
    previewFilled([&] { return ControlPrints::fillSupplierControl(db_, control); }, QStringLiteral("stContfor"),
                  QStringLiteral("Stampa di controllo fornitori"));
}
