#pragma once

namespace platform {

// The application-wide busy pointer for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    void restore();  // back to the normal pointer before the end of the scope

private:
    bool active_ = true;
};

}  // namespace platform
