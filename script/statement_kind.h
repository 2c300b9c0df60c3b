// Block kinds of decompiled statements, shared by both decompilers and renderers.
#pragma once

#include <cstdint>

// Opening and closing kinds come in pairs; SK_ELSE and SK_ELSE_IF close the
// if body and open the else part.
namespace kvx {

enum StatementKind : uint16_t {
    SK_HIDDEN = 0,
    SK_PLAIN = 1,
    SK_BLOCK = 128,
    SK_END_BLOCK = 129,
    SK_DO = 130,
    SK_END_DO = 131,
    SK_WHILE = 132,
    SK_END_WHILE = 133,
    SK_FOR = 134,
    SK_FOR_IN = 135,
    SK_END_FOR = 136,
    SK_BREAK = 137,
    SK_CONTINUE = 138,
    SK_IF = 139,
    SK_ELSE = 140,
    SK_ELSE_IF = 141,
    SK_END_IF = 142,
    SK_FUNCTION = 143,
    SK_FUNCTION_LITERAL = 144,
    SK_END_FUNCTION = 145,
    SK_TRY = 146,
    SK_CATCH = 147,
    SK_FINALLY = 148,
    SK_END_TRY = 149,
    SK_END_CATCH = 150,
    SK_END_FINALLY = 151,
    SK_IF_FRAME_LOADED = 152,
    SK_END_IF_FRAME_LOADED = 153,
    SK_WITH = 154,
    SK_END_WITH = 155,
    SK_TELL_TARGET = 156,
    SK_END_TELL_TARGET = 157,
    SK_CLASS = 158,
    SK_END_CLASS = 159,
    SK_SWITCH = 160,
    SK_END_SWITCH = 161,
    SK_CASE = 162,
    SK_END_CASE = 163,
    SK_DEFAULT = 164,
    SK_END_DEFAULT = 165,
};

struct StatementKindInfo {
    static constexpr uint8_t kOpens = 1;
    static constexpr uint8_t kCloses = 2;

