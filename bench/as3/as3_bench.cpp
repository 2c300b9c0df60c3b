// ActionScript 3 class text: methods written per second over every class of
// the test movies (goal: every movie's classes in under 1 s) and over a
// generated block of 5,000 classes and 50,000 methods (goal: under 10 s),
// with the peak memory; and the listing of a lookupswitch that claims
// 0x3FFFFFFF cases in a 20-byte body (goal: under 100 ms). Run it from a
// release build:
//
//   build/release/bench/bench_as3
#include "script/code_formatter.h"
#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/opcode_codes.h"
#include "as3/source_writer.h"
#include "../as3_opcode.h"
#include "support/abc_asm.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

using bench::As3Opcode;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Peak resident memory of this process since ResetPeakMemory, in bytes.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The kernel gives the VmHWM value in kB, hence the factor 1024. stoull skips the padding before
// the number and stops at the unit after it. If the file can't be opened or has no such line, the
// result is 0.
uint64_t PeakMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// Tallies of one WriteClasses run, or of the whole corpus once Corpus has added them up. The
// seconds cover the writing of text only, not the reading or parsing of a block.
struct Written {
    uint64_t methods = 0;
    uint64_t bytes = 0;
    double seconds = 0;
};

// Every class of the block as its source file, as korvex-cli as3 writes them.
Written WriteClasses(const AS3AbcFile& file, int mode)
{
    Written written;
    const auto start = Clock::now();
    for (const AS3ClassSource& c : file.GetClassSources()) {
        // A private class adds neither bytes nor methods by itself, while the class count that
        // Generated prints is the length of the unfiltered list.
        if (c.isPrivate) continue;
        // Each class gets its own writer, as the sum below needs the number of bodies written for
        // this class alone. GetBodiesWritten is read after GetSourceText, which does the writing.
        AS3SourceWriter writer(file);
        writer.SetOutputMode(mode);
        written.bytes += writer.GetSourceText(c, 1).size();
        written.methods += writer.GetBodiesWritten();
    }
    written.seconds = SecondsSince(start);
    return written;
}

void Corpus()
{
    Written total;
    double slowest = 0;
    std::string slowestMovie;
    for (const auto& path : test::CorpusMovies()) {
        // All blocks of a movie are parsed before the first one is written, so parsing stays out
        // of the times that WriteClasses takes.
        std::vector<std::unique_ptr<AS3AbcFile>> files;
        for (const test::MovieAbcBlock& block : test::ReadMovieAbcBlocks(path.string()).blocks) {
            files.push_back(std::make_unique<AS3AbcFile>(block.body.data(), block.body.size(), block.code, nullptr));
            files.back()->Parse(false);
        }
        double movieSeconds = 0;
        for (const auto& file : files) {
            const Written written = WriteClasses(*file, AS3_SOURCE);
            total.methods += written.methods;
            total.bytes += written.bytes;
            movieSeconds += written.seconds;
        }
        total.seconds += movieSeconds;
        // The goal is set per movie, so the comparison uses the sum over all of a movie's blocks,
        // not a single block. On a tie the earlier movie keeps its place.
        if (movieSeconds > slowest) {
            slowest = movieSeconds;
            slowestMovie = path.filename().string();
        }
    }
    std::printf("corpus: %llu methods in %.3f s, %.0f methods/s, %.1f MB of text; slowest movie %s: %.3f s\n",
                static_cast<unsigned long long>(total.methods), total.seconds, double(total.methods) / total.seconds,
                double(total.bytes) / 1e6, slowestMovie.c_str(), slowest);
}

