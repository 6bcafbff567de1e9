#pragma once

#include "searchprint.h"

#include "platform/database.h"

#include <QString>

#include <functional>
#include <vector>

class QHBoxLayout;
class QWidget;

// The search buttons of the owners' and suppliers' lists, "Cmd_ric1" on, added to `bar`; a click
// on button n (1 on) calls `search` with n.
void addSearchButtons(QWidget *window, QHBoxLayout *bar, const std::vector<SearchButton> &buttons,
                      const std::function<void(int)> &search);

// Asks for the text to look for and previews the template `templateName` over the rows found;
// `prepare` stores the search for a text and says whether any row matched. Nothing happens on a
// cancel; "Dati non trovati!" when nothing matched; a database failure is shown under the window's
// name.
void runSearchPrint(QWidget *window, platform::Database &db, const QString &templateName, const QString &title,
                    const std::function<bool(const QString &)> &prepare);
