// Caps that keep hostile movies from exhausting memory, stack or time.
// They change results only on pathological input. Tests lower them.
#pragma once

#include <atomic>
#include <cstdint>

namespace kvx {

struct Limits {
    std::atomic<uint64_t> inflatedMovieBytes{1ull << 30};
    // Sprites placed inside sprites, and sprite records inside sprite
    // records. Each level of a drawing costs a few hundred bytes of stack.
    std::atomic<int> spriteNesting{64};
    // Records of one movie in all its timelines (ShowFrame and End
    // included). Each costs a few hundred bytes once parsed; real movies
    // hold thousands.
    std::atomic<uint64_t> movieRecords{1u << 20};
    // Characters the frames of one movie show, summed over every frame:
    // each frame keeps an entry per character it shows.
    std::atomic<uint64_t> shownCharacters{1u << 23};
    // Shapes and timelines one rendered picture may draw: a sprite tree that
    // fans out at every level stays bounded.
    std::atomic<uint64_t> renderDraws{1u << 17};
    // Pixels of one decoded image. A decode holds a few copies of its
    // pixels at 4 bytes each, so one image at the cap stays well under a
    // gigabyte; real movies hold far smaller ones.
    std::atomic<uint64_t> imagePixels{1ull << 26};
    // Bytes the standalone movies of one movie's characters and frames may
    // hold in all: each holds every character it shows, so a chain of
    // sprites that each show the one before grows with its square.
    std::atomic<uint64_t> standaloneMovieBytes{1ull << 30};
    // Files those standalone movies may make: one per definition and two per
    // frame, so a small movie of a million empty frames would fill a folder
    // with millions of them. Real movies make thousands.
    std::atomic<uint64_t> standaloneMovieFiles{1u << 17};
    // Bytes of one decoded sound (WAV or MP3 stream); a WAV file holds no more.
    std::atomic<uint64_t> soundBytes{1ull << 32};
    // Counts taken from a script operand (array or object sizes, argument counts).
    std::atomic<uint32_t> scriptElementCount{65536};
    // Nested function and class renders.
    std::atomic<int> renderDepth{256};
    // Simple actions (tellTarget, ifFrameLoaded) nested in a model stream.
    std::atomic<int> simpleActionNesting{256};
    // Times one nested function or class is written out in full within one
    // text (real code writes each once); later uses are cut, so functions or
    // classes that each use the next twice cannot double the work per level.
    std::atomic<int> nestedRepeats{8};
    // Multinames followed to print one type name (Vector.<Vector.<T>>); a type
    // name that refers to itself would otherwise never end.
    std::atomic<int> typeNameParts{64};
    // Text of one expression; longer text is cut with kCutMarker.
    std::atomic<uint64_t> expressionTextBytes{1ull << 20};
    // Expression text (built or copied) that one decompiler run may make in
    // all, per byte of its code, and never less than expressionTextBytes.
    // Real code makes a few bytes per code byte and nesting level; code that
    // makes megabytes in a few bytes has past it its texts cut short.
    std::atomic<uint64_t> expressionTextPerCodeByte{256};
    // Package folders above one class in the resource tree; the parts of a
    // longer dotted name stay together in the deepest folder's text.
    std::atomic<int> packageFolderDepth{256};
    // FONT and A elements open at once in the HTML text of an edit text;
    // deeper ones change nothing but still need their end tags.
    std::atomic<int> htmlTextNesting{256};
    // Runs (and lines) the HTML text of one edit text makes; past them its
    // text joins the last run. Every run copies its format's names.
    std::atomic<uint32_t> htmlTextRuns{16384};
    // Steps the structuring passes of one ActionScript 1/2 block or
    // ActionScript 3 method body may take in their walks, per statement.
    // Compiled code needs a few per statement and nesting level; past the
    // cap the branches left read as gotos.
    std::atomic<uint64_t> structuringWorkPerStatement{256};
    // Statements and runs of statements that the searches of those passes
    // may look at, per statement. Compiled methods need a few dozen at most;
    // a machine-made body of tens of thousands of statements needs more per
    // statement the longer it is, so past the cap it is left as p-code.
    std::atomic<uint64_t> structuringSearchPerStatement{64};
};

Limits& GetLimits();

inline constexpr const char* kCutMarker = "/* ... text cut ... */";

// Sets one cap for the life of a scope; tests use it to reach the caps with small inputs.
template <typename T>
class ScopedLimit {
public:
    ScopedLimit(std::atomic<T>& cap, T value) : cap_(cap), old_(cap.load()) { cap_.store(value); }
    ~ScopedLimit() { cap_.store(old_); }
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;

private:
    std::atomic<T>& cap_;
    T old_;
};

} // namespace kvx
