/*
 * Shows the two printer offsets in spin boxes and, on Salva, puts them in force and stores them.
 * The boxes start from the globals, and setPrinterOffsets writes back to those globals and to the
 * printer layer. Esci closes the dialog without touching either.
 */
#include "frmPARSTAMPA.h"

#include "globals.h"

#include "platform/printer.h"
#include "platform/settings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kLimit = 10000;  // a tenth of a metre either way is already far off the sheet
}  // namespace

frmPARSTAMPA::frmPARSTAMPA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPARSTAMPA"));
    setWindowTitle(QStringLiteral("Parametri posizionamento stampante"));

    left_ = new QSpinBox(this);
    left_->setObjectName(QStringLiteral("txtLeft"));
    // The range goes in before the value: a new QSpinBox allows only 0 to 99, so an offset of -150
    // would be clamped to 0.
    left_->setRange(-kLimit, kLimit);
    left_->setValue(OffsetStampaX);
    top_ = new QSpinBox(this);
    top_->setObjectName(QStringLiteral("txtTop"));
    top_->setRange(-kLimit, kLimit);
    top_->setValue(OffsetStampaY);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Spostamento orizzontale (centesimi di mm)"), left_);
    form->addRow(QStringLiteral("Spostamento verticale (centesimi di mm)"), top_);

    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    auto *esci = new QPushButton(QStringLiteral("&Esci"), this);
    esci->setObjectName(QStringLiteral("Cmd_esci"));
    connect(salva, &QPushButton::clicked, this, [this] {
        this->salva();
        accept();
    });
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(salva);
    buttons->addStretch();
    buttons->addWidget(esci);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void setPrinterOffsets(int left, int top)
{
    // The globals and the printer layer change together, so the values shown here are those the
    // forms print with.
    OffsetStampaX = left;
    OffsetStampaY = top;
    platform::setFormOffsets({left, top});
}

void frmPARSTAMPA::salva()
{
    // This must come first, because the settings below are written from the globals it updates.
    setPrinterOffsets(left_->value(), top_->value());
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("LeftST"), OffsetStampaX);
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("TopST"), OffsetStampaY);
}
