#pragma once

#include <QString>

namespace platform {

// The windows were sized for the captions of a proportional face with Arial's metrics. Liberation Sans has
// those metrics and ships with Debian (fonts-liberation2, which scripts/deps.sh installs), so every window is
// laid out alike on every machine, whatever face the machine would answer for "sans-serif".
QString interfaceFontFamily();
int interfaceFontPointSize();

// Makes it the font of every window. False when the family is not installed: the windows then take
// whatever face the machine substitutes, and their captions may not fit.
bool useInterfaceFont();

// True when the application's font is the interface font itself, not a substitute.
bool interfaceFontInUse();

}  // namespace platform
