#pragma once

#include "ownerrecordwindow.h"

// The record window of one supercondominium.
class frmSUPCONDOMINI : public OwnerRecordWindow {
    Q_OBJECT

public:
    // `code` names the supercondominium to modify; ignored when inserting.
    frmSUPCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);
};
