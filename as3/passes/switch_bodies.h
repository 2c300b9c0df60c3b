// The case labels of every switch layout, and the case and default blocks of
// the layouts whose case bodies the dispatch names by their offsets (a jump
// table, a chain of comparisons).
#pragma once

#include "script/statement_program.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvx::as3 {

// "case value:"
std::string CaseLabel(const std::string& value);

// The case and default blocks of a switch whose bodies lie from its opening
// to bodiesEnd: the case values by the offset of their body, and the
// default's start (-1 for none).
void WriteSwitchBodies(StatementProgram& program, StatementProgram::Pos opening,
                       const std::map<uint32_t, std::vector<std::string>>& cases, int64_t defaultStart,
                       uint32_t bodiesEnd);

} // namespace kvx::as3
