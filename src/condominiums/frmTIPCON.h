#pragma once

#include "accountusers.h"

// The condominiums that use a bank account.
class frmTIPCON : public AccountUsers {
    Q_OBJECT
public:
    frmTIPCON(platform::Database &db, const QString &kTipmov, const QString &kDescr, QWidget *parent = nullptr);
};
