#pragma once

#include "platform/database.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Comunicazioni all'agenzia delle entrate": the yearly communication of a condominium's deductible building
// expenses, its control list ("&Stampa") and its file ("File").
class frmCOMAGEENT : public QDialog {
    Q_OBJECT

public:
    explicit frmCOMAGEENT(platform::Database &db, QWidget *parent = nullptr);

    // Shows the written control list (openTextFile) unless a test replaces it.
    static std::function<void(const QString &path)> openInEditor;

    void chooseCondominium(int index);
    void chooseYear(int index);
    void clickIntermediary();  // any click on the intermediary list
    void stampa();
    void file();
    void annulla();
    void esci();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box a refusal of the inputs names (Communication::InputField); null for none.
    QWidget *inputBox(int field) const;
    void fillCondominiums();
    void sendingChanged();
    QString previousYear() const;

    platform::Database &db_;
    QComboBox *condo_;
    QComboBox *years_;
    QLineEdit *year_;
    QRadioButton *sending_[3];
    QLabel *protocolLabel_;
    QLineEdit *protocol_;
    QRadioButton *commits_[2];
    QComboBox *intermediaries_;
    QLineEdit *email_;
    QLineEdit *bank_;
    QLineEdit *other_;

    QString txtKeyC;
    QString txtKeyG;
    QDate dtIniGes;
    QString txtTipInt;
    QString txtKeyF;
};
