#include "frmCOGAUTO.h"

#include "finalchart.h"

#include "chart_budget/chartfields.h"
#include "chart_budget/chartgeneration.h"

#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

FinalGenerationWindow::FinalGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent)
    : QDialog(parent), db_(db), super_(supercondominium)
{
    setObjectName(super_ ? QStringLiteral("frmCOGAUTOS") : QStringLiteral("frmCOGAUTOC"));
    setWindowTitle(super_ ? QStringLiteral("Piano dei conti supercondominio - consuntivo - generazione automatica")
                          : QStringLiteral("Piano dei conti condominio - consuntivo - generazione automatica"));
    for (int i = 0; i < 5; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        connect(combos_[i], &QComboBox::activated, this, [this, i](int entry) { chooseInList(i, entry); });
    }
    const QString owner = super_ ? QStringLiteral("Supercondominio") : QStringLiteral("Condominio");

    auto *target = new QGroupBox(QStringLiteral("Piano dei conti da preparare"), this);
    target->setObjectName(QStringLiteral("Frame1"));
    auto *t = new QGridLayout(target);
    t->addWidget(new QLabel(owner, target), 0, 0);
    t->addWidget(combos_[0], 0, 1);
    t->addWidget(new QLabel(QStringLiteral("Gestione"), target), 1, 0);
    t->addWidget(combos_[2], 1, 1);

    auto *source = new QGroupBox(QStringLiteral("Piano dei conti da copiare"), this);
    source->setObjectName(QStringLiteral("Frame2"));
    auto *s = new QGridLayout(source);
    s->addWidget(new QLabel(owner, source), 0, 0);
    s->addWidget(combos_[1], 0, 1);
    s->addWidget(new QLabel(QStringLiteral("Struttura del"), source), 1, 0);
    s->addWidget(combos_[3], 1, 1);
    s->addWidget(new QLabel(QStringLiteral("Della Gestione"), source), 2, 0);
    s->addWidget(combos_[4], 2, 1);
    agg_ = new QCheckBox(QStringLiteral("Aggiornamento utenze"), source);
    agg_->setObjectName(QStringLiteral("CheckAgg"));
    s->addWidget(agg_, 3, 1);

    QPushButton *ok;
    QPushButton *out;
    QHBoxLayout *buttons = ChartGeneration::confirmExitButtons(this, ok, out);
    connect(ok, &QPushButton::clicked, this, &FinalGenerationWindow::conferma);
    connect(out, &QPushButton::clicked, this, &FinalGenerationWindow::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(source);
    layout->addLayout(buttons);

    if (super_) {
        combos_[0]->installEventFilter(this);
        combos_[1]->installEventFilter(this);
    }
    if (const int match = ChartGeneration::fillOwners(db_, super_, combos_[0], combos_[1]); match >= 0)
        chooseInList(0, match);
    combos_[3]->addItems({QStringLiteral("PREVENTIVO"), QStringLiteral("CONSUNTIVO")});
    combos_[3]->setCurrentIndex(-1);
}

QString FinalGenerationWindow::ownerCode(int comboIndex) const
{
    return ChartGeneration::ownerCode(combos_[comboIndex], super_);
}

void FinalGenerationWindow::chooseInList(int index, int entry)
{
    QComboBox *combo = combos_[index];
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(entry);
    }
    try {
        if (combo->currentIndex() < 0)
            throw platform::DbError(platform::DbError::Kind::General, QStringLiteral("no entry"));
        switch (index) {
        case 0:
            if (super_) {
                A_codsup = ownerCode(0);
            } else {
                A_codcon = ownerCode(0);
                S_codsup = db_.scalar(QStringLiteral("SELECT IFNULL(ACO_CODSUP, '') FROM ANCONDO WHERE ACO_CODCON = ?"),
                                      {A_codcon})
                               .toString();
            }
            ChartGeneration::fillYears(db_, super_, combos_[2], ownerCode(0));
            chooseInList(1, entry);
            break;
        case 1:
            (super_ ? P_codsup : P_codcon) = ownerCode(1);
            ChartGeneration::fillYears(db_, super_, combos_[4], ownerCode(1));
            break;
        case 2:
            if (combos_[0]->currentIndex() >= 0)
                A_codges = PadCodice(combo->currentData().toInt(), 4);
            break;
        case 3:
            if (entry == 0)
                agg_->setChecked(false);
            agg_->setEnabled(entry == 1);
            break;
        case 4:
            if (combos_[1]->currentIndex() >= 0)
                P_codges = PadCodice(combo->currentData().toInt(), 4);
            break;
        default:
            break;
        }
    } catch (const platform::DbError &) {
        platform::MsgBox(super_ ? QStringLiteral("Selezionare Supercondominio e gestione")
                                : QStringLiteral("Selezionare Condominio e gestione"));
    }
}

bool FinalGenerationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == combos_[0])
            combos_[2]->clear();
        else if (watched == combos_[1])
            combos_[4]->clear();
    }
    return QDialog::eventFilter(watched, event);
}

void FinalGenerationWindow::conferma()
{
    const QString owner = super_ ? QStringLiteral("supercondominio") : QStringLiteral("condominio");
    const auto stop = [](const QString &message, QWidget *focus) {
        platform::MsgBox(message);
        focus->setFocus();
    };
    if (combos_[0]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare il %1 da preparare!").arg(owner), combos_[0]);
    if (combos_[2]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare la gestione da preparare!"), combos_[2]);
    if (combos_[1]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare il %1 da cui copiare!").arg(owner), combos_[1]);
    if (combos_[3]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare preventivo o consuntivo (copiatura struttura)!"), combos_[3]);
    if (combos_[4]->currentIndex() < 0)
        return stop(QStringLiteral("Selezionare la gestione da cui copiare la struttura del preventivo o consuntivo !"),
                    combos_[4]);

    FinalChart::GenerationRequest r;
    r.supercondominium = super_;
    r.targetOwner = super_ ? A_codsup : A_codcon;
    r.targetSup = S_codsup;
    r.targetYear = A_codges;
    r.sourceOwner = super_ ? P_codsup : P_codcon;
    r.fromFinal = combos_[3]->currentIndex() == 1;
    r.sourceYear = P_codges;
    r.moveSupplies = agg_->isChecked();
    FinalChart::GenerationResult result;
    try {
        platform::WaitCursor wait;
        result = FinalChart::generate(db_, r);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    platform::MsgBox(result.message);
}

void FinalGenerationWindow::esci()
{
    if (!super_)
        CondominioCorrente = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentText() : QString();
    close();
}

void FinalGenerationWindow::done(int result)
{
    savePosition(this, super_ ? QStringLiteral("Cogautos") : QStringLiteral("Cogautoc"));
    QDialog::done(result);
}
