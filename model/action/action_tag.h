// The simple actions: a small object model of ActionScript 1 statements
// (stop, play, goto, getURL, tellTarget, ...) that the model builds and
// keeps. Each object streams itself, shows its statement as script text
// and builds the SWF action records that perform it. Composites hold an
// ordered list of children; the event lists of a zelAction are composites.
#pragma once

#include "swf/write/action_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;

using ActionRecordList = std::vector<std::unique_ptr<FActionRecord>>;

// The number under which each class is streamed.
enum ActionTagKind : uint8_t {
    ActionTagBase = 0,
    ActionTagList = 1,
    ActionTagComposite = 2,
    ActionTagAssign = 3,
    ActionTagFSCommand = 4,
    ActionTagGetURL = 5,
    ActionTagGotoFrame = 6,
    ActionTagJavaScript = 7,
    ActionTagLoadImgMovie = 8,
    ActionTagMailto = 9,
    ActionTagPlay = 10,
    ActionTagStartDrag = 11,
    ActionTagStop = 12,
    ActionTagStopAllSounds = 13,
    ActionTagStopDrag = 14,
    ActionTagTransform = 15,
    ActionTagIfFrameLoaded = 16,
    ActionTagSetTarget = 17,
};

class CSWFActionTag {
public:
    virtual ~CSWFActionTag() = default;
    CSWFActionTag(const CSWFActionTag&) = delete;
    CSWFActionTag& operator=(const CSWFActionTag&) = delete;

    // A new object of the kind's class with its defaults; null for a kind no class has.
    static std::unique_ptr<CSWFActionTag> Make(uint8_t kind);

    // A simple action streams its own part: the record count and its fields.
    virtual void WriteToBinStream(oBinStream& out) const { WriteOwnPart(out); }
    // False, the stream failed with the reason, when it is damaged.
    virtual bool ReadFromBinStream(iBinStream& in) { return ReadOwnPart(in); }
    // The int32 record count, then (in subclasses) the class's fields.
    virtual void WriteOwnPart(oBinStream& out) const;
    virtual bool ReadOwnPart(iBinStream& in);
    // Copies the record count and every field into a target of the same
    // class: -1, nothing copied, for a null target or one of another class.
    virtual int CopyTo(CSWFActionTag* target) const;
    // A new object of the same class filled by CopyTo.
    std::unique_ptr<CSWFActionTag> Clone() const;
    // The statement as script text, without its semicolon.
    virtual std::string GetText() const { return {}; }
    std::string GetDisplayText() const { return GetText(); }
    // Appends the SWF action records that perform the statement, and keeps
    // their number as the record count.
    virtual void BuildRecords(ActionRecordList& records);
    // Composites take the child (before or after the reference child, or at
    // the front or the end) and return true; other classes drop it.
    virtual bool InsertChild(std::unique_ptr<CSWFActionTag> child, bool before, const CSWFActionTag* reference);
    // Takes the child out of a composite and hands it back; null when it is none of its children.
    virtual std::unique_ptr<CSWFActionTag> RemoveChild(const CSWFActionTag* child);
    virtual bool IsComposite() const { return false; }

    uint8_t Kind() const { return kind_; }
    int32_t RecordCount() const { return recordCount_; }

protected:
    explicit CSWFActionTag(uint8_t kind) : kind_(kind) {}

    int32_t recordCount_ = 0;

private:
    const uint8_t kind_;
};

class CCompositeActionTag : public CSWFActionTag {
public:
    CCompositeActionTag() : CSWFActionTag(ActionTagComposite) {}
    ~CCompositeActionTag() override;

    // int32 child count, per child its kind byte and its stream; then the
    // composite's own part (no record count).
    void WriteToBinStream(oBinStream& out) const override;
    // Appends the children read. A kind no class has, or nesting deeper
    // than the simple-action cap, fails the stream.
    bool ReadFromBinStream(iBinStream& in) override;
    void WriteOwnPart(oBinStream&) const override {}
    bool ReadOwnPart(iBinStream&) override { return true; }
    // The record count and clones of the children, appended in order.
    int CopyTo(CSWFActionTag* target) const override;
    // A composite alone builds nothing: its owner builds its children.
    void BuildRecords(ActionRecordList&) override {}
    bool InsertChild(std::unique_ptr<CSWFActionTag> child, bool before, const CSWFActionTag* reference) override;
    std::unique_ptr<CSWFActionTag> RemoveChild(const CSWFActionTag* child) override;
    bool IsComposite() const override { return true; }

    const std::vector<std::unique_ptr<CSWFActionTag>>& Children() const { return children_; }

protected:
    explicit CCompositeActionTag(uint8_t kind) : CSWFActionTag(kind) {}
    // Builds every child's records into `records`; the sum of their counts.
    int32_t BuildChildRecords(ActionRecordList& records);

private:
    std::vector<std::unique_ptr<CSWFActionTag>> children_;
};

// The text between double quotes, as the statements show strings.
std::string ActionQuoted(std::string_view text);

// Where the records of a tellTarget, startDrag or setProperty point: an
// empty target or "this" is the current clip (no target), "this." is dropped
// from the front of any other.
std::string RecordTarget(std::string_view target);

} // namespace kvx