// 5,000 classes in 50 packages, each with a field, a constructor and nine
// methods whose bodies call, compute, branch and build literals.
std::vector<uint8_t> GeneratedBlock()
{
    // Nine methods and the constructor make ten bodies per class, 50,000 in all. The class and
    // script initializers are added as methods without a body.
    constexpr int kClasses = 5000;
    constexpr int kMethodsPerClass = 9;
    test::AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    const uint32_t intType = abc.QName("", "int");
    const uint32_t stringType = abc.QName("", "String");
    const uint32_t voidType = abc.QName("", "void");
    const uint32_t trace = abc.QName(pub, "trace");
    const uint32_t count = abc.QName(pub, "count");
    const uint32_t label = abc.QName(pub, "label");
    const uint32_t event = abc.QName("flash.events", "Event");
    const uint32_t text = abc.String("value: ");

    test::AbcCode code;
    // The branch is emitted before its target is known, so the label must be bound before Finish.
    const auto skip = code.NewLabel();
    const uint8_t getLocal1 = As3Opcode("getlocal <1>"), getLocal2 = As3Opcode("getlocal <2>"),
                  pushString = As3Opcode("pushstring"), add = As3Opcode("add");
    code.Op(kOpGetLocal0).Op(kOpPushScope);
    code.Op(kOpFindPropStrict).U30(trace).Op(pushString).U30(text).Op(getLocal1).Op(add);
    code.Op(kOpCallPropVoid).U30(trace).U30(1);  // trace("value: " + a)
    // The first `this` stays on the stack as the receiver for setproperty; getproperty uses up the
    // second one.
    code.Op(kOpGetLocal0).Op(kOpGetLocal0).Op(As3Opcode("getproperty")).U30(count).Op(kOpPushByte).U8(1).Op(add);
    code.Op(kOpSetProperty).U30(count);  // this.count = this.count + 1
    // iflt jumps when the comparison holds, so the assignment to label is what runs otherwise: a =
    // 9 goes to skip, a = 10 falls through.
    code.Op(getLocal1).Op(kOpPushByte).U8(10).Branch(As3Opcode("iflt"), skip);  // if (a < 10)
    // newobject with a count of 1 takes one name and value pair and leaves the `this` below it for
    // setproperty.
    code.Op(kOpGetLocal0).Op(pushString).U30(text).Op(getLocal2).Op(As3Opcode("newobject")).U30(1);
    code.Op(kOpSetProperty).U30(label);  // this.label = {value: b}
    code.Bind(skip).Op(kOpReturnVoid);
    const std::vector<uint8_t> body = code.Finish();

    for (int k = 0; k < kClasses; ++k) {
        // Classes go round the packages, 100 to each: class 51 becomes gen.p1.C51. The class
        // number keeps the names distinct.
        const uint32_t name = abc.QName("gen.p" + std::to_string(k % 50), "C" + std::to_string(k));
        auto method = [&](test::AbcMethod signature) {
            const uint32_t m = abc.AddMethod(std::move(signature));
            // The shared body uses registers 0 to 2, so 4 locals are enough, also for the
            // constructor, which runs the same code without declaring the two parameters.
            abc.AddBody({.method = m, .localCount = 4, .code = body});
            return m;
        };
        const uint32_t ctor = method({});
        std::vector<test::AbcTrait> traits = {test::AbcTrait::Slot(count, intType),
                                              test::AbcTrait::Slot(label, abc.QName("", "Object"))};
        // m0 takes an Event and m1 to m8 an int, so each class also refers to a parameter type
        // from another package.
        for (int j = 0; j < kMethodsPerClass; ++j)
            traits.push_back(test::AbcTrait::Method(
                1, abc.QName(pub, "m" + std::to_string(j)),
                method({.paramTypes = {j == 0 ? event : intType, stringType}, .returnType = voidType})));
        const uint32_t c = abc.AddClass({.name = name,
                                         .superName = abc.QName("flash.display", "Sprite"),
                                         .flags = 0x01,
                                         .instanceInit = ctor,
                                         .instanceTraits = std::move(traits),
                                         .classInit = abc.AddMethod({})});
        // One script per class, whose trait ties the class name to the index that AddClass
        // returned.
        abc.AddScript(abc.AddMethod({}), {test::AbcTrait::Class(name, c)});
    }
    return abc.Build();
}

void Generated()
{
    std::printf("building the generated block...\n");
    const std::vector<uint8_t> bytes = GeneratedBlock();
    AS3AbcFile file(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
    file.Parse(false);
    // Resetting here drops the peak of building and parsing, but the memory still held for the
    // block and the parsed file counts. There is one reset for both modes, so the second figure
    // can't be lower than the first.
    ResetPeakMemory();
    for (const int mode : {AS3_SOURCE, AS3_PCODE}) {
        const Written written = WriteClasses(file, mode);
        std::printf("generated, mode %d: %zu classes, %llu methods in %.3f s, %.0f methods/s, %.1f MB of text, "
                    "peak memory %.1f MB\n",
                    mode, file.GetClassSources().size(), static_cast<unsigned long long>(written.methods),
                    written.seconds, double(written.methods) / written.seconds, double(written.bytes) / 1e6,
                    double(PeakMemory()) / 1e6);
    }
}

void HugeLookupSwitch()
{
    // The count takes five bytes, FF FF FF FF 03: four groups of seven set bits, then 3 shifted
    // left by 28, which gives 0x3FFFFFFF. Only 11 bytes follow it, so a listing that trusted the
    // count would run far past the body.
    const std::vector<uint8_t> code = {kOpLookupSwitch, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x02,
                                       0x00, 0x00, 0x03, 0x00, 0x00, 0x04, 0x00, 0x00, kOpReturnVoid, kOpReturnVoid};
    const auto start = Clock::now();
    for (const bool withBytes : {false, true}) {
        CAS3Decompiler decompiler(nullptr, nullptr, code);
        decompiler.WriteListing(withBytes);
    }
    std::printf("lookupswitch of 0x3FFFFFFF cases in 20 bytes, listed twice: %.3f ms\n", SecondsSince(start) * 1e3);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    // The scope object needs a name: it has to live to the end of main so that all three
    // benchmarks write in the plain mode.
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    HugeLookupSwitch();
    Corpus();
    Generated();
    return 0;
}
