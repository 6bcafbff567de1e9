#pragma once

#include "forms/chartlist.h"

#include <QDate>

// The accounts of a year's final-accounts chart: inserted and changed through frmCOCO, deleted with
// their sub-accounts while nothing has been posted on them or refers to them.
class frmCOCOGRID : public ChartListWindow {
    Q_OBJECT

public:
    explicit frmCOCOGRID(platform::Database &db, QWidget *parent = nullptr);

    QDate Dtini, Dtfin;

    void inserimento() override;
    void modifica() override;
    void elimina() override;

protected:
    void yearRead() override;
};
