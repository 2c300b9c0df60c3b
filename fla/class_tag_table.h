// The archive class tags of one page or symbol stream: every record object
// is preceded by its class, in full the first time (FF FF, schema 1, the
// name) and by reference after, and a version byte that follows the target
// version. Class and object indexes share one counter, as the archive
// reader counts them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvx {

class CFlaClassTagTable;
class FlaStream;

// A record object of a page or symbol stream (a page, layer, frame, shape…).
class CFLAEntry {
public:
    virtual ~CFLAEntry() = default;
    virtual std::string ClassName() const = 0;
    // Writes the fields after the class tag; the object index, 0 or less on failure.
    virtual int32_t Write(CFlaClassTagTable& table) = 0;

    int32_t objectIndex = 0;
};

class CFlaClassTagTable {
public:
    explicit CFlaClassTagTable(FlaStream& stream, bool staticTextsAsSymbols = false)
        : staticTextsAsSymbols(staticTextsAsSymbols), stream_(stream)
    {
    }

    // The class tag and version byte, the object's index, then its fields;
    // what its Write returns.
    int32_t WriteObject(CFLAEntry& entry);

    // An object written earlier in this stream, by its index.
    void WriteReference(int32_t objectIndex);

    FlaStream& Stream() { return stream_; }

    // Static texts on the timeline become symbol instances, not text records.
    bool staticTextsAsSymbols;
    // Where frame scripts too long for a record go as include files.
    std::string scriptFolder;
    // What the records could not write as asked (an include file not made).
    std::vector<std::string> warnings;

private:
    std::map<std::string, int32_t> classes_;
    FlaStream& stream_;
    int32_t counter_ = 0;
};

} // namespace kvx
