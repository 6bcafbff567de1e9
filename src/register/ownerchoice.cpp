/*
 * Keeps two lists, condominiums and supercondominiums, mutually exclusive and turns a pick into a
 * pair of codes. The user's pick arrives through the activated signal, checks the matching option,
 * clears the other list, sets codcon and codsup and finally runs onPicked. Filling the lists does
 * not touch the codes, so an owner that resets the choice has to clear them itself.
 */
#include "ownerchoice.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

#include <exception>

OwnerChoice::OwnerChoice(platform::Database &db, QWidget *window, QString failure)
    : QObject(window), db_(db), failure_(std::move(failure))
{
    frame_ = new QGroupBox(window);
    frame_->setObjectName(QStringLiteral("Frame2"));
    auto *grid = new QGridLayout(frame_);
    const char *captions[2] = {"Condominio", "Supercondominio"};
    for (int i = 0; i < 2; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame_);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        lists_[i] = new QComboBox(frame_);
        lists_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        lists_[i]->setMinimumContentsLength(24);
        grid->addWidget(options_[i], i, 0);
        grid->addWidget(lists_[i], i, 1);
        // QRadioButton emits clicked for the user's clicks but not for setChecked, which is why
        // pick can select an option without causing a reset.
        connect(options_[i], &QRadioButton::clicked, this, &OwnerChoice::optionClicked);
        // The activated signal comes from the user's choice and not from changes made in code, so
        // refilling a list does not run pick.
        connect(lists_[i], qOverload<int>(&QComboBox::activated), this, [this, i](int index) { pick(i == 1, index); });
    }
    grid->setColumnStretch(1, 1);
    options_[0]->setChecked(true);
}

void OwnerChoice::fill()
{
    fillChoices(lists_[0], Condominiums::all(db_));
    fillChoices(lists_[1], Supercondominiums::all(db_));
}

void OwnerChoice::selectCondominiumOption() { options_[0]->setChecked(true); }

bool OwnerChoice::superSelected() const { return options_[1]->isChecked(); }

bool OwnerChoice::anyChosen() const { return lists_[0]->currentIndex() >= 0 || lists_[1]->currentIndex() >= 0; }

void OwnerChoice::pick(bool super, int index)
{
    if (index < 0)
        return;
    const int mine = super ? 1 : 0;
    const int other = super ? 0 : 1;
    try {
        options_[mine]->setChecked(true);
        // Refilling the other list is what removes its selection; it is skipped, with its query,
        // when nothing was chosen there.
        if (lists_[other]->currentIndex() >= 0)
            fillChoices(lists_[other], super ? Condominiums::all(db_) : Supercondominiums::all(db_));
        const QString code = chosenCode(lists_[mine]);
        if (super) {
            codcon.clear();
            codsup = code;
        } else {
            codcon = code;
            codsup = Condominiums::supercondominiumOf(db_, code);
        }
        if (onPicked)
            onPicked();
    } catch (const std::exception &) {
        // Exceptions end here, those of onPicked included, because they must not pass through Qt's
        // signal delivery.
        platform::MsgBox(failure_);
    }
}
