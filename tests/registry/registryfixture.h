#pragma once

#include "support/apptest.h"

#include <QString>
#include <QVariantMap>

// A fresh database, private settings and the source tree's templates, standard edition.
class RegistryTest : public AppTest {
protected:
    // Writes a person with the given fields (upper-case names) besides code, surname and name.
    void addPerson(const QString &code, const QString &surname, const QString &name = {},
                   const QVariantMap &more = {});
    QVariant personField(const QString &code, const QString &field);
};

// A withholding-tax code as the suppliers' tests store it.
inline const char *const kW1 = "W1 - Ritenute 4% codice trib. 1020";
