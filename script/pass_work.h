// The steps the structuring passes of one block (or method body) may take in
// their walks: a cap per statement that compiled code never reaches. Past it
// the branches left read as gotos.
#pragma once

#include "util/limits.h"

#include <cstdint>

namespace kvx {

class PassWork {
public:
    PassWork() = default;
    explicit PassWork(uint64_t statements)
        : left_((statements + 1) * kvx::GetLimits().structuringWorkPerStatement.load())
    {
    }

    // Takes the steps; false (and nothing left) once the work is spent.
    bool Spend(uint64_t steps)
    {
        if (left_ < steps) {
            left_ = 0;
            return false;
        }
        left_ -= steps;
        return true;
    }

private:
    uint64_t left_ = 0;
};

} // namespace kvx
