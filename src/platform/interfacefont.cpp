#include "interfacefont.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLocale>

#include <clocale>

namespace platform {

QString interfaceFontFamily() { return QStringLiteral("Liberation Sans"); }

int interfaceFontPointSize() { return 9; }

bool useInterfaceFont()
{
    QFont font(interfaceFontFamily(), interfaceFontPointSize());
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    return interfaceFontInUse();
}

bool interfaceFontInUse()
{
    return QFontInfo(QApplication::font()).family() == interfaceFontFamily();
}

void useInterfaceLocale()
{
    // Where the machine has no Italian locale installed, the application's own setting of the C library's
    // locale from the environment fails and leaves this one, the machine's.
    std::setlocale(LC_ALL, "");
    // Qt takes its system locale, which its dialogs format with, from the environment.
    qputenv("LC_ALL", "it_IT.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    qAddPreRoutine([] { std::setlocale(LC_NUMERIC, "C"); });
}

}  // namespace platform
