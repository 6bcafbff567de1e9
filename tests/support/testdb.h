#pragma once

#include "platform/database.h"

#include <QTemporaryDir>

// A fresh keyed database with the full structure in a temporary folder, removed afterwards.
class TestDb {
public:
    static const QString kKey;

    explicit TestDb(bool withSchema = true);
    platform::Database &db() { return db_; }
    platform::Database *operator->() { return &db_; }
    QString folder() const { return dir_.path(); }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    platform::Database db_;
};
