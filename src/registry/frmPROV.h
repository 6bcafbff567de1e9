#pragma once

#include "registry/lookups.h"

#include <QDialog>

class QPushButton;
class QTableView;

// The titles' and typologies' windows: one text per row, corrected, deleted and moved up or down
// in the order the record windows offer them. Every change is written at once.
class OrderedLookupDialog : public QDialog {
    Q_OBJECT

public:
    ~OrderedLookupDialog() override;

    void sposta(OrderedLookup::Direction direction);  // Cmd_MOVE(0) up, Cmd_MOVE(1) down
    void elimina();                                     // Cmd_del

    void done(int result) override;

protected:
    OrderedLookupDialog(platform::Database &db, OrderedLookup::Kind kind, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    OrderedLookup list_;
    LookupModel *model_ = nullptr;
    LookupDelegate *delegate_ = nullptr;
    QTableView *grid_ = nullptr;
    QPushButton *esci_ = nullptr;
    QString emptyMessage_;
    QString settingsPrefix_;
};

// Archivi > "&Titoli".
class frmPROV : public OrderedLookupDialog {
    Q_OBJECT

public:
    explicit frmPROV(platform::Database &db, QWidget *parent = nullptr);
};
