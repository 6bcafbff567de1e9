#pragma once

#include <QString>

// Routines every subsystem calls.
QString Apici(const QString &text);
