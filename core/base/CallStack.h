#pragma once

#include <QStringList>

#include <vector>

// Implemented in Platform.cpp, with the other calls into the operating system.

namespace cadv::platform {

// The return addresses of the calls active where it was taken; cheap to take,
// turned into names only when someone reads it.
class CallStack {
public:
    // The stack of the caller of capture() (the frames of capture itself and
    // of `skip` more callers are left out). Empty where the platform cannot
    // walk its stack.
    static CallStack capture(int skip = 0);

    bool isEmpty() const { return m_frames.empty(); }

    // One line per frame, innermost first: "#0 function em arquivo:linha"
    // where the debug information is found, else the module and offset (which
    // eu-addr2line or the debugger resolves against the split debug file).
    QStringList describe() const;

private:
    std::vector<void *> m_frames;
};

} // namespace cadv::platform
