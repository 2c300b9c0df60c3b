// korvex-cli abc FILE: for each ABC block of the movie (DoABC and DoABC2
// records, in walk order) a header line, the table counts, the text of every
// multiname and the full name of every class. Pool table counts include
// entry 0, as the file's own counts do.
#include "commands.h"
#include "swf/records/tag_code.h"

#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "swf/parse/swf_parse.h"

#include <cstdio>
#include <string>

namespace kvx {

namespace cli {

namespace {

void PrintBlock(size_t number, const AS3AbcFile& file)
{
    const AS3ConstantPool& pool = file.GetConstantPool();
    std::printf("abc %zu: %s at %zu, %zu bytes, version %u.%u, Flex application %s\n", number,
                file.GetTagCode() == TagCode::DoAbc2 ? "DoABC2" : "DoABC", file.GetOffset(), file.GetSize(),
                unsigned(file.GetMajorVersion()), unsigned(file.GetMinorVersion()),
                file.IsFlexApplication() ? "yes" : "no");
    std::printf("pool: int %zu, uint %zu, double %zu, string %zu, namespace %zu, namespace set %zu, multiname %zu\n",
                pool.ints.size(), pool.uints.size(), pool.doubles.size(), pool.strings.size(), pool.namespaces.size(),
                pool.namespaceSets.size(), pool.multinames.size());
    std::printf("tables: method %zu, metadata %zu, class %zu, script %zu, method body %zu\n",
                file.GetMethodInfos().size(), file.GetMetadata().size(), file.GetClassSources().size(),
                file.GetScripts().size(), file.GetMethodBodies().size());
    for (uint32_t i = 1; i < pool.multinames.size(); ++i)
        std::printf("multiname %u: %s\n", unsigned(i), pool.GetMultinameText(i).c_str());
    for (const AS3ClassSource& c : file.GetClassSources())
        std::printf("class %u: %s\n", unsigned(c.classIndex), c.GetFullName().c_str());
}

} // namespace

int RunAbc(const Args& args)
{
    if (args.size() != 1) return FailUsage("abc FILE");
    const std::string& path = args[0];
    CMySWFParse parse;
    if (!LoadMovie(parse, path)) return kBadInput;

    int status = kOk;
    size_t number = 0;
    for (const auto& file : kvx::MakeAbcFiles(parse)) {
        file->Parse(false);
        PrintBlock(++number, *file);
        // One error line for the first damaged block; the others still print.
        if (file->IsTruncated() && status == kOk) {
            std::fflush(stdout);
            status = FailInput(path, "abc " + std::to_string(number) + ": " + file->GetError());
        }
    }
    return std::fflush(stdout) == 0 ? status : kBadInput;
}

} // namespace cli

} // namespace kvx
