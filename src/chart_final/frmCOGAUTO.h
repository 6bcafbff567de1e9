#pragma once

#include "platform/database.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// Generates a year's final-accounts chart from the budget or final-accounts chart of another year,
// for a condominium (frmCOGAUTOC) or a supercondominium (frmCOGAUTOS), and can move the utility
// supplies of the source year to the new one.
class FinalGenerationWindow : public QDialog {
    Q_OBJECT

public:
    FinalGenerationWindow(platform::Database &db, bool supercondominium, QWidget *parent = nullptr);

    // Window state, codes as text.
    QString A_codcon, A_codsup, S_codsup, A_codges, P_codcon, P_codsup, P_codges;

    QComboBox *combo(int index) const { return combos_[index]; }
    QCheckBox *checkAgg() const { return agg_; }
    void chooseInList(int index, int entry);  // as a click on Combokey(index)
    void conferma();
    void esci();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString ownerCode(int comboIndex) const;

    platform::Database &db_;
    bool super_;
    QComboBox *combos_[5] = {};
    QCheckBox *agg_;
};

class frmCOGAUTOC : public FinalGenerationWindow {
    Q_OBJECT
public:
    explicit frmCOGAUTOC(platform::Database &db, QWidget *parent = nullptr)
        : FinalGenerationWindow(db, false, parent) {}
};

class frmCOGAUTOS : public FinalGenerationWindow {
    Q_OBJECT
public:
    explicit frmCOGAUTOS(platform::Database &db, QWidget *parent = nullptr)
        : FinalGenerationWindow(db, true, parent) {}
};
