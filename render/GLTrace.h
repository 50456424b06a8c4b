// GLTrace: watches the GL calls the engine makes. While a trace is alive every entry of
// the dispatch table points at a wrapper that notes the call (name and arguments, or
// just a count) and then forwards it to the entry that was there before, when there was
// one. With no context loaded the wrappers forward nowhere and return zero, so state
// logic can be checked without a GPU; `inner` can be given stand-ins for such runs.
// One trace at a time; it restores the table when it is destroyed.
#pragma once

#include "render/GL.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// One observed call. Every argument is widened to double: GL enums, integers up to 2^53,
// floats and pointer values all survive the trip exactly.
struct GLCall {
    std::string name;
    std::vector<double> args;

    GLCall() = default;
    GLCall(std::string callName, std::initializer_list<double> callArgs = {})
        : name(std::move(callName)), args(callArgs)
    {
    }
    friend bool operator==(const GLCall& a, const GLCall& b) { return a.name == b.name && a.args == b.args; }
    friend bool operator!=(const GLCall& a, const GLCall& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const GLCall& call);

// A pointer argument as the trace records it.
inline double pointerArg(const void* pointer)
{
    return static_cast<double>(reinterpret_cast<uintptr_t>(pointer));
}

class GLTrace {
public:
    enum class Mode { Record, Count };

    explicit GLTrace(Mode mode = Mode::Record);
    ~GLTrace();
    GLTrace(const GLTrace&) = delete;
    GLTrace& operator=(const GLTrace&) = delete;

    void clear()
    {
        calls.clear();
        count = 0;
    }
    // The recorded calls with the given name, in order.
    std::vector<GLCall> named(const std::string& name) const;
    std::vector<std::string> names() const;

    // What the wrappers forward to: the table as it was when the trace began.
    GLDispatch inner;
    std::vector<GLCall> calls;
    size_t count = 0;
    Mode mode;

    // The trace whose wrappers are installed; used by the wrappers themselves.
    static GLTrace* active;

private:
    GLDispatch saved;
};
