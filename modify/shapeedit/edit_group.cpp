/*
 * Holds a drawing as a tree: a group has an optional main shape and a list of characters, each
 * carrying a shape or a nested group with its own matrix and colour transform. Groups own
 * everything below them, and copies are deep. List order is drawing order, with the main shape
 * beneath the characters. Drawing and bounds flatten the tree by combining transforms on the way
 * down, and the stream functions walk it in the same order, so writing and reading must change
 * together.
 */
#include "modify/shapeedit/edit_group.h"

#include "model/shape/shape.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "modify/shapeedit/twip_math.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kvx {

namespace {

// Character streams never hold more than one object each: a count is
// checked against at least this many bytes per character.
constexpr uint64_t kMinCharacterBytes = 4 + 24 + 1;

} // namespace

// Maps all four corners and takes the box around them, since rotation or skew can make any corner
// the extreme one. With skew0 1, skew1 -1 and both scales 0, the box 0,0 to 100,50 becomes -50,0
// to 0,100.
Rect TransformRect(const Rect& rect, const zelMatrix& matrix)
{
    // Returned untouched, so reversed edges stay reversed here, while a mapped box comes out in
    // order.
    if (matrix.IsIdentity()) return rect;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const double xs[2] = {double(rect.left), double(rect.right)};
    const double ys[2] = {double(rect.top), double(rect.bottom)};
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the x edge and the high bit the y edge, giving each corner once.
        const double x = xs[i & 1], y = ys[i >> 1];
        const double tx = matrix.scaleX * x + matrix.skew1 * y + matrix.translateX;
        const double ty = matrix.skew0 * x + matrix.scaleY * y + matrix.translateY;
        // The first corner seeds the limits; starting from 0 would stretch a box that lies away
        // from the origin.
        if (i == 0 || tx < minX) minX = tx;
        if (i == 0 || tx > maxX) maxX = tx;
        if (i == 0 || ty < minY) minY = ty;
        if (i == 0 || ty > maxY) maxY = ty;
    }
    Rect out;
    out.Set(RoundToTwips(minX), RoundToTwips(minY), RoundToTwips(maxX), RoundToTwips(maxY));
    return out;
}

EditCharacter::EditCharacter() = default;
EditCharacter::~EditCharacter() = default;

// Copies the shape or the whole nested group, so that the two characters share nothing that an
// edit could change.
std::unique_ptr<EditCharacter> EditCharacter::Clone() const
{
    auto copy = std::make_unique<EditCharacter>();
    if (shape) copy->shape.reset(static_cast<zelShape*>(shape->Clone().release()));
    if (group) copy->group = group->Clone();
    copy->matrix = matrix;
    copy->cxform = cxform;
    return copy;
}

EditGroup::EditGroup(int32_t type) : type_(type) {}
EditGroup::~EditGroup() = default;

// The type stays, so a cleared frame clip is still a frame clip.
void EditGroup::Clear()
{
    mainShape_.reset();
    characters_.clear();
}

bool EditGroup::IsEmpty() const
{
    return !mainShape_ && characters_.empty();
}

// An index past the end gives null, so callers can pass a stale one and test the result.
EditCharacter* EditGroup::GetCharacter(size_t index) const
{
    return index < characters_.size() ? characters_[index].get() : nullptr;
}

// The reference stays valid while the list grows, because the list holds pointers; it ends when
// the character is destroyed.
EditCharacter& EditGroup::AddCharacter(std::unique_ptr<EditCharacter> character)
{
    characters_.push_back(std::move(character));
    return *characters_.back();
}

EditCharacter& EditGroup::AddShape(std::unique_ptr<zelShape> shape, const zelMatrix& matrix, const zelCxform& cxform)
{
    auto character = std::make_unique<EditCharacter>();
    character->shape = std::move(shape);
    character->matrix = matrix;
    character->cxform = cxform;
    return AddCharacter(std::move(character));
}

EditCharacter& EditGroup::AddGroup(std::unique_ptr<EditGroup> group, const zelMatrix& matrix, const zelCxform& cxform)
{
    auto character = std::make_unique<EditCharacter>();
    character->group = std::move(group);
    character->matrix = matrix;
    character->cxform = cxform;
    return AddCharacter(std::move(character));
}

// Finds the character by address and hands its ownership to the caller, or gives null when this
// group does not hold it directly. Later characters move down one index, so indexes kept elsewhere
// must be renewed.
std::unique_ptr<EditCharacter> EditGroup::TakeCharacter(const EditCharacter* character)
{
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [&](const auto& held) { return held.get() == character; });
    if (found == characters_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the character.
    std::unique_ptr<EditCharacter> taken = std::move(*found);
    characters_.erase(found);
    return taken;
}

// The front is the end of the list, as later characters draw over earlier ones: A, B, C with A
// brought forward becomes B, C, A. A character not held here changes nothing.
void EditGroup::CharacterToFront(const EditCharacter* character)
{
    if (auto taken = TakeCharacter(character)) characters_.push_back(std::move(taken));
}

// Null takes the main shape away.
void EditGroup::SetMainShape(std::unique_ptr<zelShape> shape)
{
    mainShape_ = std::move(shape);
}

