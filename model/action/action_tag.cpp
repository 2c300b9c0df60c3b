/*
 * Gives simple actions their shared streaming, copying and child handling. A composite writes its
 * child count, then a kind byte and stream for each child, then its own part; reading uses the
 * kind byte to make the right class and lets that object read itself, so nested composites
 * recurse. Cloning works the same way, through Make and the virtual CopyTo. A thread-wide depth
 * counter bounds the recursion on reading.
 */
#include "model/action/action_tag.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/limits.h"

#include <algorithm>
#include <typeinfo>

namespace kvx {

namespace {

// A child's kind byte and the record count or child count of the smallest child.
constexpr uint64_t kSmallestChild = 5;

// Composites being read on this thread, one inside the other.
thread_local int t_readDepth = 0;

// The destructor lowers the count on every way out, failed reads included; otherwise one damaged
// stream would use up depth for later reads on the same thread.
class ReadDepth {
public:
    ReadDepth() { ++t_readDepth; }
    ~ReadDepth() { --t_readDepth; }
    ReadDepth(const ReadDepth&) = delete;
    ReadDepth& operator=(const ReadDepth&) = delete;
};

} // namespace

void CSWFActionTag::WriteOwnPart(oBinStream& out) const
{
    out.WriteInt32(recordCount_);
}

bool CSWFActionTag::ReadOwnPart(iBinStream& in)
{
    in.ReadInt32(recordCount_);
    return in.Good();
}

// The exact class is compared, not just a base, since overrides call this first and then cast the
// target to their own class.
int CSWFActionTag::CopyTo(CSWFActionTag* target) const
{
    if (!target || typeid(*target) != typeid(*this)) return -1;
    target->recordCount_ = recordCount_;
    return 1;
}

std::unique_ptr<CSWFActionTag> CSWFActionTag::Clone() const
{
    std::unique_ptr<CSWFActionTag> copy = Make(kind_);
    if (!copy || CopyTo(copy.get()) < 0) return nullptr;
    return copy;
}

void CSWFActionTag::BuildRecords(ActionRecordList&) {}

bool CSWFActionTag::InsertChild(std::unique_ptr<CSWFActionTag>, bool, const CSWFActionTag*)
{
    return false;
}

std::unique_ptr<CSWFActionTag> CSWFActionTag::RemoveChild(const CSWFActionTag*)
{
    return nullptr;
}

CCompositeActionTag::~CCompositeActionTag() = default;

void CCompositeActionTag::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(int32_t(children_.size()));
    for (const auto& child : children_) {
        out.WriteByte(child->Kind());
        child->WriteToBinStream(out);
    }
    WriteOwnPart(out);
}

bool CCompositeActionTag::ReadFromBinStream(iBinStream& in)
{
    const ReadDepth depth;
    const int cap = kvx::GetLimits().simpleActionNesting.load();
    // The depth already includes this composite, so the outermost list counts as 1 and a cap of 3
    // allows two composites inside it.
    if (t_readDepth > cap) return in.Fail("simple actions nested deeper than " + std::to_string(cap));
    int32_t count = 0;
    in.ReadInt32(count);
    if (!in.CheckCount(count, kSmallestChild, "simple action")) return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t at = in.Position();
        uint8_t kind = 0;
        in.ReadByte(kind);
        if (in.Failed()) return false;
        std::unique_ptr<CSWFActionTag> child = Make(kind);
        if (!child) return in.Fail("simple action of unknown kind " + std::to_string(kind) + " at byte " + std::to_string(at));
        // A child joins the list only once it has read completely. Siblings read before a failure
        // stay in the composite, so the caller has to go by the return value.
        if (!child->ReadFromBinStream(in)) return false;
        children_.push_back(std::move(child));
    }
    return ReadOwnPart(in);
}

int CCompositeActionTag::CopyTo(CSWFActionTag* target) const
{
    if (CSWFActionTag::CopyTo(target) < 0) return -1;
    auto& composite = static_cast<CCompositeActionTag&>(*target);
    // Appends without clearing, which gives an exact copy in Clone because Make hands it an empty
    // composite.
    for (const auto& child : children_)
        if (std::unique_ptr<CSWFActionTag> copy = child->Clone()) composite.children_.push_back(std::move(copy));
    return 1;
}

bool CCompositeActionTag::InsertChild(std::unique_ptr<CSWFActionTag> child, bool before,
                                      const CSWFActionTag* reference)
{
    if (!child) return false;
    // With children a, b and reference a, the new child lands at index 0 if before is set, else at
    // index 1. A reference not found counts as none.
    auto at = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == reference; });
    if (!reference || at == children_.end())
        at = before ? children_.begin() : children_.end();
    else if (!before)
        ++at;
    children_.insert(at, std::move(child));
    return true;
}

std::unique_ptr<CSWFActionTag> CCompositeActionTag::RemoveChild(const CSWFActionTag* child)
{
    const auto at = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (at == children_.end()) return nullptr;
    // Ownership is taken out before the erase, which would otherwise destroy the child.
    std::unique_ptr<CSWFActionTag> removed = std::move(*at);
    children_.erase(at);
    return removed;
}

int32_t CCompositeActionTag::BuildChildRecords(ActionRecordList& records)
{
    int32_t count = 0;
    for (const auto& child : children_) {
        // Must precede RecordCount, which the build brings up to date.
        child->BuildRecords(records);
        count += child->RecordCount();
    }
    return count;
}

std::string ActionQuoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// "this.box" gives "box". Only one prefix is dropped, so "this.this.a" gives "this.a", and
// "thisbox" stays whole.
std::string RecordTarget(std::string_view target)
{
    constexpr std::string_view kThis = "this";
    constexpr std::string_view kThisDot = "this.";
    if (target == kThis) return {};
    if (target.starts_with(kThisDot)) target.remove_prefix(kThisDot.size());
    return std::string(target);
}

} // namespace kvx
