// The p-code listing of a method body: one line per instruction, its name
// and its operands as the opcode table's listing form prints them, with
// branch targets entered in a label map that the writer turns into line
// numbers.
#include "as3/as3_decompiler.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "util/number_text.h"
#include "util/string_util.h"

#include <sstream>
#include <span>

namespace {

// newfunction lists the nested function's text at this level.
constexpr uint8_t kNestedFunctionLevel = 4;

std::string Count(std::string_view open, uint32_t count, std::string_view close)
{
    return std::string(open).append(std::to_string(count)).append(close);
}

} // namespace

bool CAS3Decompiler::WriteListing(bool withRawBytes)
{
    listing_.clear();
    labels_.clear();
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const bool html = formatter->IsHtmlMode();
    int lineNumber = 0;
    for (const As3Instruction& instruction : body_.Instructions()) {
        ++lineNumber;
        if (const auto label = labels_.find(instruction.offset); label != labels_.end()) label->second = lineNumber;
        BeginInstruction(instruction);

        int64_t target = -1;
        std::string tail;
        const std::string operands = ListOperands(Row().listing, target, tail);
        // The line is made in one string: every instruction of every listed body passes here.
        constexpr size_t kNameRoom = 32;
        std::string text;
        if (withRawBytes) {
            text = kvx::RawBytesComment(std::span(code_.data() + instructionOffset_, pc_ - instructionOffset_));
            text.reserve(text.size() + 2 + kNameRoom + operands.size() + tail.size());
            text += "\r\n";
        } else {
            text.reserve(kNameRoom + operands.size() + tail.size());
        }
        AppendAs3OpcodeName(text, opcode_);
        text += ' ';
        text += operands;
        // The raw bytes comment holds nothing HTML escapes.
        if (html) text = formatter->EscapeHtml(text);
        text += tail;
        // A target listed already keeps its line number.
        if (target >= 0) labels_.emplace(uint32_t(target), 1);
        listing_.push_back({uint32_t(instructionOffset_), opcode_, std::move(text), target >= 0 ? uint32_t(target) : 0});
    }
    instruction_ = nullptr;
    return true;
}

std::string CAS3Decompiler::ListOperands(As3ListingForm form, int64_t& target, std::string& tail)
{
    using F = As3ListingForm;
    const AS3ConstantPool& pool = Pool();
    switch (form) {
    case F::kNone: return {};
    case F::kHidden: ReadU30(); return {};
    case F::kRegister: return "<" + std::to_string(ReadU30()) + ">";
    case F::kMultiname: return pool.GetMultinameText(ReadU30());
    case F::kBranch: {
        const int32_t offset = ReadS24();
        target = int64_t(pc_) + offset;
        return "offset: " + std::to_string(offset);
    }
    case F::kAbsJump: {
        const uint32_t offset = ReadU30();
        target = int64_t(pc_) + offset;
        return "offset: " + std::to_string(offset);
    }
    case F::kLookupSwitch: {
        // An instruction cut short takes the rest of the code.
        const As3LookupSwitch operands = ReadLookupSwitch();
        std::string text = std::to_string(operands.defaultOffset) + "(" + std::to_string(operands.caseCount) + ")[";
        for (size_t i = 0; i < operands.caseOffsets.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(operands.caseOffsets[i]);
        }
        return text + "]";
    }
    case F::kSignedByte: return std::to_string(int8_t(ReadU8()));
    case F::kByte: return std::to_string(ReadU8());
    case F::kShort: return std::to_string(int32_t(ReadU30()));
    // Escaped, so that a line break in the string cannot end the line.
    case F::kString: return EscapeStringLiteral(pool.GetString(ReadU30()), true);
    case F::kInt: return std::to_string(pool.GetInt(ReadU30()));
    case F::kUInt: return std::to_string(pool.GetUInt(ReadU30()));
    case F::kDouble: return kvx::FormatDoubleConstant(pool.GetDouble(ReadU30()));
    case F::kNamespace: return pool.GetNamespaceName(ReadU30());
    case F::kPair: {
        const uint32_t first = ReadU30();
        return std::to_string(first) + ", " + std::to_string(ReadU30());
    }
    case F::kFunction: {
        const uint32_t index = ReadU30();
        const AS3MethodInfo* method = file_ ? file_->GetMethodInfo(index) : nullptr;
        if (method && method == context_.GetMethodInfo()) return "[self]";
        std::ostringstream nested;
        if (writer_) writer_->WriteNestedFunction(nested, kNestedFunctionLevel, index);
        else nested << "function ()";
        tail = nested.str();
        return {};
    }
    case F::kMethodCall: {
        const uint32_t index = ReadU30();
        const uint32_t count = ReadU30();
        const AS3MethodInfo* method = file_ ? file_->GetMethodInfo(index) : nullptr;
        // A method no trait binds has no name of its own.
        const std::string name = method && method->traitName >= 0 ? pool.GetMultinameText(uint32_t(method->traitName))
                                                                   : "_method" + std::to_string(index);
        return name + Count("(param count:", count, ")");
    }
    case F::kPropertyCall: {
        const std::string name = pool.GetMultinameText(ReadU30());
        return name + Count("(param count:", ReadU30(), ")");
    }
    case F::kArgumentCount: return Count("(param count:", ReadU30(), ")");
    case F::kTypeArguments: return Count("{param count:", ReadU30(), "}");
    case F::kObjectCount: return Count("{object count:", ReadU30(), "}");
    case F::kArraySize: return Count("[array size:", ReadU30(), "]");
    case F::kClass: {
        const uint32_t index = ReadU30();
        const AS3ClassSource* created = file_ ? file_->GetClassSource(index) : nullptr;
        return pool.GetMultinameText(created ? created->name : 0);
    }
    case F::kDebug: {
        const uint8_t type = ReadU8();
        const uint32_t index = ReadU30();
        const uint8_t reg = ReadU8();
        const uint32_t extra = ReadU30();
        return std::to_string(type) + ", " + std::to_string(index) + ", " + std::to_string(reg) + ", " +
               std::to_string(extra);
    }
    case F::kLineNumber: return "line number: " + std::to_string(ReadU30());
    }
    return {};
}
