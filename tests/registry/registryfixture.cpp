/*
 * Writes test persons through estate() and reads single columns back with SQL.
 */
#include "registryfixture.h"

void RegistryTest::addPerson(const QString &code, const QString &surname, const QString &name,
                             const QVariantMap &more)
{
    estate().person(code, surname, name, more);
}

QVariant RegistryTest::personField(const QString &code, const QString &field)
{
    // The column name goes into the statement text because a placeholder can only stand for a
    // value.
    return value(QStringLiteral("SELECT %1 FROM ANPERS WHERE APE_CODPER = ?").arg(field), {code});
}
