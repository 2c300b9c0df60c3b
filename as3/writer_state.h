// What a class-source writer changes as it writes: the output mode and
// layout, the cached indents, the class being written, the type names of
// each class text, and the guards that keep nested functions and classes of
// a crafted block from writing themselves without end.
#pragma once

#include "as3/class_imports.h"
#include "as3/output_mode.h"
#include "script/statement.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace kvx {

class AS3ClassSource;
struct AS3ScriptInfo;

struct AS3WriterState {
    int outputMode = AS3_SOURCE;
    uint8_t endComments = 1;
    int braceOnSameLine = 0;
    int indentWidth = 4;
    // By level, made when first asked for; a deque, so that indents handed
    // out stay where they are.
    std::deque<std::string> indents;
    const AS3ClassSource* classBeingWritten = nullptr;
    // The script of a package-level definition or script being written: its
    // traits name what the code reads from the global object.
    const AS3ScriptInfo* scriptBeingWritten = nullptr;
    // The type names and imports of each class whose text has been written,
    // kept for the life of the writer.
    std::unordered_map<const AS3ClassSource*, AS3ClassImports> classImports;
    // Those of the package-level definition being written, if one is.
    AS3ClassImports* definitionImports = nullptr;
    // The package-level definitions of one script in one package: their
    // type names, shared by their files (one script of a compiled library
    // holds thousands), and the statements of the script's initialiser,
    // which give variables their values, once decompiled.
    struct ScriptDefinitions {
        AS3ClassImports imports;
        bool decompiled = false;
        std::list<std::unique_ptr<CSWFStatement>> statements;
    };
    std::map<std::pair<const AS3ScriptInfo*, std::string>, ScriptDefinitions> scriptDefinitions;

    // For one outermost write: how many writes are open, what is being
    // written now, how deep, and how often each nested function and each
    // class has been written out.
    int openWrites = 0;
    std::set<uint32_t> methodsInProgress;
    std::set<uint32_t> classesInProgress;
    int nesting = 0;
    std::map<uint32_t, int> functionWrites;
    std::map<uint32_t, int> classWrites;

    // Bodies decompiled or listed by the writer.
    uint64_t bodiesWritten = 0;

    // The class text being drafted and the clashes its type names had when
    // it began: once another shows, the text is written again, so the rest
    // of the draft is not needed.
    const AS3ClassImports* draftImports = nullptr;
    size_t draftClashes = 0;
    bool DraftIsStale() const { return draftImports && draftImports->GetClashCount() != draftClashes; }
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

// Drafts a class text for the life of the scope.
class AS3ClassDraft {
public:
    AS3ClassDraft(AS3WriterState& state, const AS3ClassImports& imports) : state_(state)
    {
        state.draftImports = &imports;
        state.draftClashes = imports.GetClashCount();
    }
    ~AS3ClassDraft() { state_.draftImports = nullptr; }
    AS3ClassDraft(const AS3ClassDraft&) = delete;
    AS3ClassDraft& operator=(const AS3ClassDraft&) = delete;

private:
    AS3WriterState& state_;
};

// Makes a script the one being written for the life of the scope.
class AS3ScriptBeingWritten {
public:
    AS3ScriptBeingWritten(AS3WriterState& state, const AS3ScriptInfo* script)
        : state_(state), previous_(state.scriptBeingWritten)
    {
        state.scriptBeingWritten = script;
    }
    ~AS3ScriptBeingWritten() { state_.scriptBeingWritten = previous_; }
    AS3ScriptBeingWritten(const AS3ScriptBeingWritten&) = delete;
    AS3ScriptBeingWritten& operator=(const AS3ScriptBeingWritten&) = delete;

private:
    AS3WriterState& state_;
    const AS3ScriptInfo* previous_;
};

} // namespace kvx
