#pragma once

#include "accountlinks.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QTableView;
namespace platform { class Recordset; class RecordsetModel; }

// What distinguishes frmTIPCON from frmTIPSUP.
struct AccountUsersParams {
    QString name;             // object name
    QString captionPrefix;    // "Condomini di "
    QString selectorCaption;  // "Condominio"
    QString insertTip, deleteTip, exitTip;
    QString nothingChosen;    // "Selezionare un condominio dalla lista!"
    QString duplicate;        // "Condominio già presente !"
    QString nothingToRemove;  // "Nessun condominio da cancellare!"
    QString supplyRefusal;    // a utility supply uses the link
    bool exitSetsCurrent = false;  // "&Esci" makes the chosen condominium the current one
    QString positionKey;      // "Tipcon": "TipconLeft", "TipconTop"
};

// The condominiums (or supercondominiums) that use one bank account: links added by choosing from
// a list and removed unless a utility supply is paid through them.
class AccountUsers : public QDialog {
    Q_OBJECT

public:
    ~AccountUsers() override;

    QComboBox *selector() const { return selector_; }
    QTableView *grid() const { return grid_; }
    QString chosenCode() const { return chosen_; }
    QStringList linked() const;  // the short descriptions the grid lists, in order

    void inserimento();  // Cmd_ins
    void elimina();      // Cmd_del
    void esci();         // Cmd_esci

    void done(int result) override;

protected:
    // kTipmov and kDescr of the banks' list: the account's code and description.
    AccountUsers(platform::Database &db, const AccountLinkKind &kind, AccountUsersParams params,
                 const QString &kTipmov, const QString &kDescr, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requery();

    platform::Database &db_;
    const AccountLinkKind &kind_;
    AccountUsersParams params_;
    QString account_;
    QString chosen_;
    QComboBox *selector_ = nullptr;
    QTableView *grid_ = nullptr;
    std::unique_ptr<platform::Recordset> rs_;
    platform::RecordsetModel *model_ = nullptr;
    QWidget *esci_ = nullptr;
};
