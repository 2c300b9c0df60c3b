// Reads hand-assembled blocks and writes their classes, for the writer tests.
#pragma once

#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "support/abc_asm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace test {

inline std::unique_ptr<AS3AbcFile> ReadBlock(const AbcAsm& abc)
{
    const std::vector<uint8_t> bytes = abc.Build();
    auto file = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
    file->Parse(false);
    return file;
}

// The source file of a class, with the views' layout unless told otherwise.
inline std::string SourceOf(const AS3AbcFile& file, size_t classIndex, int mode = AS3_SOURCE,
                            uint8_t endComments = 1, int braceOnSameLine = 0)
{
    return file.GetClassSource(classIndex)->GetSourceText(1, mode, endComments, braceOnSameLine, 4);
}

// A method with a body of the given code (none: a method without a body).
inline uint32_t MethodWithBody(AbcAsm& abc, AbcMethod signature, std::vector<uint8_t> code, uint32_t localCount = 4,
                               std::vector<AbcException> exceptions = {}, std::vector<AbcTrait> traits = {})
{
    const uint32_t method = abc.AddMethod(std::move(signature));
    AbcBody body;
    body.method = method;
    body.localCount = localCount;
    body.code = std::move(code);
    body.exceptions = std::move(exceptions);
    body.traits = std::move(traits);
    abc.AddBody(body);
    return method;
}

} // namespace test

} // namespace kvx
