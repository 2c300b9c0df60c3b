// The steps the structuring passes of one block (or method body) may take in
// their walks, and the statements their searches may look at: caps per
// statement that compiled code never reaches, so that the passes' work grows
// with the body, never faster. Past either the branches left read as gotos.
#pragma once

#include "util/limits.h"

#include <cstdint>

namespace kvx {

class PassWork {
public:
    PassWork() = default;
    explicit PassWork(uint64_t statements)
        : left_((statements + 1) * kvx::GetLimits().structuringWorkPerStatement.load()),
          searchLimit_((statements + 1) * kvx::GetLimits().structuringSearchPerStatement.load())
    {
    }

    // Takes the steps, given the statements the searches have looked at in
    // all; false (and nothing left) once either is spent.
    bool Spend(uint64_t steps, uint64_t searched)
    {
        if (spent_ || left_ < steps || searched > searchLimit_) {
            left_ = 0;
            spent_ = true;
            return false;
        }
        left_ -= steps;
        return true;
    }
    // A Spend was refused.
    bool Spent() const { return spent_; }

private:
    uint64_t left_ = 0;
    uint64_t searchLimit_ = 0;
    bool spent_ = false;
};

} // namespace kvx
