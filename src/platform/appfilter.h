#pragma once

#include <QCoreApplication>
#include <QVariant>

namespace platform {

// Installs a FILTER (a QObject whose eventFilter sees every event of the application) once under NAME: a second
// call adds nothing. The application owns it.
template <class Filter>
void installApplicationFilter(const char *name)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->property(name).toBool())
        return;
    app->setProperty(name, true);
    app->installEventFilter(new Filter(app));
}

}  // namespace platform
