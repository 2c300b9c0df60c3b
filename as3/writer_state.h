// What the text writers of one ABC block share while they write: the output
// mode and layout, the cached indents, the class being written, and the
// guards that keep nested functions and classes of a crafted block from
// writing themselves without end.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

class AS3ClassSource;

// Output modes of the writers.
enum AS3OutputMode : int {
    AS3_SOURCE = 1,       // decompiled bodies
    AS3_PCODE = 2,        // p-code listings of the bodies
    AS3_PCODE_BYTES = 3,  // p-code listings with the raw bytes
};

struct AS3WriterState {
    // One writer at a time per block: the class sources' import sets and
    // everything below change while a class is written.
    std::recursive_mutex mutex;
    int sessionDepth = 0;

    int outputMode = AS3_SOURCE;
    uint8_t endComments = 1;
    int braceOnSameLine = 0;
    int indentWidth = 4;
    // By level, made when first asked for (a movie can hold hundreds of
    // blocks); a deque, so that indents handed out stay where they are.
    std::deque<std::string> indents;
    const AS3ClassSource* classBeingWritten = nullptr;

    // For one outermost write: what is being written now, how deep, and how
    // often each nested function and each class has been written out.
    std::set<uint32_t> methodsInProgress;
    std::set<uint32_t> classesInProgress;
    int nesting = 0;
    std::map<uint32_t, int> functionWrites;
    std::map<uint32_t, int> classWrites;

    // Bodies decompiled or listed since the block was read.
    uint64_t bodiesWritten = 0;
};

// Marks a method or a class as being written for the life of the scope, one
// nesting level deeper. Not entered when it is being written already (it
// would contain itself) or when the nesting has reached the render-depth cap.
class AS3WritingGuard {
public:
    AS3WritingGuard(AS3WriterState& state, std::set<uint32_t>& items, uint32_t id);
    ~AS3WritingGuard();
    AS3WritingGuard(const AS3WritingGuard&) = delete;
    AS3WritingGuard& operator=(const AS3WritingGuard&) = delete;

    bool Entered() const { return entered_; }

private:
    AS3WriterState& state_;
    std::set<uint32_t>& items_;
    uint32_t id_;
    bool entered_;
};

// Makes a class the one being written for the life of the scope, then
// restores the one before (a class written inside another).
class AS3ClassBeingWritten {
public:
    AS3ClassBeingWritten(AS3WriterState& state, const AS3ClassSource* classSource)
        : state_(state), previous_(state.classBeingWritten)
    {
        state.classBeingWritten = classSource;
    }
    ~AS3ClassBeingWritten() { state_.classBeingWritten = previous_; }
    AS3ClassBeingWritten(const AS3ClassBeingWritten&) = delete;
    AS3ClassBeingWritten& operator=(const AS3ClassBeingWritten&) = delete;

private:
    AS3WriterState& state_;
    const AS3ClassSource* previous_;
};
