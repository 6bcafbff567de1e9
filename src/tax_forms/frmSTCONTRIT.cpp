#include "frmSTCONTRIT.h"

#include "controlprints.h"

#include "forms/guard.h"
#include "platform/clock.h"
#include "shell/funzioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const ControlPrints::SupplierClass kRitClasses[4] = {
    ControlPrints::SupplierClass::All, ControlPrints::SupplierClass::Professionals,
    ControlPrints::SupplierClass::Companies, ControlPrints::SupplierClass::Partnerships};

}  // namespace

frmSTCONTRIT::frmSTCONTRIT(platform::Database &db, QWidget *parent)
    : ControlPrintFrame(db, QStringLiteral("frmSTCONTRIT"), QStringLiteral("Stampa di controllo ritenute"), parent)
{
    auto *modes = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        modes_[i] = new QRadioButton(this);
        modes_[i]->setObjectName(QStringLiteral("OptionCS(%1)").arg(i));
        modes->addButton(modes_[i]);
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { chooseMode(i); });
    }

    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(caption(5, QStringLiteral("Fornitore")));
    supplierRow->addWidget(DBComboFor(), 1);
    supplierRow->addStretch(1);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QVBoxLayout(frame);
    const char *captions[4] = {"Tutti", "Professionisti", "Spa, Srl, Coop", "Sas, Snc, Ditte individuali"};
    for (int i = 0; i < 4; ++i) {
        classes_[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        classes_[i]->setObjectName(QStringLiteral("OptionSEL(%1)").arg(i));
        options->addWidget(classes_[i]);
        connect(classes_[i], &QRadioButton::clicked, this, [this, i] { chooseClass(i); });
    }
    classes_[0]->setChecked(true);
    auto *classRow = new QHBoxLayout;
    classRow->addWidget(frame);
    classRow->addStretch(1);

    paidOnly_ = new QCheckBox(QStringLiteral("Solo per fatture pagate"), this);
    paidOnly_->setObjectName(QStringLiteral("Check1"));

    layOut(modes_[0], modes_[1], {supplierRow, classRow}, {paidOnly_}, 9480, 3810);

    loadOwners();
    // Until a class is clicked the list offers the suppliers subject to withholding, "Tutti" or not.
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::withholdingSuppliers(db_)); });
    const QString sixteenth = Sedici(DataTesto(platform::today()));
    MaskEdFields(0)->setText(sixteenth);
    MaskEdFields(1)->setText(sixteenth);
    chooseMode(0);
}

void frmSTCONTRIT::chooseMode(int index)
{
    modes_[index]->setChecked(true);
    Combokey(0)->setEnabled(index == 0);
    Combokey(1)->setEnabled(index == 1);
}

void frmSTCONTRIT::chooseClass(int index)
{
    classes_[index]->setChecked(true);
    guarded(objectName(), [&] { loadSuppliers(ControlPrints::suppliers(db_, kRitClasses[index])); });
}

void frmSTCONTRIT::anteprima()
{
    // No owner or supplier is required, and the period may span any years.
    if (!checkPeriod())
        return;
    ControlPrints::WithholdingControl control;
    control.owner.super = !modes_[0]->isChecked();
    // Only the list of the mode counts, whatever the other one still shows.
    if (control.owner.super)
        control.owner.code = Combokey(1)->currentIndex() >= 0 ? supercondominiumCode() : QString();
    else
        control.owner.code = Combokey(0)->currentIndex() >= 0 ? condominiumCode() : QString();
    control.codfor = pickedSupplier();
    for (int i = 0; i < 4; ++i)
        if (classes_[i]->isChecked())
            control.cls = kRitClasses[i];
    control.from = from();
    control.to = to();
    control.paidOnly = paidOnly_->isChecked();
    previewFilled([&] { return ControlPrints::fillWithholdingControl(db_, control); }, QStringLiteral("stContrit"),
                  QStringLiteral("Stampa di controllo ritenute"));
}
