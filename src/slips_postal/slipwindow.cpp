#include "slipwindow.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

PostalSlipWindow::PostalSlipWindow(platform::Database &db, const QString &name, const QString &title,
                                   bool withAccount, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    grid_ = new QGridLayout;
    selection_ = new SlipSelection(db_, {&Condominiums::all, &Supercondominiums::all, &Dues::ownerNames}, this,
                                   grid_, withAccount);
    buttons_ = new QHBoxLayout;
    QPushButton *print = addButton(this, buttons_, "Cmd_sta", QStringLiteral("&Stampa"), QStringLiteral("Stampa "));
    buttons_->addStretch(1);
    QPushButton *cancel = addButton(this, buttons_, "Cmd_annulla", QStringLiteral("&Annulla"),
                                    QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons_, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addSpacing(12);
    layout->addLayout(buttons_);

    connect(print, &QPushButton::clicked, this, [this] { stampa(); });
    connect(cancel, &QPushButton::clicked, this, [this] { annulla(); });
    connect(exit, &QPushButton::clicked, this, &PostalSlipWindow::esci);
}

void PostalSlipWindow::annulla() { selection_->reset(); }

void PostalSlipWindow::esci() { close(); }

std::optional<Dues::Result> PostalSlipWindow::gather(const SlipChoice &choice)
{
    std::optional<Dues::Result> result;
    guarded(objectName(), [&] {
        platform::WaitCursor wait;
        result = Dues::RaccogliDovuti(db_, choice);
    });
    if (result && !result->anyRow)
        platform::MsgBox(Dues::kNoRows, platform::Buttons::Ok, platform::Icon::Critical);
    return result;
}
