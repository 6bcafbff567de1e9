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

// The interface is Italian on every machine, whatever its locale: Qt's own dialogs (the file and folder
// choosers, the print dialog) write dates and numbers the Italian way, in columns sized for them. Called
// once at start, before the application object, which reads the system's locale as it is made. The C
// library keeps the machine's locale, but for numbers, which it reads and writes with a dot on every
// machine as the program's own conversions expect.
void useInterfaceLocale();

}  // namespace platform
