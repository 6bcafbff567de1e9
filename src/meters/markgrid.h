#pragma once

#include "platform/database.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class QTableView;

// The unit grid of the assignment windows over the work table TMPASSMIN: "Selez." (the mark, "S" or
// nothing), the staircase or condominium, "U.I.", "Cognome", "Nome". A mark is written to the work
// table at once; typing marks an empty cell with "S" only, and no key removes a mark.
class UnitMarks : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit UnitMarks(platform::Database &db, QObject *parent = nullptr);

    // Reads the work table again; SUPER captions the second column "Condominio".
    void reload(bool super, const QString &staircaseCaption = QStringLiteral("Scale"));
    void mark(int row);
    void invert();
    void clearMarks();
    int marked() const;
    int total() const { return static_cast<int>(rows_.size()); }
    bool loaded() const { return loaded_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        qint64 rowid;
        QString selez, descr, descb, surname, name;
    };
    platform::Database &db_;
    std::vector<Row> rows_;
    bool super_ = false;
    bool loaded_ = false;
    QString staircaseCaption_;
};

// Makes GRID the marking grid of MARKS: typed "S" marks an empty flag cell (any other key, or any key
// over a mark, beeps); a double click marks the current row and steps down.
void attachMarkGrid(QTableView *grid, UnitMarks *marks);
