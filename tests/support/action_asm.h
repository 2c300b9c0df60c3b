// Assembles ActionScript 1/2 action records for tests, with labels that
// fill in branch offsets and block sizes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace test {

// One value of a Push record: its type byte and data.
struct PushValue {
    std::vector<uint8_t> bytes;

    static PushValue Str(std::string_view text);
    static PushValue Float(float value);
    static PushValue Null();
    static PushValue Undefined();
    static PushValue Register(uint8_t number);
    static PushValue Bool(bool value);
    // High word first, as Push stores doubles.
    static PushValue Double(double value);
    static PushValue DoubleBits(uint32_t high, uint32_t low);
    static PushValue Int(int32_t value);
    // Types 8 and 9: a constant-pool index of one or two bytes.
    static PushValue Constant(uint16_t index, bool wide = false);
    // A type byte without data.
    static PushValue Type(uint8_t type);
};

class ActionAsm {
public:
    // A record without payload (codes below 0x80), or any single byte.
    ActionAsm& Op(uint8_t code);
    // Bytes as they are, for damaged records.
    ActionAsm& Raw(std::initializer_list<uint8_t> bytes);

    // A record with a payload: Begin, the payload fields, End (which sets the length).
    ActionAsm& Begin(uint8_t code);
    ActionAsm& U8(uint8_t value);
    ActionAsm& U16(uint16_t value);
    ActionAsm& U32(uint32_t value);
    // NUL-terminated.
    ActionAsm& Str(std::string_view text);
    // A signed 16-bit field: the label's offset minus the end of this record.
    ActionAsm& ToLabel(const std::string& label);
    // A signed 16-bit field: the offset of `to` minus the offset of `from`.
    ActionAsm& Span(const std::string& from, const std::string& to);
    ActionAsm& End();

    ActionAsm& Push(std::initializer_list<PushValue> values);
    ActionAsm& ConstantPool(std::initializer_list<std::string_view> strings);
    ActionAsm& If(const std::string& label);
    ActionAsm& Jump(const std::string& label);

    ActionAsm& Label(const std::string& name);
    uint32_t Here() const { return static_cast<uint32_t>(bytes_.size()); }

    // The code with every label field filled in; throws on an unknown label.
    std::vector<uint8_t> Bytes() const;

private:
    struct Fixup {
        size_t position;
        std::string to;
        std::string from; // empty: the end of the record holding the field
        size_t recordEnd = 0;
    };

    void Put16(uint16_t value);

    std::vector<uint8_t> bytes_;
    std::map<std::string, uint32_t> labels_;
    std::vector<Fixup> fixups_;
    std::vector<size_t> openFixups_;
    size_t recordStart_ = 0;
    bool inRecord_ = false;
};

// Push the name, then GetVariable: the value of a variable on the stack.
ActionAsm& Read(ActionAsm& code, std::string_view name);

} // namespace test

} // namespace kvx
