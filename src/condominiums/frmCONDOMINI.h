#pragma once

#include "ownerrecordwindow.h"

// The record window of one condominium; it also names the condominium's supercondominium.
class frmCONDOMINI : public OwnerRecordWindow {
    Q_OBJECT

public:
    // `code` names the condominium to modify; ignored when inserting.
    frmCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent = nullptr);

    QComboBox *supercondominiumList() const { return supers_; }
};
