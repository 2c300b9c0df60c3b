/*
 * Serialises ABC blocks from tables held in memory. AbcBytes encodes the single fields, AbcCode
 * uses it to write instructions and patches branch offsets at the end, and AbcAsm collects the
 * tables that Build writes out in one fixed order. Pool calls return indexes from 1, because entry
 * 0 is implicit, while the Add calls return indexes from 0. Indexes are written as given and not
 * checked against the tables, which lets a test describe a malformed block too. Build changes
 * nothing, so entries can be added and the block built again.
 */
#include "abc_asm.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

namespace kvx {

namespace test {

namespace {

// Index of an equal entry of a table whose entry 0 is implicit, adding it when missing.
template <typename T>
uint32_t Intern(std::vector<T>& table, const T& value)
{
    // On an empty table "a" gets 1, "b" gets 2, and "a" again gets 1. The search is linear, which
    // suits the small pools of tests.
    const auto it = std::find(table.begin(), table.end(), value);
    if (it != table.end()) return uint32_t(it - table.begin()) + 1;
    table.push_back(value);
    return uint32_t(table.size());
}

// A pool table's count: entry 0 is counted, an empty table is written as 0.
uint32_t PoolCount(size_t entries)
{
    // Three stored entries are written as 4, so the valid indexes are 0 to 3.
    return entries == 0 ? 0 : uint32_t(entries + 1);
}

void WriteTraits(AbcBytes& out, const std::vector<AbcTrait>& traits)
{
    out.U30(uint32_t(traits.size()));
    for (const AbcTrait& t : traits) {
        // The low four bits choose the layout below and 0x40 announces the metadata list, so a
        // getter with metadata is written as 0x42.
        const uint8_t kind = uint8_t(t.kind | (t.metadata.empty() ? 0 : 0x40));
        out.U30(t.name).U8(kind);
        switch (kind & 0x0F) {
        case 0:
        case 6:
            out.U30(t.slotId).U30(t.typeName).U30(t.valueIndex);
            // The kind byte exists only with a non-zero value index. Writing it for index 0 would
            // shift every later field by one byte.
            if (t.valueIndex != 0) out.U8(t.valueKind);
            break;
        case 4: out.U30(t.slotId).U30(t.classIndex); break;
        case 5: out.U30(t.slotId).U30(t.methodIndex); break;
        case 1:
        case 2:
        case 3: out.U30(t.dispId).U30(t.methodIndex); break;
        default: break;
        }
        if (!t.metadata.empty()) {
            out.U30(uint32_t(t.metadata.size()));
            for (uint32_t m : t.metadata) out.U30(m);
        }
    }
}

} // namespace

AbcBytes& AbcBytes::U8(uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

AbcBytes& AbcBytes::U16(uint16_t value)
{
    // Low byte first: 0x1234 becomes 34 12. U32 builds on this, so its low half comes first as
    // well.
    return U8(uint8_t(value)).U8(uint8_t(value >> 8));
}

AbcBytes& AbcBytes::U32(uint32_t value)
{
    return U16(uint16_t(value)).U16(uint16_t(value >> 16));
}

AbcBytes& AbcBytes::U30(uint32_t value)
{
    // Seven bits per byte, lowest first, with 0x80 on each byte but the last: 300 becomes AC 02.
    // The test comes after the body so that 0 still writes one byte. Values are not cut to 30
    // bits, so -1 passed through S32 becomes FF FF FF FF 0F.
    do {
        const uint8_t low = value & 0x7F;
        value >>= 7;
        U8(uint8_t(low | (value ? 0x80 : 0)));
    } while (value);
    return *this;
}

AbcBytes& AbcBytes::S24(int32_t value)
{
    // The top byte is dropped, so a value survives only from -8388608 to 8388607. For example, -2
    // becomes FE FF FF.
    const auto bits = uint32_t(value);
    return U8(uint8_t(bits)).U8(uint8_t(bits >> 8)).U8(uint8_t(bits >> 16));
}

AbcBytes& AbcBytes::Double(double value)
{
    // The low word goes first: 1.0 is written as six zero bytes, then F0 3F.
    const auto bits = std::bit_cast<uint64_t>(value);
    return U32(uint32_t(bits)).U32(uint32_t(bits >> 32));
}

AbcBytes& AbcBytes::String(std::string_view text)
{
    // The length counts bytes, not characters, and no terminator follows.
    U30(uint32_t(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

AbcBytes& AbcBytes::Bytes(const std::vector<uint8_t>& bytes)
{
    // Writes no length; a caller whose field needs one writes it first.
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

AbcCode::Label AbcCode::NewLabel()
{
    // SIZE_MAX marks a label as unbound until Bind stores an offset, and Finish checks for it.
    labels_.push_back(SIZE_MAX);
    return labels_.size() - 1;
}

AbcCode& AbcCode::Bind(Label label)
{
    // A label not made by this object's NewLabel makes at() throw. Binding a label twice keeps the
    // later position.
    labels_.at(label) = code_.bytes().size();
    return *this;
}

AbcCode& AbcCode::Op(uint8_t opcode)
{
    code_.U8(opcode);
    return *this;
}

AbcCode& AbcCode::U8(uint8_t value)
{
    code_.U8(value);
    return *this;
}

AbcCode& AbcCode::U30(uint32_t value)
{
    code_.U30(value);
    return *this;
}

AbcCode& AbcCode::Branch(uint8_t opcode, Label target)
{
    code_.U8(opcode);
    const size_t at = code_.bytes().size();
    code_.S24(0);
    // The offset counts from behind the three offset bytes: with the opcode at 10, the field is at
    // 11 and the base is 14.
    fixups_.push_back({at, at + 3, target});
    return *this;
}

AbcCode& AbcCode::LookupSwitch(Label defaultTarget, const std::vector<Label>& cases)
{
    // The count is written less one, so an empty list would wrap round to 0xFFFFFFFF.
    if (cases.empty()) throw std::logic_error("lookupswitch needs at least one case");
    const size_t start = code_.bytes().size();
    code_.U8(0x1B);
    // Each fixup must be recorded before its placeholder is written, because the current size is
    // then the field's position. All of them share the opcode's offset as their base.
    fixups_.push_back({code_.bytes().size(), start, defaultTarget});
    code_.S24(0);
    code_.U30(uint32_t(cases.size() - 1));
    for (Label c : cases) {
        fixups_.push_back({code_.bytes().size(), start, c});
        code_.S24(0);
    }
    return *this;
}

std::vector<uint8_t> AbcCode::Finish() const
{
    // Patches a copy, so the builder keeps its zero placeholders and can be extended and finished
    // again.
    std::vector<uint8_t> code = code_.bytes();
    for (const Fixup& f : fixups_) {
        const size_t target = labels_.at(f.target);
        if (target == SIZE_MAX) throw std::logic_error("branch to a label that was never bound");
        // Subtracts in signed 64 bits so that backward branches work: target 4 from base 14 is
        // -10, stored as F6 FF FF. The distance is not checked against the 24-bit range.
        const auto offset = uint32_t(int64_t(target) - int64_t(f.base));
        code[f.at] = uint8_t(offset);
        code[f.at + 1] = uint8_t(offset >> 8);
        code[f.at + 2] = uint8_t(offset >> 16);
    }
    return code;
}

AbcTrait AbcTrait::Slot(uint32_t name, uint32_t type, uint32_t value, uint8_t valueKind)
{
    // The kind stays 0; a caller wanting the other slot-like kind, 6, sets it on the result. The
    // value kind is written only if value is not 0.
    AbcTrait t;
    t.name = name;
    t.typeName = type;
    t.valueIndex = value;
    t.valueKind = valueKind;
    return t;
}

AbcTrait AbcTrait::Method(uint8_t kind, uint32_t name, uint32_t method)
{
    AbcTrait t;
    t.name = name;
    t.kind = kind;
    t.methodIndex = method;
    return t;
}

AbcTrait AbcTrait::Class(uint32_t name, uint32_t classIndex)
{
    AbcTrait t;
    t.name = name;
    t.kind = 4;
    t.classIndex = classIndex;
    return t;
}

uint32_t AbcAsm::Int(int32_t value) { return Intern(ints_, value); }
uint32_t AbcAsm::UInt(uint32_t value) { return Intern(uints_, value); }

uint32_t AbcAsm::Double(double value)
{
    // Compares bits instead of using ==, so a NaN finds its earlier entry and 0.0 and -0.0 keep
    // separate ones.
    for (size_t i = 0; i < doubles_.size(); ++i)
        if (std::bit_cast<uint64_t>(doubles_[i]) == std::bit_cast<uint64_t>(value)) return uint32_t(i + 1);
    doubles_.push_back(value);
    return uint32_t(doubles_.size());
}

uint32_t AbcAsm::String(std::string_view text) { return Intern(strings_, std::string(text)); }

uint32_t AbcAsm::Namespace(uint8_t kind, std::string_view name)
{
    // Interns the name first, so this call can add to the string pool as well.
    return Intern(namespaces_, std::pair<uint8_t, uint32_t>(kind, String(name)));
}

// Sets compare in order, so {1, 2} and {2, 1} become two entries.
uint32_t AbcAsm::NamespaceSet(const std::vector<uint32_t>& namespaces) { return Intern(namespaceSets_, namespaces); }

uint32_t AbcAsm::Multiname(uint8_t kind, std::initializer_list<uint32_t> fields)
{
    // The entry is interned in its encoded form, so entries of all kinds share one table: kind
    // 0x07 with fields 1 and 2 is stored as 07 01 02.
    AbcBytes entry;
    entry.U8(kind);
    for (uint32_t f : fields) entry.U30(f);
    return Intern(multinames_, entry.bytes());
}

uint32_t AbcAsm::AddMethod(AbcMethod method)
{
    // Not interned: two equal signatures get two indexes, so each can have a body of its own.
    methods_.push_back(std::move(method));
    return uint32_t(methods_.size() - 1);
}

uint32_t AbcAsm::AddMetadata(uint32_t name, std::vector<std::pair<uint32_t, uint32_t>> items)
{
    metadata_.emplace_back(name, std::move(items));
    return uint32_t(metadata_.size() - 1);
}

uint32_t AbcAsm::AddClass(AbcClass c)
{
    classes_.push_back(std::move(c));
    return uint32_t(classes_.size() - 1);
}

uint32_t AbcAsm::AddScript(uint32_t init, std::vector<AbcTrait> traits)
{
    scripts_.emplace_back(init, std::move(traits));
    return uint32_t(scripts_.size() - 1);
}

uint32_t AbcAsm::AddBody(AbcBody body)
{
    bodies_.push_back(std::move(body));
    return uint32_t(bodies_.size() - 1);
}

uint32_t AbcAsm::AddMethodWithBody(std::vector<uint8_t> code)
{
    const uint32_t method = AddMethod({});
    // The body keeps the defaults of one stack slot, one local and one scope. Code that needs more
    // has to go through AddMethod and AddBody.
    AbcBody body;
    body.method = method;
    body.code = std::move(code);
    AddBody(std::move(body));
    return method;
}

std::vector<uint8_t> AbcAsm::BuildDoAbc2(uint32_t flags, std::string_view name) const
{
    AbcBytes out;
    // The flags take four fixed bytes, unlike the u30 fields of the block. The name has no length,
    // so a zero byte inside it would end it early.
    out.U32(flags);
    out.bytes().insert(out.bytes().end(), name.begin(), name.end());
    out.U8(0);
    out.Bytes(Build());
    return out.bytes();
}

std::vector<uint8_t> AbcAsm::Build() const
{
    // The block holds no offsets or tags to find a table by, so the order of the sections below is
    // part of the format.
    AbcBytes out;
    out.U16(minorVersion).U16(majorVersion);

    out.U30(PoolCount(ints_.size()));
    for (int32_t v : ints_) out.S32(v);
    out.U30(PoolCount(uints_.size()));
    for (uint32_t v : uints_) out.U30(v);
    out.U30(PoolCount(doubles_.size()));
    for (double v : doubles_) out.Double(v);
    out.U30(PoolCount(strings_.size()));
    for (const std::string& s : strings_) out.String(s);
    out.U30(PoolCount(namespaces_.size()));
    for (const auto& [kind, name] : namespaces_) out.U8(kind).U30(name);
    out.U30(PoolCount(namespaceSets_.size()));
    for (const auto& set : namespaceSets_) {
        out.U30(uint32_t(set.size()));
        for (uint32_t ns : set) out.U30(ns);
    }
    out.U30(PoolCount(multinames_.size()));
    for (const auto& m : multinames_) out.Bytes(m);

    out.U30(uint32_t(methods_.size()));
    for (const AbcMethod& m : methods_) {
        uint8_t flags = m.flags;
        // The flag bits follow from the lists, so a method with optional values or names cannot be
        // written without the bit that announces them.
        if (!m.optionalValues.empty()) flags |= 0x08;
        if (!m.paramNames.empty()) flags |= 0x80;
        out.U30(uint32_t(m.paramTypes.size())).U30(m.returnType);
        for (uint32_t t : m.paramTypes) out.U30(t);
        out.U30(m.name).U8(flags);
        if (flags & 0x08) {
            out.U30(uint32_t(m.optionalValues.size()));
            for (const auto& [value, kind] : m.optionalValues) out.U30(value).U8(kind);
        }
        // No count is written for the names; a reader takes the parameter count, so paramNames
        // needs one entry per parameter.
        if (flags & 0x80)
            for (uint32_t n : m.paramNames) out.U30(n);
    }

    out.U30(uint32_t(metadata_.size()));
    for (const auto& [name, items] : metadata_) {
        out.U30(name).U30(uint32_t(items.size()));
        // All keys come first, then all values: the items (1, 2) and (3, 4) are written as 1 3 2
        // 4.
        for (const auto& item : items) out.U30(item.first);
        for (const auto& item : items) out.U30(item.second);
    }

    out.U30(uint32_t(classes_.size()));
    for (const AbcClass& c : classes_) {
        const uint8_t flags = uint8_t(c.flags | (c.protectedNs ? 0x08 : 0));
        out.U30(c.name).U30(c.superName).U8(flags);
        if (flags & 0x08) out.U30(c.protectedNs);
        out.U30(uint32_t(c.interfaces.size()));
        for (uint32_t i : c.interfaces) out.U30(i);
        out.U30(c.instanceInit);
        WriteTraits(out, c.instanceTraits);
    }
    // The static halves follow once all instance halves are written. They have no count of their
    // own and rely on the same class order.
    for (const AbcClass& c : classes_) {
        out.U30(c.classInit);
        WriteTraits(out, c.staticTraits);
    }

    out.U30(uint32_t(scripts_.size()));
    for (const auto& [init, traits] : scripts_) {
        out.U30(init);
        WriteTraits(out, traits);
    }

    out.U30(uint32_t(bodies_.size()));
    for (const AbcBody& b : bodies_) {
        out.U30(b.method).U30(b.maxStack).U30(b.localCount).U30(b.initScopeDepth).U30(b.maxScopeDepth);
        out.U30(uint32_t(b.code.size())).Bytes(b.code);
        out.U30(uint32_t(b.exceptions.size()));
        for (const AbcException& e : b.exceptions) out.U30(e.from).U30(e.to).U30(e.target).U30(e.type).U30(e.varName);
        WriteTraits(out, b.traits);
    }
    return out.bytes();
}

} // namespace test

} // namespace kvx
