/*
 * Declares a window that takes its condominium and staircase steps from UnitEntryWindow through
 * three overrides, and adds the series fields, the choice between numbers and letters, and the
 * insert button.
 */
#pragma once

#include "unitentrywindow.h"

// Generates a series of units in one staircase.
class frmINTA : public UnitEntryWindow {
    Q_OBJECT
public:
    explicit frmINTA(platform::Database &db, QWidget *parent = nullptr);

    void scegliCondominio() override;
    void scegliScala() override;
    void inserimento();
    void esci();

protected:
    void condominiumEntered() override;

private:
    QLineEdit *addField(int row, const QString &caption, const QString &name, int maxLength);
    void setLetters(bool letters);

    QLineEdit *count_ = nullptr, *first_ = nullptr, *step_ = nullptr, *prefix_ = nullptr;
    QRadioButton *option1_ = nullptr, *option2_ = nullptr;
    QPushButton *ins_ = nullptr;
};
