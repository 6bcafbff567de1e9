#pragma once

#include "budgetchart.h"

#include "platform/database.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

// Generates a year's budget chart from the budget or final-accounts chart of another year, for a
// condominium (frmPRGAUTOC) or a supercondominium (frmPRGAUTOS).
class BudgetGenerationWindow : public QDialog {
    Q_OBJECT

public:
    BudgetGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent = nullptr);

    // Window state, codes as text.
    QString A_codcon, A_codsup, S_codsup, A_codges, P_codcon, P_codsup, P_codges, I_codges;

    QComboBox *combo(int index) const { return combos_[index]; }
    void chooseInList(int index, int entry);  // as a click on Combokey(index)
    void conferma();
    void esci();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString ownerCode(int comboIndex) const;
    bool stop(const QString &message, QWidget *focus);
    void amountsEnabled(bool on);

    platform::Database &db_;
    bool super_;
    bool prima_ = true;
    QComboBox *combos_[7] = {};
    QRadioButton *si_;
    QRadioButton *no_;
    QLineEdit *percent_;
    QLineEdit *step_;
};

class frmPRGAUTOC : public BudgetGenerationWindow {
    Q_OBJECT
public:
    explicit frmPRGAUTOC(platform::Database &db, QWidget *parent = nullptr)
        : BudgetGenerationWindow(db, false, parent) {}
};

class frmPRGAUTOS : public BudgetGenerationWindow {
    Q_OBJECT
public:
    explicit frmPRGAUTOS(platform::Database &db, QWidget *parent = nullptr)
        : BudgetGenerationWindow(db, true, parent) {}
};
