// A component parameter of a movie clip (a value its placement's actions
// assign when the clip initialises), listed by the symbol's Contents entry
// and by every movie-clip instance record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class zelAction;

class FlaStream;

class CFlaComponentParam {
public:
    // The record as the target version writes it.
    void Write(FlaStream& out) const;

    std::string name;
    uint16_t valueKind = 0;  // the assignment's kind: 2 array, 3 object, others a single value
    int32_t valueCount = 1;
    int32_t objectFlag = 0;
    // One value; the elements of an array; key, value, key, value … of an object.
    std::vector<std::string> values;
};

// The parameters that the action's initialize and construct handlers
// assign; none when their code holds no assignment it can read.
std::vector<std::unique_ptr<CFlaComponentParam>> CollectComponentParams(const zelAction& action);

} // namespace kvx