    StatementKind kind;
    const char* name;
    uint8_t role;              // kOpens, kCloses or neither
    StatementKind closingKind; // the kind that ends the block this kind starts; SK_HIDDEN for none
    const char* endComment;    // what a closing statement of this kind says; empty for the others
};

inline constexpr StatementKindInfo kStatementKinds[] = {
    {SK_HIDDEN, "SK_HIDDEN", 0, SK_HIDDEN, ""},
    {SK_PLAIN, "SK_PLAIN", 0, SK_HIDDEN, ""},
    {SK_BLOCK, "SK_BLOCK", StatementKindInfo::kOpens, SK_END_BLOCK, ""},
    {SK_END_BLOCK, "SK_END_BLOCK", StatementKindInfo::kCloses, SK_HIDDEN, "// end block"},
    {SK_DO, "SK_DO", StatementKindInfo::kOpens, SK_END_DO, ""},
    {SK_END_DO, "SK_END_DO", StatementKindInfo::kCloses, SK_HIDDEN, "// end do"},
    {SK_WHILE, "SK_WHILE", StatementKindInfo::kOpens, SK_END_WHILE, ""},
    {SK_END_WHILE, "SK_END_WHILE", StatementKindInfo::kCloses, SK_HIDDEN, "// end while"},
    {SK_FOR, "SK_FOR", StatementKindInfo::kOpens, SK_END_FOR, ""},
    {SK_FOR_IN, "SK_FOR_IN", StatementKindInfo::kOpens, SK_END_FOR, ""},
    {SK_END_FOR, "SK_END_FOR", StatementKindInfo::kCloses, SK_HIDDEN, "// end for"},
    {SK_BREAK, "SK_BREAK", 0, SK_HIDDEN, ""},
    {SK_CONTINUE, "SK_CONTINUE", 0, SK_HIDDEN, ""},
    {SK_IF, "SK_IF", StatementKindInfo::kOpens, SK_END_IF, ""},
    {SK_ELSE, "SK_ELSE", StatementKindInfo::kCloses, SK_END_IF, ""},
    {SK_ELSE_IF, "SK_ELSE_IF", StatementKindInfo::kCloses, SK_END_IF, ""},
    {SK_END_IF, "SK_END_IF", StatementKindInfo::kCloses, SK_HIDDEN, "// end if"},
    {SK_FUNCTION, "SK_FUNCTION", StatementKindInfo::kOpens, SK_END_FUNCTION, ""},
    {SK_FUNCTION_LITERAL, "SK_FUNCTION_LITERAL", StatementKindInfo::kOpens, SK_END_FUNCTION, ""},
    {SK_END_FUNCTION, "SK_END_FUNCTION", StatementKindInfo::kCloses, SK_HIDDEN, "// End of the function"},
    {SK_TRY, "SK_TRY", StatementKindInfo::kOpens, SK_END_TRY, ""},
    {SK_CATCH, "SK_CATCH", StatementKindInfo::kOpens, SK_END_CATCH, ""},
    {SK_FINALLY, "SK_FINALLY", StatementKindInfo::kOpens, SK_END_FINALLY, ""},
    {SK_END_TRY, "SK_END_TRY", StatementKindInfo::kCloses, SK_HIDDEN, "// End of try"},
    {SK_END_CATCH, "SK_END_CATCH", StatementKindInfo::kCloses, SK_HIDDEN, "// End of catch"},
    {SK_END_FINALLY, "SK_END_FINALLY", StatementKindInfo::kCloses, SK_HIDDEN, "// End of finally"},
    {SK_IF_FRAME_LOADED, "SK_IF_FRAME_LOADED", StatementKindInfo::kOpens, SK_END_IF_FRAME_LOADED, ""},
    {SK_END_IF_FRAME_LOADED, "SK_END_IF_FRAME_LOADED", StatementKindInfo::kCloses, SK_HIDDEN, "// End of ifFrameLoaded"},
    {SK_WITH, "SK_WITH", StatementKindInfo::kOpens, SK_END_WITH, ""},
    {SK_END_WITH, "SK_END_WITH", StatementKindInfo::kCloses, SK_HIDDEN, "// End of with"},
    {SK_TELL_TARGET, "SK_TELL_TARGET", StatementKindInfo::kOpens, SK_END_TELL_TARGET, ""},
    {SK_END_TELL_TARGET, "SK_END_TELL_TARGET", StatementKindInfo::kCloses, SK_HIDDEN, "// End of TellTarget"},
    {SK_CLASS, "SK_CLASS", StatementKindInfo::kOpens, SK_END_CLASS, ""},
    {SK_END_CLASS, "SK_END_CLASS", StatementKindInfo::kCloses, SK_HIDDEN, "// End of Class"},
    {SK_SWITCH, "SK_SWITCH", StatementKindInfo::kOpens, SK_END_SWITCH, ""},
    {SK_END_SWITCH, "SK_END_SWITCH", StatementKindInfo::kCloses, SK_HIDDEN, "// End of switch"},
    {SK_CASE, "SK_CASE", StatementKindInfo::kOpens, SK_END_CASE, ""},
    {SK_END_CASE, "SK_END_CASE", StatementKindInfo::kCloses, SK_HIDDEN, ""},
    {SK_DEFAULT, "SK_DEFAULT", StatementKindInfo::kOpens, SK_END_DEFAULT, ""},
    {SK_END_DEFAULT, "SK_END_DEFAULT", StatementKindInfo::kCloses, SK_HIDDEN, ""},
};

// The row of a kind, or null for a value no kind has.
const StatementKindInfo* FindStatementKind(uint16_t kind);

// The kind that closes a block opened by `kind` (SK_ELSE and SK_ELSE_IF give
// SK_END_IF too); 0 for every other kind.
uint16_t GetClosingKind(uint16_t kind);

} // namespace kvx
