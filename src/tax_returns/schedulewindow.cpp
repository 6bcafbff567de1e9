/*
 * Carries a schedule print from key to template: gather builds the query and counts its rows, and
 * prepare stores that same query under the name the template reads. prepare relies on query_, so
 * gather must run before it.
 */
#include "schedulewindow.h"

#include "tax_returns/payees.h"

#include "years/years.h"

ScheduleWindow::ScheduleWindow(platform::Database &db, const ReturnWindowShape &shape, SchedulePrint print,
                               QWidget *parent)
    : ReturnWindow(db, Years::ownerLists(), shape, parent), print_(std::move(print)), truncateBox_(shape.truncateBox)
{
}

int ScheduleWindow::gather(const ReturnAgent &agent)
{
    query_ = print_.query(tax_returns::keyOf(agent));
    return tax_returns::rowCount(db_, query_);
}

void ScheduleWindow::prepare(const ReturnAgent &) { tax_returns::storeQuery(db_, print_.queryName, query_); }

QString ScheduleWindow::templateName(const ReturnAgent &agent) const
{
    return truncateBox_ ? truncatedOrNot(print_.templateBase, agent.truncated) : print_.templateBase;
}
