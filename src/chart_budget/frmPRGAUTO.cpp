#include "frmPRGAUTO.h"

#include "chartfields.h"
#include "chartgeneration.h"

#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

BudgetGenerationWindow::BudgetGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent)
    : QDialog(parent), db_(db), super_(supercondominium)
{
    setObjectName(super_ ? QStringLiteral("frmPRGAUTOS") : QStringLiteral("frmPRGAUTOC"));
    setWindowTitle(super_ ? QStringLiteral("Piano dei conti supercondominio - preventivo - generazione automatica")
                          : QStringLiteral("Piano dei conti condominio - preventivo - generazione automatica"));
    for (int i = 0; i < 7; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        connect(combos_[i], &QComboBox::activated, this, [this, i](int entry) { chooseInList(i, entry); });
    }
    const QString owner = super_ ? QStringLiteral("Supercondominio") : QStringLiteral("Condominio");

    auto *target = new QGroupBox(QStringLiteral("Piano dei conti da preparare"), this);
    auto *t = new QGridLayout(target);
    t->addWidget(new QLabel(owner, target), 0, 0);
    t->addWidget(combos_[0], 0, 1);
    t->addWidget(new QLabel(super_ ? QStringLiteral("Gestione") : QStringLiteral("Gestione "), target), 1, 0);
    t->addWidget(combos_[2], 1, 1);

    auto *source = new QGroupBox(QStringLiteral("Piano dei conti da copiare"), this);
    auto *s = new QGridLayout(source);
    s->addWidget(new QLabel(super_ ? owner : owner + QLatin1Char(' '), source), 0, 0);
    s->addWidget(combos_[1], 0, 1);
    s->addWidget(new QLabel(super_ ? QStringLiteral("Struttura del") : QStringLiteral("Struttura del "), source), 1, 0);
    s->addWidget(combos_[3], 1, 1);
    s->addWidget(new QLabel(QStringLiteral("Della Gestione"), source), 2, 0);
    s->addWidget(combos_[4], 2, 1);

    auto *amounts = new QGroupBox(this);
    auto *a = new QGridLayout(amounts);
    si_ = new QRadioButton(QStringLiteral("Si"), amounts);
    si_->setObjectName(QStringLiteral("Option1"));
    no_ = new QRadioButton(QStringLiteral("No"), amounts);
    no_->setObjectName(QStringLiteral("Option2"));
    percent_ = new QLineEdit(amounts);
    percent_->setObjectName(QStringLiteral("txtFields(0)"));
    step_ = new QLineEdit(amounts);
    step_->setObjectName(QStringLiteral("txtFields(1)"));
    installKeyFilter(percent_, super_ ? KeyFilterFunction(SoloNumeri) : KeyFilterFunction(SoloDecimaliSegno));
    installKeyFilter(step_, super_ ? KeyFilterFunction(SoloNumeri) : KeyFilterFunction(SoloDecimaliSegno));
    step_->installEventFilter(this);
    connect(step_, &QLineEdit::editingFinished, this, [this] { step_->setText(reformatAmount(step_->text())); });
    a->addWidget(new QLabel(QStringLiteral("Copiatura importi"), amounts), 0, 0);
    a->addWidget(si_, 0, 1);
    a->addWidget(no_, 0, 2);
    a->addWidget(new QLabel(QStringLiteral("Dal"), amounts), 1, 0);
    a->addWidget(combos_[5], 1, 1, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Della Gestione"), amounts), 2, 0);
    a->addWidget(combos_[6], 2, 1, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Aumento"), amounts), 3, 0);
    a->addWidget(percent_, 3, 1);
    a->addWidget(new QLabel(QStringLiteral("%"), amounts), 3, 2);
    a->addWidget(new QLabel(QStringLiteral("Arrotondamento"), amounts), 4, 0);
    a->addWidget(step_, 4, 1);
    connect(si_, &QRadioButton::clicked, this, [this] { amountsEnabled(true); });
    connect(no_, &QRadioButton::clicked, this, [this] { amountsEnabled(false); });

    QPushButton *ok;
    QPushButton *out;
    QHBoxLayout *buttons = ChartGeneration::confirmExitButtons(this, ok, out);
    connect(ok, &QPushButton::clicked, this, &BudgetGenerationWindow::conferma);
    connect(out, &QPushButton::clicked, this, &BudgetGenerationWindow::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(source);
    layout->addWidget(amounts);
    layout->addLayout(buttons);

    combos_[0]->installEventFilter(this);
    combos_[1]->installEventFilter(this);

    if (const int match = ChartGeneration::fillOwners(db_, super_, combos_[0], combos_[1]); match >= 0)
        chooseInList(0, match);
    for (int k : {3, 5}) {
        combos_[k]->addItems({QStringLiteral("PREVENTIVO"), QStringLiteral("CONSUNTIVO")});
        combos_[k]->setCurrentIndex(-1);
    }
    si_->setChecked(true);
    amountsEnabled(true);
    percent_->setText(QStringLiteral("0"));
    step_->setText(QStringLiteral("1,00"));
}

QString BudgetGenerationWindow::ownerCode(int comboIndex) const
{
    return ChartGeneration::ownerCode(combos_[comboIndex], super_);
}

void BudgetGenerationWindow::chooseInList(int index, int entry)
{
    QComboBox *combo = combos_[index];
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(entry);
    }
    try {
        if (combo->currentIndex() < 0 && index != 5)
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
            ChartGeneration::fillYears(db_, super_, combos_[6], ownerCode(1));
            break;
        case 2:
            if (combos_[0]->currentIndex() >= 0)
                A_codges = PadCodice(combo->currentData().toInt(), 4);
            break;
        case 3: {
            const QSignalBlocker block(combos_[5]);
            combos_[5]->setCurrentIndex(entry);
            break;
        }
        case 4:
            if (combos_[1]->currentIndex() >= 0) {
                P_codges = PadCodice(combo->currentData().toInt(), 4);
                chooseInList(6, entry);
            }
            break;
        case 6:
            if (combos_[1]->currentIndex() >= 0)
                I_codges = PadCodice(combo->currentData().toInt(), 4);
            break;
        default:
            break;
        }
    } catch (const platform::DbError &) {
        platform::MsgBox(super_ ? QStringLiteral("Selezionare Supercondominio e gestione")
                                : QStringLiteral("Selezionare Condominio e gestione"));
    }
}

bool BudgetGenerationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == combos_[0]) {
            if (super_ || !prima_)
                combos_[2]->clear();
            prima_ = false;
        } else if (watched == combos_[1]) {
            combos_[4]->clear();
            combos_[6]->clear();
        } else if (watched == step_) {
            step_->selectAll();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BudgetGenerationWindow::amountsEnabled(bool on)
{
    percent_->setEnabled(on);
    step_->setEnabled(on);
    combos_[5]->setEnabled(on);
    combos_[6]->setEnabled(on);
}

bool BudgetGenerationWindow::stop(const QString &message, QWidget *focus)
{
    platform::MsgBox(message);
    focus->setFocus();
    return false;
}

void BudgetGenerationWindow::conferma()
{
    const QString owner = super_ ? QStringLiteral("supercondominio") : QStringLiteral("condominio");
    const bool copyAmounts = si_->isChecked();
    if (combos_[0]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare il %1 da preparare!").arg(owner), combos_[0]);
    if (combos_[2]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare la gestione da preparare!"), combos_[2]);
    if (combos_[1]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare il %1 da cui copiare!").arg(owner), combos_[1]);
    if (combos_[3]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare preventivo o consuntivo (copiatura struttura) !"), combos_[3]);
    if (combos_[4]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare la gestione da cui copiare la struttura del preventivo o "
                                         "consuntivo !"),
                          combos_[4]);
    if (copyAmounts && combos_[5]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare preventivo o consuntivo (copiatura importi) !"), combos_[5]);
    if (copyAmounts && combos_[6]->currentIndex() < 0)
        return (void)stop(QStringLiteral("Selezionare la gestione da cui copiare gli importi del preventivo o "
                                         "consuntivo !"),
                          combos_[6]);

    BudgetChart::GenerationRequest r;
    r.supercondominium = super_;
    r.targetOwner = super_ ? A_codsup : A_codcon;
    r.targetSup = S_codsup;
    r.targetYear = A_codges;
    r.sourceOwner = super_ ? P_codsup : P_codcon;
    r.structureFromFinal = combos_[3]->currentIndex() == 1;
    r.structureYear = P_codges;
    r.copyAmounts = copyAmounts;
    if (copyAmounts) {
        if (percent_->text().trimmed().isEmpty())
            percent_->setText(QStringLiteral("0"));
        if (step_->text().trimmed().isEmpty())
            step_->setText(QStringLiteral("1,00"));
        const std::optional<double> step = parseDecimal(step_->text());
        if (!step)
            return (void)stop(QStringLiteral("Arrotondamento non valido!"), step_);
        if (*step == 0)
            return (void)stop(QStringLiteral("Arrotondamento a zero non consentito!"), step_);
        const std::optional<double> percent = parseDecimal(percent_->text());
        if (!percent)
            return (void)stop(QStringLiteral("Aumento non valido!"), percent_);
        r.amountsFromFinal = combos_[5]->currentIndex() == 1;
        r.amountsYear = I_codges;
        r.percent = *percent;
        r.step = *step;
    }

    BudgetChart::GenerationResult result;
    try {
        platform::WaitCursor wait;
        result = BudgetChart::generate(db_, r);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    platform::MsgBox(result.message);
}

void BudgetGenerationWindow::esci()
{
    if (!super_)
        CondominioCorrente = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentText() : QString();
    close();
}

void BudgetGenerationWindow::done(int result)
{
    savePosition(this, super_ ? QStringLiteral("Prgautos") : QStringLiteral("Prgautoc"));
    QDialog::done(result);
}
