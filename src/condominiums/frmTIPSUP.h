#pragma once

#include "accountusers.h"

// The supercondominiums that use a bank account.
class frmTIPSUP : public AccountUsers {
    Q_OBJECT
public:
    frmTIPSUP(platform::Database &db, const QString &kTipmov, const QString &kDescr, QWidget *parent = nullptr);
};