std::unique_ptr<zelShape> EditGroup::CopyMainShape() const
{
    if (!mainShape_) return nullptr;
    return std::unique_ptr<zelShape>(static_cast<zelShape*>(mainShape_->Clone().release()));
}

// Leaves out this group's own main shape but includes those of nested groups, which go through
// GetDrawing. The entries borrow the shapes and must not outlive a change to the group.
void EditGroup::GetShapeList(std::vector<PlacedShape>& out, const zelMatrix& outer, const zelCxform& outerColor) const
{
    for (const auto& character : characters_) {
        // The combined matrix is handed down as the next outer one, so a deep shape gathers the
        // placement of each group above it.
        const zelMatrix placed = character->matrix.Concat(outer);
        const zelCxform tinted = character->cxform.Concat(outerColor);
        if (character->shape)
            out.push_back({character->shape.get(), placed, tinted});
        else if (character->group)
            character->group->GetDrawing(out, placed, tinted);
    }
}

void EditGroup::GetDrawing(std::vector<PlacedShape>& out, const zelMatrix& outer, const zelCxform& outerColor) const
{
    // Listed first so that it lies beneath the characters.
    if (mainShape_) out.push_back({mainShape_.get(), outer, outerColor});
    GetShapeList(out, outer, outerColor);
}

// An empty group gives a default Rect. Shapes spanning 0 to 100 and 200 to 250 across give 0 to
// 250.
Rect EditGroup::GetBounds() const
{
    std::vector<PlacedShape> drawing;
    GetDrawing(drawing);
    Rect bounds;
    bool first = true;
    for (const PlacedShape& placed : drawing) {
        Rect own = placed.shape->bounds;
        own.Normalize();
        const Rect r = TransformRect(own, placed.matrix);
        // The first box replaces the default Rect, which would otherwise count as part of the
        // drawing.
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        bounds.Set(std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                   std::max(bounds.bottom, r.bottom));
    }
    return bounds;
}

// Each character must hold a shape or a group by now, because without a group its shape is written
// unchecked.
void EditGroup::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(type_);
    out.WriteBool(mainShape_ != nullptr);
    if (mainShape_) mainShape_->WriteToBinStream(out);
    out.WriteInt32(int32_t(characters_.size()));
    for (const auto& character : characters_) {
        out.WriteInt32(character->GetCharacterType());
        character->matrix.WriteToBinStream(out);
        character->cxform.WriteToBinStream(out);
        if (character->group)
            character->group->WriteToBinStream(out);
        else
            character->shape->WriteToBinStream(out);
    }
}

// Adds to the list without clearing it, so the group must be empty beforehand. On failure it keeps
// what was read so far, and the caller has to discard it.
bool EditGroup::ReadFromBinStream(iBinStream& in, int depth)
{
    // Limits the recursion, so a damaged stream cannot exhaust the stack.
    if (depth > kMaxDepth) return in.Fail("groups nested deeper than " + std::to_string(kMaxDepth));
    int32_t type = 0;
    bool hasMain = false;
    in.ReadInt32(type).ReadBool(hasMain);
    if (in.Failed()) return false;
    if (type != EditTypeGroup && type != EditTypeFrameClip)
        return in.Fail("group of unknown type " + std::to_string(type));
    type_ = type;
    if (hasMain) {
        auto shape = std::make_unique<zelShape>();
        if (!shape->ReadFromBinStream(in)) return false;
        mainShape_ = std::move(shape);
    }
    int32_t count = 0;
    in.ReadInt32(count);
    // At 29 bytes a character, a count of 1000 needs at least 29000 bytes to follow.
    if (!in.CheckCount(count, kMinCharacterBytes, "group characters")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t kind = 0;
        auto character = std::make_unique<EditCharacter>();
        in.ReadInt32(kind);
        if (in.Failed() || !character->matrix.ReadFromBinStream(in) || !character->cxform.ReadFromBinStream(in))
            return false;
        if (kind == EditTypeGroup) {
            // The type it is made with is replaced by the one in the stream.
            character->group = std::make_unique<EditGroup>();
            if (!character->group->ReadFromBinStream(in, depth + 1)) return false;
        } else if (kind == EditTypeShape) {
            character->shape = std::make_unique<zelShape>();
            if (!character->shape->ReadFromBinStream(in)) return false;
        } else {
            return in.Fail("character " + std::to_string(i) + " of unknown type " + std::to_string(kind));
        }
        // Only a completely read character joins the list.
        characters_.push_back(std::move(character));
    }
    return true;
}

// The source must not lie inside this group, since clearing the characters would destroy it before
// it is copied.
void EditGroup::Copy(const EditGroup& from)
{
    // Copying onto itself would clear the very characters about to be cloned.
    if (&from == this) return;
    type_ = from.type_;
    mainShape_ = from.CopyMainShape();
    characters_.clear();
    for (const auto& character : from.characters_) characters_.push_back(character->Clone());
}

// Recurses through Copy and EditCharacter::Clone down to the deepest group.
std::unique_ptr<EditGroup> EditGroup::Clone() const
{
    auto copy = std::make_unique<EditGroup>(type_);
    copy->Copy(*this);
    return copy;
}

} // namespace kvx
