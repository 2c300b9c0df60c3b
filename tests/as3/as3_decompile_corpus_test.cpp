#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/decoded_body.h"
#include "as3/opcode_table.h"
#include "as3/source_writer.h"
#include "corpus_abc_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

namespace kvx {

namespace {

// The class each method is written for: constructors, static initialisers
// and the methods, getters and setters of both trait lists.
std::map<uint32_t, const AS3ClassSource*> MethodOwners(const AS3AbcFile& file)
{
    std::map<uint32_t, const AS3ClassSource*> owners;
    for (const AS3ClassSource& owner : file.GetClassSources()) {
        owners.emplace(owner.instanceInit, &owner);
        owners.emplace(owner.classInit, &owner);
        for (const auto* traits : {&owner.instanceTraits, &owner.staticTraits})
            for (const AS3TraitInfo& trait : *traits)
                if (trait.Kind() >= AS3TraitInfo::Method && trait.Kind() <= AS3TraitInfo::Setter)
                    owners.emplace(trait.methodIndex, &owner);
    }
    return owners;
}

// Calls, argument lists, indexes and literals close what they open. Texts
// with a "/" are left out: a regular expression need not balance.
bool BracketsBalance(std::string_view text)
{
    if (text.find('/') != std::string_view::npos) return true;
    std::string open;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '(' || c == '[' || c == '{') {
            open += c;
        } else if (c == ')' || c == ']' || c == '}') {
            const char expected = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != expected) return false;
            open.pop_back();
        }
    }
    return open.empty() && !inString;
}

// A "/" after these (or at the start of a line) starts a regular expression literal.
bool StartsRegex(std::string_view before)
{
    const size_t last = before.find_last_not_of(" \t");
    return last == std::string_view::npos || std::string_view("(,=:[!&|?{};\n").find(before[last]) != std::string_view::npos;
}

// A whole word of the code.
bool HasWord(std::string_view code, std::string_view word)
{
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    for (size_t at = code.find(word); at != std::string_view::npos; at = code.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !isWordChar(code[at - 1])) && (end == code.size() || !isWordChar(code[end]))) return true;
    }
    return false;
}

