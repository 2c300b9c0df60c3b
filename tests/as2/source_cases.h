// A table of assembled action sequences and the source each must print.
#pragma once

#include "support/action_asm.h"
#include "support/action_codes.h"
#include "support/as2_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kvx {

namespace test {

struct SourceCase {
    const char* name;
    std::function<void(ActionAsm&)> build;
    // Lines end with "\n" here; the source ends them with CR LF.
    const char* source;
};

// Push the value, then Trace.
inline ActionAsm& TraceOf(ActionAsm& code, PushValue value) { return code.Push({value}).Op(action_codes::kTrace); }

inline std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

inline void ExpectSources(std::initializer_list<SourceCase> cases)
{
    for (const SourceCase& c : cases) {
        ActionAsm code;
        c.build(code);
        EXPECT_EQ(SourceOf(code.Bytes()), WithCrLf(c.source)) << c.name;
    }
}

} // namespace test

} // namespace kvx
