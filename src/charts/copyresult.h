#pragma once

#include <QString>

// What the copy of an account under a new code reports, in either chart.
struct ChartCopyResult {
    QString message;
    bool copied = false;
    bool focusNewCode = false;  // the message concerns the new code
};
