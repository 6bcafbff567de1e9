#pragma once

#include "platform/report.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Text files the program writes for the user to read (the control list of the tax-deduction
// communication). The desktop's own application for the file shows it when one is registered; otherwise
// the program's preview shows it and says where the file lies, so that the user never waits on nothing.

// Shows PATH (Windows-1252, CR LF) with TITLE. Returns the preview window when the program shows the file
// itself (deleted on close), nullptr when the desktop took it.
QWidget *openTextFile(const QString &path, const QString &title, QWidget *parent = nullptr);

// Hands the file to the desktop: true only when an application for it is registered and started. Tests
// replace it; an empty function restores the desktop's.
void setDesktopOpener(std::function<bool(const QString &path)> opener);

// The lines laid out on sheets in a fixed-pitch font, one text line per printed line, on A4 portrait, or
// landscape when the longest line needs it.
platform::RenderedReport textPages(const QStringList &lines, const QString &title);
