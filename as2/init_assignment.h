// One assignment of a component clip's initial parameters, as the clip's
// initialize and construct actions make it: a value stored in a variable,
// then array elements or object members stored into that variable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the assigned value is; 0 while nothing said.
namespace kvx {

enum InitAssignmentKind : uint8_t {
    IAK_ARRAY = 2,
    IAK_OBJECT = 3,
    IAK_STRING = 5,
    IAK_NUMBER = 6,
    IAK_BOOLEAN = 7,
};

struct InitAssignment {
    uint8_t kind = 0;
    std::string name;
    std::string value;
    // The element indexes or member names stored afterwards, and their values.
    std::vector<std::string> keys;
    std::vector<std::string> values;

    void Clear() { *this = InitAssignment{}; }
};

} // namespace kvx
