#pragma once

#include "forms/listwindow.h"

// The list of all persons (owners, tenants and the other persons units and notices name), with the
// nine search prints.
class frmPROGRID : public ListWindow {
    Q_OBJECT

public:
    explicit frmPROGRID(platform::Database &db, QWidget *parent = nullptr);

    // Search button n (1 to 9): asks for the text, prints the persons found.
    void ricerca(int n);

protected:
    QString runRecordWindow() override;
    std::optional<Refusal> deleteRow(const QString &code) override;
};
