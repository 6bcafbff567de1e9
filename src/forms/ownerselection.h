#pragma once

#include "platform/database.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;

// The choice of a chart shared by the chart lists, the copies and the prints: a condominium list, a
// supercondominium list (choosing one empties the other) and the chosen owner's years, latest first.
// Entries carry their codes as whole numbers, padded back to 3, 2 and 4 characters.
class OwnerSelection : public QObject {
    Q_OBJECT

public:
    OwnerSelection(platform::Database &db, QComboBox *condominiums, QComboBox *supercondominiums, QComboBox *years,
                   QObject *parent = nullptr);

    // Fills the two owner lists; the condominium whose short description equals CondominioCorrente
    // exactly (the last of several) is chosen, which lists its years.
    void load(bool preselectCurrent = true);
    // Empties everything and fills the owner lists again without a choice.
    void reset();

    bool condominiumChosen() const;
    bool supercondominiumChosen() const;
    bool yearChosen() const;
    QString codcon() const;  // "" when a supercondominium is chosen
    QString codsup() const;  // the supercondominium, or the chosen condominium's own
    QString codges() const;
    QString yearDescription() const;
    QString condominiumText() const;  // for CondominioCorrente: "" when no condominium is chosen

    // The choices, as a click on the lists makes them (tests call these too).
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseYear(int index);

    // Shown, without icon, when a list cannot react to a click.
    QString failureMessage = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");

signals:
    void ownerChosen();
    void yearPicked();

private:
    void fillCondominiums();
    void fillSupercondominiums();
    void fillYears(const QString &sql, const QString &code);
    bool guarded(const std::function<void()> &action);

    platform::Database &db_;
    QComboBox *condo_;
    QComboBox *super_;
    QComboBox *years_;
    QString codsupOfCondo_;
};
