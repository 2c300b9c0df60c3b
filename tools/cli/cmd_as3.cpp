// korvex-cli as3 FILE --out DIR [--pcode|--bytes]: writes every class of
// every ABC block of the movie (each class declared outside a package block
// goes into the file of its script's public class), and every public
// package-level function, variable, constant and namespace, as
//
//   DIR/<package folders>/<Class or name>.as
//
// with decompiled bodies, or their p-code listings without (--pcode) or with
// (--bytes) the raw bytes. Names pass the path sanitiser. For each block one
// line:
//
//   abc <n>: <classes> classes, <methods> methods, <seconds> s
//
// The exit status is 0 when every block was read and every file written;
// otherwise 1, with one line on stderr for the first failure.
#include "commands.h"

#include "as3/abc_file.h"
#include "as3/movie_abc_files.h"
#include "as3/source_files.h"
#include "exportkit/class_files.h"
#include "exportkit/class_paths.h"
#include "swf/parse/swf_parse.h"
#include "util/file_replace_batch.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kvx {

namespace cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kAs3Usage = "as3 FILE --out DIR [--pcode|--bytes]";

struct As3Options {
    std::string path;
    std::string out;
    int mode = AS3_SOURCE;
};

bool ParseAs3Options(const Args& args, As3Options& options)
{
    bool haveMode = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out" && i + 1 < args.size() && options.out.empty()) {
            options.out = args[++i];
            if (options.out.empty()) return false;
        } else if ((arg == "--pcode" || arg == "--bytes") && !haveMode) {
            options.mode = arg == "--pcode" ? AS3_PCODE : AS3_PCODE_BYTES;
            haveMode = true;
        } else if (!arg.starts_with("--") && options.path.empty()) {
            options.path = arg;
        } else {
            return false;
        }
    }
    return !options.path.empty() && !options.out.empty();
}

} // namespace

int RunAs3(const Args& args)
{
    As3Options options;
    if (!ParseAs3Options(args, options)) return FailUsage(kAs3Usage);
    CMySWFParse parse;
    if (!LoadMovie(parse, options.path)) return kBadInput;

    const fs::path folder(options.out);
    // Files already in the folder are replaced together at the end.
    kvx::FileReplaceBatch files;
    std::string failure;
    size_t number = 0;
    for (const auto& file : kvx::MakeAbcFiles(parse)) {
        ++number;
        const auto start = std::chrono::steady_clock::now();
        file->Parse(false);
        if (file->IsTruncated() && failure.empty())
            failure = "abc " + std::to_string(number) + ": " + file->GetError();
        size_t classes = 0;
        kvx::ClassFileTexts texts(*file, options.mode);
        for (const AS3SourceFile& source : ListSourceFiles(*file)) {
            const std::string error = kvx::WriteClassFile(folder, kvx::SafeClassFilePath(source.package, source.name),
                                                          texts.Text(source), false);
            if (error.empty() && source.classSource) ++classes;
            if (!error.empty() && failure.empty()) failure = error;
        }
        const uint64_t bodies = texts.Bodies();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("abc %zu: %zu classes, %llu methods, %.3f s\n", number, classes,
                    static_cast<unsigned long long>(bodies), seconds);
    }
    if (!files.Commit() && failure.empty()) failure = options.out + ": cannot write the files (no old file was replaced)";
    if (std::fflush(stdout) != 0) return kBadInput;
    return failure.empty() ? kOk : FailInput(options.path, failure);
}

} // namespace cli

} // namespace kvx
