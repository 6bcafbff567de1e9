#pragma once

#include "tax_returns/returnkey.h"

#include "forms/returnwindow.h"
#include "platform/database.h"

#include <functional>

// What a schedule print of the return reads: one stored query of the agent's rows, the name the
// template knows it by, the template and the preview's title.
struct SchedulePrint {
    std::function<platform::Database::NamedQuery(const tax_returns::ReturnKey &)> query;
    QString queryName;     // "QST770SC"
    QString templateBase;  // "st770sc"; with the tick box, its twin for amounts in whole euros
    QString title;
};

// The return windows that print a schedule from a stored query: the frame, the checks and the print
// are ReturnWindow's, the query and names each window's own.
class ScheduleWindow : public ReturnWindow {
protected:
    ScheduleWindow(platform::Database &db, const ReturnWindowShape &shape, SchedulePrint print, QWidget *parent);

    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &agent) const override;
    QString printTitle() const override { return print_.title; }

private:
    SchedulePrint print_;
    bool truncateBox_ = false;
    platform::Database::NamedQuery query_;
};
