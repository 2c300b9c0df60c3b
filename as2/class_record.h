// What the member handlers learn of an ActionScript 2 class while decoding
// the guarded block the compiler made of it; the class pass rebuilds the
// class from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

struct As2ClassRecord {
    // Inside a function body neither register holds the class (register 0
    // may: the compiler keeps the constructor there).
    static constexpr int kNoRegister = -1;
    int PrototypeRegister = 0;
    int ConstructorRegister = 0;
    // The dotted class name.
    std::string ClassPath;
    uint8_t HasExtends = 0;
    uint8_t HasImplements = 0;
    std::vector<std::string> ExtendsNames;
    std::vector<std::string> ImplementsNames;
    // Members read or called on the class: those never assigned are declared.
    std::vector<std::string> InstanceMemberNames;
    std::vector<std::string> AssignedInstanceMembers;
    std::vector<std::string> StaticMemberNames;
    std::vector<std::string> AssignedStaticMembers;
    // Methods as declared ("get x" for an accessor), and the accessors' member names.
    std::vector<std::string> MethodNames;
    std::vector<std::string> AccessorNames;
};

} // namespace kvx
