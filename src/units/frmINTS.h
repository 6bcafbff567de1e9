/*
 * Declares an entry window built on the shared unit entry window: it overrides the condominium and
 * staircase choices and adds save, continue and cancel actions, backed by private steps that open,
 * clear and close a record.
 */
#pragma once

#include "unitentrywindow.h"
#include "units.h"

class QLabel;

// Sequential insertion of the units of one staircase, one unit at a time.
class frmINTS : public UnitEntryWindow {
    Q_OBJECT
public:
    explicit frmINTS(platform::Database &db, QWidget *parent = nullptr);

    void scegliCondominio() override;
    void scegliScala() override;
    void salva();
    void continua();
    void annulla();

protected:
    void condominiumEntered() override;

private:
    void openRecord();
    void closeRecord();
    void clearFields();
    void setSaveEnabled(bool on);
    UnitData typed() const;
    bool save();

    QLineEdit *descb_ = nullptr, *descr_ = nullptr, *subalt_ = nullptr, *categoria_ = nullptr, *classe_ = nullptr,
              *consistenza_ = nullptr, *vani_ = nullptr;
    QPushButton *salva_ = nullptr, *cont_ = nullptr, *annulla_ = nullptr;

    // False at construction, so a new window starts with no record open.
    bool recordOpen_ = false;
};
