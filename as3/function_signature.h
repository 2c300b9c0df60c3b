// The first line of an ActionScript 3 function and the names of its parameters.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace kvx {

class AS3SourceWriter;
class As3DecodedBody;
struct AS3MethodInfo;

struct AS3Function {
    // Modifiers, "function", the name, the parameters with their types and
    // default values ("... args" for a rest parameter), then " : " and the
    // return type when the method has one. Without `withParameters` the
    // parameters are a cut marker.
    static void WriteSignature(std::ostream& out, AS3SourceWriter& writer, const AS3MethodInfo& method,
                               const std::string& name, const std::string& modifiers, bool withParameters);
    // Parameter i (from 0): "event" when it is the first and its type name
    // (through the writer's class being written; without a writer the full
    // text) ends in "Event", else "param" + (i + 1); "" past the parameters.
    // The names stored in the file are not used.
    static std::string ParamName(AS3SourceWriter* writer, const AS3MethodInfo& method, size_t i);
    // Every parameter's name, then "args" with NEED_REST, or else
    // "arguments" with NEED_ARGUMENTS (a parameter copied into a closure
    // variable at the start, the rest one too, takes the variable's name).
    // decoded: the method's body decoded already, else null.
    static std::vector<std::string> ParamNames(AS3SourceWriter* writer, const AS3MethodInfo& method,
                                               const As3DecodedBody* decoded = nullptr);
};

} // namespace kvx
