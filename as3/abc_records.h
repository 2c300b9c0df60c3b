// The records of an ABC block as the model keeps them: method signatures,
// method bodies with their exception handlers, traits, metadata and scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

class AS3AbcFile;
struct AS3MethodBody;

struct AS3TraitInfo {
    // Low four bits of the kind byte.
    enum Kind : uint8_t { Slot = 0, Method = 1, Getter = 2, Setter = 3, Class = 4, Function = 5, Const = 6 };
    static constexpr uint8_t kHasMetadata = 0x40;

    uint8_t Kind() const { return kindByte & 0x0F; }
    // On the low three bits of the kind: slot or const; method, getter,
    // setter or function; class.
    bool IsSlotLike() const { return (kindByte & 7) == Slot || (kindByte & 7) == Const; }
    bool IsMethodLike() const
    {
        const int kind = kindByte & 7;
        return kind == Method || kind == Getter || kind == Setter || kind == Function;
    }
    bool IsClass() const { return (kindByte & 7) == Class; }

    uint32_t name = 0;      // multiname index
    uint8_t kindByte = 0;   // as stored
    uint32_t slotId = 0;
    uint32_t typeName = 0;  // multiname index (slot, const)
    uint32_t valueIndex = 0;
    uint8_t valueKind = 0;  // only stored when valueIndex is not 0
    uint32_t dispId = 0;
    uint32_t methodIndex = 0;
    uint32_t classIndex = 0;
    std::vector<uint32_t> metadata;  // metadata indexes
    bool isStatic = false;  // a trait of a class_info
    uint32_t order = 0;     // number of the trait in block order
};

struct AS3OptionalValue {
    uint8_t kind = 0;
    uint32_t value = 0;  // pool index for the kind
};

struct AS3MethodInfo {
    static constexpr uint8_t kNeedArguments = 0x01;
    static constexpr uint8_t kNeedRest = 0x04;
    static constexpr uint8_t kHasOptional = 0x08;
    static constexpr uint8_t kHasParamNames = 0x80;

    uint32_t index = 0;
    uint32_t name = 0;  // string index
    uint8_t flags = 0;
    uint32_t returnType = 0;               // multiname index
    std::vector<uint32_t> paramTypes;      // multiname indexes
    std::vector<uint32_t> paramNames;      // string indexes
    std::vector<AS3OptionalValue> optionalValues;
    // Name (multiname index) of the method, getter, setter or function trait
    // that binds the method; -1 until one does.
    int64_t traitName = -1;
    // Block-order number of the first trait binding the method, the one that
    // writes it in full; -1 when none does.
    int64_t ownerTrait = -1;
    std::vector<const AS3MethodBody*> bodies;  // the first is the one used
    const AS3AbcFile* owner = nullptr;
    bool isStatic = false;  // bound by a class_info trait
};

struct AS3ExceptionInfo {
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t target = 0;
    uint32_t type = 0;     // multiname index
    uint32_t varName = 0;  // multiname index
};

struct AS3MethodBody {
    uint32_t method = 0;
    uint32_t maxStack = 0;
    uint32_t localCount = 0;
    uint32_t initScopeDepth = 0;
    uint32_t maxScopeDepth = 0;
    size_t codeStart = 0;  // offset of the code inside the block
    std::vector<uint8_t> code;
    std::vector<AS3ExceptionInfo> exceptions;
    std::vector<AS3TraitInfo> traits;
};

struct AS3MetadataInfo {
    uint32_t name = 0;             // string index
    std::vector<uint32_t> keys;    // string indexes
    std::vector<uint32_t> values;  // string indexes, same order as the keys
};

struct AS3ScriptInfo {
    uint32_t init = 0;  // method index
    std::vector<AS3TraitInfo> traits;
};

} // namespace kvx
