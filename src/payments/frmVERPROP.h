#pragma once

#include "payment.h"

#include "movements/windowsteps.h"
#include "platform/database.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <vector>

class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The open rows of the unit shown: cause, due date, still due, the covered flag and the amount of
// this payment, the one cell the user types in.
class PaymentRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Cause = 0, Due = 1, Owed = 2, Covered = 3, Confirmed = 4 };
    // Takes a typed amount for a row; answers whether it was taken.
    using Accept = std::function<bool(int row, const QString &text)>;

    explicit PaymentRowsModel(Accept accept, QObject *parent = nullptr);

    void setRows(std::vector<Payment::Row> rows, bool lire);
    const std::vector<Payment::Row> &rows() const { return rows_; }
    QString amountText(double amount) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::vector<Payment::Row> rows_;
    bool lire_ = false;
    Accept accept_;
};

// "Versamento condomini": an owner's payment spread over his open requests, unit by unit, and posted.
class frmVERPROP : public QDialog {
    Q_OBJECT

public:
    explicit frmVERPROP(platform::Database &db, QWidget *parent = nullptr);

    void seleziona();
    void precedente();
    void successivo();
    void distribuisci();
    void salva();
    void annulla();
    // The totals of the unit shown and of the payment, and what is left of the amount paid.
    void ContaConfermato();
    // The save's check leaves the grid on the first row of the unit shown that takes part of the payment.
    void showFirstConfirmed();

    QTableView *grid() const { return grid_; }
    PaymentRowsModel *rowsModel() const { return model_; }
    double TotaleVersamento = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void ownerChosen();
    void accountChosen(int index);
    void switchCurrency(bool toEuro);
    void showUnit();
    void showRows();
    void toggleRow(int row);
    bool typedInRow(int row, const QString &text);
    void toFree();
    bool inLire() const;
    QString shown(double value) const;
    double typedAmount();
    QString ownerCode() const;
    void step(const QString &source, const std::function<void()> &action) { steps_.step(source, action); }

    platform::Database &db_;
    WindowSteps steps_;

    QComboBox *owner_ = nullptr;
    QLabel *address_ = nullptr;
    QComboBox *accounts_ = nullptr;
    DateField *paymentDate_ = nullptr;
    DateField *valueDate_ = nullptr;
    QLabel *valueLabel_ = nullptr;
    QLineEdit *amount_ = nullptr;
    QRadioButton *euro_ = nullptr;
    QRadioButton *lire_ = nullptr;
    QCheckBox *receipt_ = nullptr;
    QCheckBox *reduced_ = nullptr;
    QLabel *unitLabel_ = nullptr;
    QLabel *unitTotal_ = nullptr;
    QLabel *paymentTotal_ = nullptr;
    QTableView *grid_ = nullptr;
    PaymentRowsModel *model_ = nullptr;
    QPushButton *sel_ = nullptr, *pre_ = nullptr, *suc_ = nullptr, *dis_ = nullptr, *salva_ = nullptr,
                *ann_ = nullptr, *esci_ = nullptr;

    std::vector<Payment::Owner> owners_;
    std::vector<Payment::Unit> units_;
    int unit_ = -1;  // the unit shown
    QString CodiceCondominioUnita;
    QString sBanca, UltimaBancaCassa;
    double ImportoDaRegistrare = 0;
};
