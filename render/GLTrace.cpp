/*
 * Puts a wrapper in place of each dispatch entry and puts the old table back at the end. The
 * constructor copies the table twice, then names and installs one TracedCall per entry. A GL call
 * made through the table lands in that wrapper, which finds the trace through the static active
 * pointer, counts or records the call and forwards it to inner. Tests then read the calls through
 * named, names or the stream operator.
 */
#include "render/GLTrace.h"

#include <cassert>
#include <cmath>
#include <type_traits>

GLTrace* GLTrace::active = nullptr;

namespace {

// The branch is picked at compile time because a pointer cannot be cast straight to double.
template <class T>
double widen(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return pointerArg(reinterpret_cast<const void*>(value));
    else
        return static_cast<double>(value);
}

template <auto Member, class Fn = std::remove_reference_t<decltype(std::declval<GLDispatch&>().*Member)>>
struct TracedCall;

// Splits the entry's pointer type into result and argument types, so call gets exactly the
// signature the table expects.
template <auto Member, class R, class... A>
struct TracedCall<Member, R (*)(A...)> {
    static inline const char* name = "";

    // A plain function pointer carries no object, so the wrapper has to be static and reach its
    // trace through active.
    static R call(A... args)
    {
        GLTrace& trace = *GLTrace::active;
        ++trace.count;
        if (trace.mode == GLTrace::Mode::Record) {
            GLCall record;
            record.name = name;
            record.args = {widen(args)...};
            trace.calls.push_back(std::move(record));
        }
        // With nothing to forward to, R() yields zero or a null pointer, and is also valid for
        // void.
        if (R (*forward)(A...) = trace.inner.*Member)
            return forward(args...);
        return R();
    }
};

} // namespace

// Both copies are taken before the body replaces the entries. inner may be altered during the
// trace; saved is what the destructor restores.
GLTrace::GLTrace(Mode traceMode) : inner(gl), mode(traceMode), saved(gl)
{
    assert(!active && "one GLTrace at a time");
    active = this;
#define LYN_GL_TRACE(entry)                                                                    \
    TracedCall<&GLDispatch::entry>::name = "gl" #entry;                                        \
    gl.entry = &TracedCall<&GLDispatch::entry>::call;
    LYN_GL_ENTRY_POINTS(LYN_GL_TRACE)
#undef LYN_GL_TRACE
}

GLTrace::~GLTrace()
{
    gl = saved;
    active = nullptr;
}

std::vector<GLCall> GLTrace::named(const std::string& callName) const
{
    std::vector<GLCall> found;
    for (const GLCall& call : calls)
        if (call.name == callName)
            found.push_back(call);
    return found;
}

std::vector<std::string> GLTrace::names() const
{
    std::vector<std::string> list;
    for (const GLCall& call : calls)
        list.push_back(call.name);
    return list;
}

std::ostream& operator<<(std::ostream& out, const GLCall& call)
{
    out << call.name << '(';
    for (size_t i = 0; i < call.args.size(); ++i) {
        const double value = call.args[i];
        if (i)
            out << ", ";
        // Whole values from 256 up print in hexadecimal, which suits GL constants: 3042 prints as
        // 0xbe2, 255 as 255 and 0.5 as 0.5. Large sizes are shown the same way, 1024 as 0x400.
        if (value == std::floor(value) && value >= 0x100)
            out << "0x" << std::hex << static_cast<uint64_t>(value) << std::dec;
        else
            out << value;
    }
    return out << ')';
}
