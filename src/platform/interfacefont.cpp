#include "interfacefont.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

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

}  // namespace platform
