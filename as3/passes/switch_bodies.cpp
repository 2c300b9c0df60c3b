/*
 * Turns body offsets into nested case and default blocks by inserting statements into the flat
 * program. One walk over the sorted starts closes the previous block where the next begins, then
 * the last block and the switch itself close at bodiesEnd. The statement that opens the switch is
 * not written here.
 */
#include "as3/passes/switch_bodies.h"

#include "as3/opcode_codes.h"
#include "script/expression_text.h"
#include "script/source_text.h"

namespace kvx::as3 {

std::string CaseLabel(const std::string& value) { return JoinText({Keyword("case"), " ", value, ":"}); }

void WriteSwitchBodies(StatementProgram& program, StatementProgram::Pos opening,
                       const std::map<uint32_t, std::vector<std::string>>& cases, int64_t defaultStart,
                       uint32_t bodiesEnd)
{
    // Body starts in code order; the default may share its start with cases.
    std::map<uint32_t, bool> starts;
    for (const auto& entry : cases) starts[entry.first] = false;
    // Runs after the cases so that a shared start becomes true: the default then opens the block
    // there.
    if (defaultStart >= 0) starts[uint32_t(defaultStart)] = true;
    StatementKind openKind = SK_HIDDEN;
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const uint32_t start = it->first;
        const StatementProgram::Pos at = program.FirstAtOrAfter(opening, start);
        // SK_HIDDEN means no block is open yet, as on the first pass.
        if (openKind != SK_HIDDEN)
            program.Insert(at, openKind == SK_DEFAULT ? SK_END_DEFAULT : SK_END_CASE, 0, start,
                           Comment(openKind == SK_DEFAULT ? "// end default" : "// end case"), start);
        const auto values = cases.find(start);
        std::vector<std::string> labels = values == cases.end() ? std::vector<std::string>{} : values->second;
        const bool isDefault = it->second;
        // Every value but the one that opens the block has a line of its own.
        const size_t lines = isDefault ? labels.size() : labels.size() - 1;
        // Values "1" and "2" at one start give a plain line for 1 and a block for 2; with the
        // default there too, both are plain lines. A start without the default needs at least one
        // value.
        for (size_t i = 0; i < lines; ++i)
            program.Insert(at, SK_PLAIN, kOpLabel, start, CaseLabel(labels[i]), start);
        openKind = isDefault ? SK_DEFAULT : SK_CASE;
        program.Insert(at, openKind, 0, start, isDefault ? Keyword("default") + ":" : CaseLabel(labels.back()),
                       start);
    }
    const StatementProgram::Pos end = program.FirstAtOrAfter(opening, bodiesEnd);
    if (openKind != SK_HIDDEN)
        program.Insert(end, openKind == SK_DEFAULT ? SK_END_DEFAULT : SK_END_CASE, 0, bodiesEnd,
                       Comment(openKind == SK_DEFAULT ? "// end default" : "// end case"), bodiesEnd);
    // Inserted last so that it follows the end of the final block at the same position.
    program.Insert(end, SK_END_SWITCH, 0, bodiesEnd, Comment("// end switch"), bodiesEnd);
}

} // namespace kvx::as3
