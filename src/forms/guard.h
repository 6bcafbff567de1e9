#pragma once

#include <QString>

#include <functional>

// Runs ACTION; a database failure inside it is shown as SOURCE followed by its Italian text, with the
// critical icon, and nothing else happens. Returns whether ACTION ran to its end.
bool guarded(const QString &source, const std::function<void()> &action);

// A message the user must acknowledge, with the critical icon.
void critical(const QString &text);
