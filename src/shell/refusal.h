#pragma once

#include "platform/msgbox.h"

#include <QString>

#include <optional>

// What the data refuses to do, as the user is told: the message, its icon and, for a check of typed
// input, the field to take the focus (in the checker's own numbering; -1 for none) or, for a check
// over the rows of a list, the row to make current (-1 for none). Data modules return
// std::optional<Refusal>: nothing when the work went through.
struct Refusal {
    QString message;
    platform::Icon icon = platform::Icon::Critical;
    int field = -1;
    int row = -1;
};

// The refusal's message; empty when there is none.
inline QString messageOf(const std::optional<Refusal> &refusal) { return refusal ? refusal->message : QString(); }

// Shows the refusal in a message box.
inline void showRefusal(const Refusal &refusal)
{
    platform::MsgBox(refusal.message, platform::Buttons::Ok, refusal.icon);
}
