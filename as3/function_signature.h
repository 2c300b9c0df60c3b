// The first line of an ActionScript 3 function.
#pragma once

#include <iosfwd>
#include <string>

class AS3AbcFile;
struct AS3MethodInfo;

struct AS3Function {
    // Modifiers, "function", the name, the parameters with their types and
    // default values ("... args" for a rest parameter), then " : " and the
    // return type when the method has one. Without `withParameters` the
    // parameters are a cut marker.
    static void WriteSignature(std::ostream& out, const AS3AbcFile& file, const AS3MethodInfo& method,
                               const std::string& name, const std::string& modifiers, bool withParameters);
};
