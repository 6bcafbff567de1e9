#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Every character typed into the box becomes upper case.
void upperCaseAsTyped(QLineEdit *edit);
// The amount box's text rewritten in the Italian format; text that is not a number stays as it is.
QString reformatAmount(const QString &text);
