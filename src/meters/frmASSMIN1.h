#pragma once

#include "assignment.h"

#include "platform/database.h"

#include <QAbstractTableModel>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// What the unit selection hands to the split: its choices and the quantity.
struct SplitContext {
    QString codcon;
    QString codsup;
    QString codges;
    QString codtbm;
    double quantity = 0;
    QString quantityText;
    QString condominiumText;
    QString supercondominiumText;
    QString meterText;
    QString yearText;
};

// The units of the split (TMPASSMIN1) with their quotas, typed in the last column in a quota mode.
class SplitUnits : public QAbstractTableModel {
    Q_OBJECT

public:
    SplitUnits(platform::Database &db, bool super, QObject *parent);
    void reload();
    void zeroQuotas();
    void setQuotasShown(bool shown) { quotasShown_ = shown; }
    const std::vector<WaterAssign::Unit> &units() const { return units_; }
    std::vector<double> quotas() const;
    double quotaSum() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    platform::Database &db_;
    bool super_;
    bool quotasShown_ = false;
    std::vector<WaterAssign::Unit> units_;
};

// The split of a quantity among the marked units: equal parts, by a millesimal table or by quotas.
class frmASSMIN1 : public QDialog {
    Q_OBJECT

public:
    frmASSMIN1(platform::Database &db, const SplitContext &context, QWidget *parent = nullptr);

    SplitUnits &units() { return *units_; }
    QTableView *grid() const { return grid_; }
    bool leftWithExit() const { return exited_; }

    void partiUguali();
    void tabella();
    void quote();
    void confermaQuote();
    void invertiSelezione();
    void anteprima();
    void countQuotas();  // ContaImpQN / ContaImpQD
    void declaredCountLeft();

private:
    enum class Mode { None, Declared, Free };
    void resetQuotas();
    bool listEmpty();
    void startQuotas(bool declared);
    void done();
    int declaredCount() const;

    platform::Database &db_;
    SplitContext context_;
    SplitUnits *units_;
    QTableView *grid_;
    QComboBox *tables_;
    QLineEdit *count_;
    QLabel *labels_[6];
    QPushButton *buttons_[9];
    Mode mode_ = Mode::None;
    bool marked_ = true;
    bool exited_ = false;
};