// The rendered code with string literals, regular expressions and comments
// left out. The text between them is copied a run at a time: the corpus
// cases run this over every rendered body.
std::string CodeOnly(std::string_view text)
{
    // Past the closing `quote` of a literal starting at `at`, or past the line's end.
    auto skipQuoted = [&](size_t at, char quote) {
        size_t j = at + 1;
        while (j < text.size() && text[j] != quote && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
        return j + 1;
    };
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t special = std::min(text.find_first_of("\"'/", i), text.size());
        out.append(text.substr(i, special - i));
        i = special;
        if (i == text.size()) break;
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = skipQuoted(i, c);
        } else if (StartsRegex(out)) {
            i = skipQuoted(i, '/');
        } else if (text.substr(i, 2) == "//") {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.substr(i, 2) == "/*") {
            i = std::min(text.find("*/", i + 2), text.size()) + 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool CodeBalancesBraces(std::string_view code)
{
    int64_t depth = 0;
    for (const char c : code) {
        if (c == '{') ++depth;
        if (c == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

// What the corpus cases check of one method body, found in one decompile.
struct CorpusBodyFindings {
    std::string where;
    bool decompiled = false;
    bool endedInsideInstruction = false;
    size_t statements = 0;
    std::vector<std::string> unbalancedStatements;
    bool bracesBalance = false;
    bool hasGoto = false;
    std::string renderedIfUnbalanced;
    // Domain-memory loads and stores, sign extensions, unknown opcodes.
    size_t instructionsWithoutSource = 0;
    bool listedAsPcode = false;
};

bool HasNoSourceForm(uint8_t opcode)
{
    return (opcode >= 0x35 && opcode <= 0x3E) || (opcode >= 0x50 && opcode <= 0x52) ||
           As3OpcodeTable[opcode].mnemonic.empty();
}

// Each method body of the real movies, decompiled once as written for its
// class and rendered: the corpus cases share this walk (ctest runs them
// together in one process), since decompiling the corpus is their cost.
const std::vector<CorpusBodyFindings>& CorpusBodies()
{
    static const std::vector<CorpusBodyFindings> bodies = [] {
        std::vector<CorpusBodyFindings> found;
        for (const auto& [path, movie] : test::CorpusAbcBlocks()) {
            for (const test::MovieAbcBlock& block : movie.blocks) {
                AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
                file.Parse(false);
                const std::map<uint32_t, const AS3ClassSource*> owners = MethodOwners(file);
                AS3SourceWriter writer(file);
                for (const AS3MethodBody& body : file.GetMethodBodies()) {
                    const AS3MethodInfo* method = file.GetMethodInfo(body.method);
                    const auto owner = owners.find(body.method);
                    CAS3Decompiler decompiler(&writer, nullptr, body.code);
                    decompiler.GetContext().InitMethod(owner == owners.end() ? nullptr : owner->second, method, "f");
                    CorpusBodyFindings findings;
                    findings.where = path.filename().string() + " block at " + std::to_string(block.offset) +
                                     ", body of method " + std::to_string(body.method);
                    findings.decompiled = decompiler.Decompile();
                    findings.endedInsideInstruction = decompiler.EndedInsideInstruction();
                    for (const auto& statement : decompiler.GetStatements())
                        if (!BracketsBalance(statement->text)) findings.unbalancedStatements.push_back(statement->text);
                    findings.statements = decompiler.GetStatements().size();
                    std::ostringstream out;
                    writer.WriteDecompiledBody(out, decompiler, 0);
                    const std::string code = CodeOnly(out.str());
                    findings.bracesBalance = CodeBalancesBraces(code);
                    if (!findings.bracesBalance) findings.renderedIfUnbalanced = out.str();
                    findings.hasGoto = HasWord(code, "goto");
                    const As3DecodedBody decoded(body.code);
                    for (const As3Instruction& instruction : decoded.Instructions())
                        if (HasNoSourceForm(instruction.opcode)) ++findings.instructionsWithoutSource;
                    findings.listedAsPcode = !decompiler.UnstructuredReason().empty();
                    found.push_back(std::move(findings));
                }
            }
        }
        return found;
    }();
    return bodies;
}

// Every method body of the real movies decodes instruction by instruction to
// its last byte (the opcode table's operand layouts match what compilers
// write), as written for its class, into statements whose brackets balance.
TEST(As3DecompileCorpus, EveryMethodBodyDecodesToItsEnd)
{
    size_t bodies = 0, statements = 0;
    for (const CorpusBodyFindings& body : CorpusBodies()) {
        EXPECT_TRUE(body.decompiled) << body.where;
        EXPECT_FALSE(body.endedInsideInstruction) << body.where;
        for (const std::string& text : body.unbalancedStatements) ADD_FAILURE() << body.where << ": " << text;
        statements += body.statements;
        ++bodies;
    }
    std::cout << bodies << " method bodies, " << statements << " statements\n";
    EXPECT_GT(bodies, 10000u);
}

// Every method body renders with its braces balanced; the bodies that still
// hold a "goto" (a branch no pass recognised) are counted and named.
TEST(As3DecompileCorpus, EveryMethodBodyRendersBalancedBlocks)
{
    size_t bodies = 0, withGoto = 0;
    for (const CorpusBodyFindings& body : CorpusBodies()) {
        EXPECT_TRUE(body.decompiled) << body.where;
        EXPECT_TRUE(body.bracesBalance) << body.where << ":\n" << body.renderedIfUnbalanced;
        if (body.hasGoto) {
            ++withGoto;
            std::cout << "goto left: " << body.where << "\n";
        }
        ++bodies;
    }
    std::cout << bodies << " method bodies, " << withGoto << " with goto\n";
    EXPECT_GT(bodies, 10000u);
}

// No instruction is dropped silently: a body holding one that no source
// compiles back to is listed as p-code.
TEST(As3DecompileCorpus, EveryBodyWithAnInstructionWithoutSourceIsListed)
{
    size_t instructions = 0, bodies = 0;
    for (const CorpusBodyFindings& body : CorpusBodies()) {
        if (body.instructionsWithoutSource == 0) continue;
        EXPECT_TRUE(body.listedAsPcode) << body.where;
        instructions += body.instructionsWithoutSource;
        ++bodies;
    }
    std::cout << instructions << " instructions without source form, in " << bodies << " bodies listed as p-code\n";
}

} // namespace

} // namespace kvx
