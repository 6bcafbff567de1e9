#include "frmTRAVER36.h"

#include "deductionband.h"

#include "fiscalstatement.h"
#include "transfer.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmTRAVER36::frmTRAVER36(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmTRAVER36"));
    setWindowTitle(QStringLiteral("Trasferimento versamenti eccedenti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const DeductionBand::Band band = DeductionBand::make(this, QStringLiteral("Anno"));
    QComboBox *const *combos = band.combos;
    year_ = band.year;
    year_->installEventFilter(this);
    auto *grid = band.grid;
    const char *dateCaptions[2] = {"Acconti versati dal ", "al "};
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        dates_[i]->installEventFilter(this);
        QLabel *label = DeductionBand::label(this, QString::fromLatin1(dateCaptions[i]), QStringLiteral("lbl(%1)").arg(4 + i));
        label->setBuddy(dates_[i]);
        grid->addWidget(label, 2, i * 2);
        grid->addWidget(dates_[i], 2, i * 2 + 1);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *run = addButton(this, buttons, "Cmd_ela", QStringLiteral("&Elabora"));
    QPushButton *cancel =
        addButton(this, buttons, "Cmd_annulla", QStringLiteral("&Annulla"), QStringLiteral("Annulla i dati impostati"));
    QPushButton *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                                  QStringLiteral("Esci dalla maschera trasferimento versamenti eccedenti"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(combos[0], combos[1]);
    setTabOrder(combos[1], combos[2]);
    setTabOrder(combos[2], year_);
    setTabOrder(year_, dates_[0]);
    setTabOrder(dates_[0], dates_[1]);
    setTabOrder(dates_[1], run);
    setTabOrder(run, cancel);
    setTabOrder(cancel, exit);

    connect(run, &QPushButton::clicked, this, &frmTRAVER36::elabora);
    connect(cancel, &QPushButton::clicked, this, &frmTRAVER36::annulla);
    connect(exit, &QPushButton::clicked, this, &frmTRAVER36::esci);

    selection_ = new OwnerSelection(db_, FiscalStatement::deductionYearLists(), combos[0], combos[1], combos[2], this);
    selection_->load();
    setPreviousYear();
    yearLeft();
}

void frmTRAVER36::setPreviousYear() { year_->setText(QString::number(platform::today().year() - 1)); }

void frmTRAVER36::yearLeft()
{
    // A year that does not fit the date mask leaves the dates as they were.
    const QString year = year_->text();
    if (!DeductionBand::yearFitsMask(year))
        return;
    dates_[0]->setText(QStringLiteral("01/01/") + year);
    dates_[1]->setText(QStringLiteral("31/12/") + year);
}

void frmTRAVER36::elabora()
{
    // An access key presses the button without moving the focus: the field being left is handled first.
    if (year_->hasFocus())
        yearLeft();
    for (QLineEdit *date : dates_)
        if (date->hasFocus() && !checkDateField(date))
            return;

    const Transfer::Choice choice{year_->text(), dates_[0]->displayText(), dates_[1]->displayText(),
                                  selection_->codges()};
    guarded(objectName(), [&] {
        std::variant<Refusal, Transfer::Done> outcome;
        {
            platform::WaitCursor wait;
            outcome = Transfer::run(db_, choice);
        }
        if (const Refusal *refusal = std::get_if<Refusal>(&outcome)) {
            showRefusal(*refusal);
            return;
        }
        platform::MsgBox(Transfer::closingMessage(choice, std::get<Transfer::Done>(outcome)), platform::Buttons::Ok,
                         platform::Icon::Information);
    });
}

void frmTRAVER36::annulla()
{
    selection_->reset();
    setPreviousYear();
}

void frmTRAVER36::esci()
{
    CondominioCorrente = selection_->condominiumText();
    close();
}

bool frmTRAVER36::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == year_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, year_, [this] { year_->selectAll(); });
    if (event->type() == QEvent::FocusOut) {
        if (watched == year_)
            yearLeft();
        else if (watched == dates_[0] || watched == dates_[1])
            checkDateField(static_cast<QLineEdit *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}
