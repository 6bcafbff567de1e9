#pragma once

#include "forms/listwindow.h"

class QComboBox;
class QLabel;
class QStyledItemDelegate;

// The accounts on which movements are recorded; from here bank accounts are linked to condominiums
// and supercondominiums, and the principal account of each is chosen.
class frmTIPMOVGRID : public ListWindow {
    Q_OBJECT
    Q_PROPERTY(QVariant kTipmov MEMBER kTipmov)
    Q_PROPERTY(QString kDescr MEMBER kDescr)

public:
    explicit frmTIPMOVGRID(platform::Database &db, QWidget *parent = nullptr);

    QVariant kTipmov;  // the account handed to a link window
    QString kDescr;

    QComboBox *Combokey(int index) const { return index == 0 ? condo_ : super_; }
    QString selectedCode() const { return selected_; }

    void inserimento() override;
    void condominii();
    void supercondominii();
    void preferito();

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;

private:
    void choose(int selector);
    void setSource(const QString &sql, const platform::Params &params);
    void updateBankLabel();
    void link(const QString &window);
    void setChosenState(bool chosen);
    void showKinds();

    QComboBox *condo_ = nullptr;
    QComboBox *super_ = nullptr;
    QLabel *bankLabel_ = nullptr;
    QStyledItemDelegate *dateDelegate_ = nullptr;
    QStyledItemDelegate *yesNoDelegate_ = nullptr;
    QString selected_;
    QString lastSaved_;
};
