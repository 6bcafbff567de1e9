#pragma once

#include <QString>

class QLabel;
class QWidget;

// A bold caption of a window's field, lbl(INDEX) as the window names its captions.
QLabel *makeCaption(QWidget *window, int index, const QString &text);
