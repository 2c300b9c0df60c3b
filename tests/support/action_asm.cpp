/*
 * Assembles ActionScript bytecode records for tests. An action with a payload is opened by Begin,
 * filled by the field methods and closed by End, which writes its length, while Op and Raw append
 * bytes directly. Label references are written as zeros and kept as fixups, which Bytes resolves
 * on a copy, so a label may be placed after its use. Misuse such as nested records or unknown
 * labels throws std::logic_error.
 */
#include "support/action_asm.h"

#include "support/action_codes.h"

#include <bit>
#include <stdexcept>

namespace kvx {

namespace test {

namespace {

std::vector<uint8_t> Little(uint64_t value, int size)
{
    std::vector<uint8_t> out;
    // Lowest byte first: the value 0x1234 with size 2 gives 34 12.
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

PushValue Typed(uint8_t type, std::vector<uint8_t> data = {})
{
    // The type byte goes in front of the data, so a PushValue is complete and Push only has to
    // join them.
    data.insert(data.begin(), type);
    return PushValue{std::move(data)};
}

} // namespace

PushValue PushValue::Str(std::string_view text)
{
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    // The string ends with a zero byte and has no length, so a zero inside the text would end it
    // early.
    return Typed(0, std::move(data));
}

PushValue PushValue::Float(float value) { return Typed(1, Little(std::bit_cast<uint32_t>(value), 4)); }
PushValue PushValue::Null() { return Typed(2); }
PushValue PushValue::Undefined() { return Typed(3); }
PushValue PushValue::Register(uint8_t number) { return Typed(4, {number}); }
PushValue PushValue::Bool(bool value) { return Typed(5, {static_cast<uint8_t>(value ? 1 : 0)}); }

PushValue PushValue::Double(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    return DoubleBits(static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits));
}

PushValue PushValue::DoubleBits(uint32_t high, uint32_t low)
{
    // The high word comes first, though each word is little-endian: 1.0 is written as 00 00 F0 3F
    // 00 00 00 00 after the type byte.
    std::vector<uint8_t> data = Little(high, 4);
    const std::vector<uint8_t> lowBytes = Little(low, 4);
    data.insert(data.end(), lowBytes.begin(), lowBytes.end());
    return Typed(6, std::move(data));
}

PushValue PushValue::Int(int32_t value) { return Typed(7, Little(static_cast<uint32_t>(value), 4)); }

PushValue PushValue::Constant(uint16_t index, bool wide)
{
    // The narrow form keeps only the low byte, so an index above 255 needs wide.
    return wide ? Typed(9, Little(index, 2)) : Typed(8, {static_cast<uint8_t>(index)});
}

PushValue PushValue::Type(uint8_t type) { return Typed(type); }

ActionAsm& ActionAsm::Op(uint8_t code)
{
    bytes_.push_back(code);
    return *this;
}

ActionAsm& ActionAsm::Raw(std::initializer_list<uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

ActionAsm& ActionAsm::Begin(uint8_t code)
{
    // Only one record's start is remembered, so records cannot nest.
    if (inRecord_) throw std::logic_error("ActionAsm: record not ended");
    recordStart_ = bytes_.size();
    inRecord_ = true;
    bytes_.push_back(code);
    // Holds the place of the length, which is known only at End.
    Put16(0);
    return *this;
}

ActionAsm& ActionAsm::U8(uint8_t value) { return Op(value); }

ActionAsm& ActionAsm::U16(uint16_t value)
{
    Put16(value);
    return *this;
}

ActionAsm& ActionAsm::U32(uint32_t value)
{
    const std::vector<uint8_t> data = Little(value, 4);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

ActionAsm& ActionAsm::Str(std::string_view text)
{
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
}

ActionAsm& ActionAsm::ToLabel(const std::string& label)
{
    // The distance counts from the end of the record, which is not known yet. The fixup's index is
    // kept so that End can fill that in.
    openFixups_.push_back(fixups_.size());
    fixups_.push_back({bytes_.size(), label, ""});
    Put16(0);
    return *this;
}

ActionAsm& ActionAsm::Span(const std::string& from, const std::string& to)
{
    // A non-empty from tells Bytes to measure between two labels, so this fixup does not wait for
    // End.
    fixups_.push_back({bytes_.size(), to, from});
    Put16(0);
    return *this;
}

ActionAsm& ActionAsm::End()
{
    if (!inRecord_) throw std::logic_error("ActionAsm: End without Begin");
    // The 3 is the opcode and the two length bytes: a jump starting at 10 ends at 15 and has
    // length 2.
    const size_t length = bytes_.size() - recordStart_ - 3;
    if (length > 0xFFFF) throw std::logic_error("ActionAsm: payload too long");
    bytes_[recordStart_ + 1] = static_cast<uint8_t>(length);
    bytes_[recordStart_ + 2] = static_cast<uint8_t>(length >> 8);
    // Must run after the whole payload is written, so that the size is the offset of the next
    // action.
    for (size_t index : openFixups_) fixups_[index].recordEnd = bytes_.size();
    openFixups_.clear();
    inRecord_ = false;
    return *this;
}

ActionAsm& ActionAsm::Push(std::initializer_list<PushValue> values)
{
    Begin(0x96);
    for (const PushValue& value : values) bytes_.insert(bytes_.end(), value.bytes.begin(), value.bytes.end());
    return End();
}

ActionAsm& ActionAsm::ConstantPool(std::initializer_list<std::string_view> strings)
{
    // The string count comes first, and Push refers to the strings by their position, from 0.
    Begin(0x88).U16(static_cast<uint16_t>(strings.size()));
    for (std::string_view text : strings) Str(text);
    return End();
}

ActionAsm& ActionAsm::If(const std::string& label) { return Begin(0x9D).ToLabel(label).End(); }

ActionAsm& ActionAsm::Jump(const std::string& label) { return Begin(0x99).ToLabel(label).End(); }

ActionAsm& ActionAsm::Label(const std::string& name)
{
    // Marks the next byte to be written. Using a name again moves the label, for earlier
    // references too.
    labels_[name] = Here();
    return *this;
}

std::vector<uint8_t> ActionAsm::Bytes() const
{
    if (inRecord_) throw std::logic_error("ActionAsm: record not ended");
    auto offsetOf = [this](const std::string& name) -> int64_t {
        const auto found = labels_.find(name);
        if (found == labels_.end()) throw std::logic_error("ActionAsm: unknown label " + name);
        return found->second;
    };
    std::vector<uint8_t> out = bytes_;
    for (const Fixup& fixup : fixups_) {
        const int64_t from = fixup.from.empty() ? static_cast<int64_t>(fixup.recordEnd) : offsetOf(fixup.from);
        const int64_t distance = offsetOf(fixup.to) - from;
        // The field serves signed jumps and unsigned sizes alike, so anything from -32768 to 65535
        // is accepted. A distance of -10 is stored as F6 FF, and 40000 as 40 9C.
        if (distance < INT16_MIN || distance > UINT16_MAX) throw std::logic_error("ActionAsm: label out of reach");
        out[fixup.position] = static_cast<uint8_t>(distance);
        out[fixup.position + 1] = static_cast<uint8_t>(distance >> 8);
    }
    return out;
}

void ActionAsm::Put16(uint16_t value)
{
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

ActionAsm& Read(ActionAsm& code, std::string_view name)
{
    // Pushes the name as a string, because the action takes the variable's name from the stack and
    // leaves its value there.
    return code.Push({PushValue::Str(name)}).Op(action_codes::kGetVariable);
}

} // namespace test

} // namespace kvx
