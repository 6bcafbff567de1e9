#pragma once

#include <QString>
#include <QStringList>

namespace platform { class Database; }

// Completes what a millesimal table needs: every unit of its condominium (or supercondominium) gets
// a value row (0) in ANMILL and, when it has no owner link at all, a placeholder row in ANPROP.
// Existing rows are never changed; a table code that does not exist does nothing.
void AllineaTabellaMill(platform::Database &db, const QString &codiceTabella);

// The same completion for every table of a condominium and, when `codiceSuper` is not empty, of its
// supercondominium; called after new units are written.
void AllineaMillesimi(platform::Database &db, const QString &codiceCondominio, const QString &codiceSuper);

// The same completion for the given units alone (units of that condominium): a series of new units
// then costs in proportion to its length, whatever the size of the condominium.
void AllineaMillesimi(platform::Database &db, const QString &codiceCondominio, const QString &codiceSuper,
                      const QStringList &unita);
