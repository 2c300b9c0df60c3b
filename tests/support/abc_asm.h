// Builds ABC blocks for tests: a constant pool with interned entries, method
// signatures, metadata, classes, scripts and method bodies whose branches are
// written against labels.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

// Appends ABC fields in their wire form.
class AbcBytes {
public:
    AbcBytes& U8(uint8_t value);
    AbcBytes& U16(uint16_t value);
    AbcBytes& U32(uint32_t value);
    AbcBytes& U30(uint32_t value);  // also u32 and, through S32, negative ints
    AbcBytes& S32(int32_t value) { return U30(uint32_t(value)); }
    AbcBytes& S24(int32_t value);
    AbcBytes& Double(double value);
    AbcBytes& String(std::string_view text);  // u30 length, then the bytes
    AbcBytes& Bytes(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The code of one method body. Branch offsets are filled in by Finish.
class AbcCode {
public:
    using Label = size_t;

    Label NewLabel();
    AbcCode& Bind(Label label);  // the label marks the next instruction
    AbcCode& Op(uint8_t opcode);
    AbcCode& U8(uint8_t value);
    AbcCode& U30(uint32_t value);
    // A jump or conditional branch: the offset counts from the end of the instruction.
    AbcCode& Branch(uint8_t opcode, Label target);
    // lookupswitch: the offsets count from the start of the instruction.
    AbcCode& LookupSwitch(Label defaultTarget, const std::vector<Label>& cases);

    // The offset of the next instruction (exception ranges are written in offsets).
    uint32_t Position() const { return uint32_t(code_.bytes().size()); }
    std::vector<uint8_t> Finish() const;

private:
    struct Fixup {
        size_t at;    // where the s24 goes
        size_t base;  // where the offset counts from
        Label target;
    };
    AbcBytes code_;
    std::vector<size_t> labels_;
    std::vector<Fixup> fixups_;
};

struct AbcTrait {
    uint32_t name = 0;
    uint8_t kind = 0;  // low four bits; 0x40 is added when metadata is given
    uint32_t slotId = 0;
    uint32_t typeName = 0;
    uint32_t valueIndex = 0;
    uint8_t valueKind = 0;
    uint32_t dispId = 0;
    uint32_t methodIndex = 0;
    uint32_t classIndex = 0;
    std::vector<uint32_t> metadata{};

    static AbcTrait Slot(uint32_t name, uint32_t type, uint32_t value = 0, uint8_t valueKind = 0);
    // kind 1 method, 2 getter, 3 setter, 5 function
    static AbcTrait Method(uint8_t kind, uint32_t name, uint32_t method);
    static AbcTrait Class(uint32_t name, uint32_t classIndex);
};

struct AbcMethod {
    std::vector<uint32_t> paramTypes{};
    uint32_t returnType = 0;
    uint32_t name = 0;
    uint8_t flags = 0;  // 0x08 and 0x80 are added when optional values or names are given
    std::vector<std::pair<uint32_t, uint8_t>> optionalValues{};  // value index, kind
    std::vector<uint32_t> paramNames{};
};

struct AbcClass {
    uint32_t name = 0;
    uint32_t superName = 0;
    uint8_t flags = 0;  // 0x08 is added when a protected namespace is given
    uint32_t protectedNs = 0;
    std::vector<uint32_t> interfaces{};
    uint32_t instanceInit = 0;
    std::vector<AbcTrait> instanceTraits{};
    uint32_t classInit = 0;
    std::vector<AbcTrait> staticTraits{};
};

struct AbcException {
    uint32_t from = 0, to = 0, target = 0, type = 0, varName = 0;
};

struct AbcBody {
    uint32_t method = 0;
    uint32_t maxStack = 1, localCount = 1, initScopeDepth = 0, maxScopeDepth = 1;
    std::vector<uint8_t> code{};
    std::vector<AbcException> exceptions{};
    std::vector<AbcTrait> traits{};
};

class AbcAsm {
public:
    // Constant pool; each returns the entry's index, reusing an equal entry.
    uint32_t Int(int32_t value);
    uint32_t UInt(uint32_t value);
    uint32_t Double(double value);
    uint32_t String(std::string_view text);
    uint32_t Namespace(uint8_t kind, std::string_view name);
    uint32_t PackageNamespace(std::string_view name) { return Namespace(0x16, name); }
    uint32_t NamespaceSet(const std::vector<uint32_t>& namespaces);
    // A multiname of any kind with its fields (u30 each) as written.
    uint32_t Multiname(uint8_t kind, std::initializer_list<uint32_t> fields);
    uint32_t QName(uint32_t ns, std::string_view name) { return Multiname(0x07, {ns, String(name)}); }
    uint32_t QName(std::string_view package, std::string_view name) { return QName(PackageNamespace(package), name); }
    uint32_t TypeName(uint32_t base, uint32_t param) { return Multiname(0x1D, {base, 1, param}); }

    uint32_t AddMethod(AbcMethod method);
    uint32_t AddMetadata(uint32_t name, std::vector<std::pair<uint32_t, uint32_t>> items);
    uint32_t AddClass(AbcClass c);
    uint32_t AddScript(uint32_t init, std::vector<AbcTrait> traits);
    uint32_t AddBody(AbcBody body);
    // A method without parameters whose one body holds the code; its index.
    uint32_t AddMethodWithBody(std::vector<uint8_t> code);

    // The block as a DoABC record holds it, and as a DoABC2 record does
    // (flags and a zero-terminated name first).
    std::vector<uint8_t> Build() const;
    std::vector<uint8_t> BuildDoAbc2(uint32_t flags = 1, std::string_view name = "") const;

    uint16_t minorVersion = 16;
    uint16_t majorVersion = 46;

private:
    std::vector<int32_t> ints_;
    std::vector<uint32_t> uints_;
    std::vector<double> doubles_;
    std::vector<std::string> strings_;
    std::vector<std::pair<uint8_t, uint32_t>> namespaces_;
    std::vector<std::vector<uint32_t>> namespaceSets_;
    std::vector<std::vector<uint8_t>> multinames_;  // encoded
    std::vector<AbcMethod> methods_;
    std::vector<std::pair<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>>> metadata_;
    std::vector<AbcClass> classes_;
    std::vector<std::pair<uint32_t, std::vector<AbcTrait>>> scripts_;
    std::vector<AbcBody> bodies_;
};

} // namespace test

} // namespace kvx
