/*
 * Adds numbered search buttons to a list window and runs the print behind them. A click passes
 * only its number to the callback. runSearchPrint then asks for the text, has `prepare` store the
 * query and previews the template.
 */
#include "searchbuttons.h"

#include "forms/fieldwidgets.h"
#include "forms/inputbox.h"

#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"

#include <QHBoxLayout>
#include <QPushButton>

void addSearchButtons(QWidget *window, QHBoxLayout *bar, const std::vector<SearchButton> &buttons,
                      const std::function<void(int)> &search)
{
    for (int n = 1; n <= static_cast<int>(buttons.size()); ++n) {
        const SearchButton &s = buttons[static_cast<size_t>(n - 1)];
        auto *button = new QPushButton(s.caption, window);
        button->setObjectName(QStringLiteral("Cmd_ric%1").arg(n));
        button->setToolTip(s.tip);
        // Otherwise Enter in a dialog could press a search button.
        button->setAutoDefault(false);
        fitToCaption(button);
        bar->addWidget(button);
        // The callback and n are copied because both are out of scope by the time of a click;
        // `window` as context ends the connection with it.
        QObject::connect(button, &QPushButton::clicked, window, [search, n] { search(n); });
    }
}

void runSearchPrint(QWidget *window, platform::Database &db, const QString &templateName, const QString &title,
                    const std::function<bool(const QString &)> &prepare)
{
    const QString text = InputBox(QStringLiteral("Caratteri da ricercare"), QStringLiteral("Ricerca"));
    if (text.isEmpty())
        return;
    try {
        if (!prepare(text)) {
            platform::MsgBox(QStringLiteral("Dati non trovati!"), platform::Buttons::Ok, platform::Icon::Critical);
            return;
        }
        platform::WaitCursor wait;
        platform::Report::preview(db, platform::templatePath(templateName), title, window);
    } catch (const platform::DbError &e) {
        platform::showError(window->objectName(), e.message());
    }
}
