// The shape edit window's drawing: a group holding an optional main shape
// (the plain drawing) and a list of placed characters, each a shape or a
// nested group with its matrix and colour transform. The frame clip the
// window edits is the top group (type 773); the characters' bitmap fills
// point at images of the document's library.
#pragma once

#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "model/value/rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class iBinStream;
class oBinStream;
class zelShape;

enum EditObjectType : int32_t {
    EditTypeFrameClip = 773,
    EditTypeGroup = 774,
    EditTypeShape = 775,
};

class EditGroup;

// One character of a group: exactly one of shape and group is set.
struct EditCharacter {
    EditCharacter();
    ~EditCharacter();
    int32_t GetCharacterType() const { return group ? EditTypeGroup : EditTypeShape; }
    std::unique_ptr<EditCharacter> Clone() const;

    std::unique_ptr<zelShape> shape;
    std::unique_ptr<EditGroup> group;
    zelMatrix matrix;
    zelCxform cxform;
};

// A shape of a group's drawing with the matrix and colour transform that
// place it in the group.
struct PlacedShape {
    const zelShape* shape = nullptr;
    zelMatrix matrix;
    zelCxform cxform;
};

class EditGroup {
public:
    // Nesting deeper than this is refused when read from a stream.
    static constexpr int kMaxDepth = 32;

    explicit EditGroup(int32_t type = EditTypeGroup);
    ~EditGroup();
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

    int32_t GetGObjType() const { return type_; }
    // No main shape, no characters.
    void Clear();
    bool IsEmpty() const;
    size_t GetCharacterCount() const { return characters_.size(); }
    EditCharacter* GetCharacter(size_t index) const;
    const std::vector<std::unique_ptr<EditCharacter>>& Characters() const { return characters_; }
    // Appends; returns the added character.
    EditCharacter& AddCharacter(std::unique_ptr<EditCharacter> character);
    EditCharacter& AddShape(std::unique_ptr<zelShape> shape, const zelMatrix& matrix, const zelCxform& cxform);
    EditCharacter& AddGroup(std::unique_ptr<EditGroup> group, const zelMatrix& matrix, const zelCxform& cxform);
    // Removes and returns the character; null when the group does not hold it.
    std::unique_ptr<EditCharacter> TakeCharacter(const EditCharacter* character);
    // Moves the character to the end of the list, drawn last.
    void CharacterToFront(const EditCharacter* character);

    void SetMainShape(std::unique_ptr<zelShape> shape);
    const zelShape* MainShape() const { return mainShape_.get(); }
    zelShape* MainShape() { return mainShape_.get(); }
    // A new copy of the main shape; null when there is none.
    std::unique_ptr<zelShape> CopyMainShape() const;

    // Every shape of the characters (not the main shape), nested ones
    // included, in drawing order, each with the matrix and colour transform
    // that place it in this group after `outer` and `outerColor`.
    void GetShapeList(std::vector<PlacedShape>& out, const zelMatrix& outer = {},
                      const zelCxform& outerColor = {}) const;
    // The main shape and then the list above.
    void GetDrawing(std::vector<PlacedShape>& out, const zelMatrix& outer = {},
                    const zelCxform& outerColor = {}) const;
    // The union of the placed shapes' bounds; all zero when there is none.
    Rect GetBounds() const;

    // int32 type, byte main-shape flag and the shape, int32 count, then per
    // character its int32 type, matrix, colour transform and its object.
    void WriteToBinStream(oBinStream& out) const;
    // Into an empty group; false, with the reason in the stream, for a
    // damaged stream, an unknown type or nesting past kMaxDepth.
    bool ReadFromBinStream(iBinStream& in, int depth = 0);
    // Replaces this group's type and contents by deep copies of `from`'s.
    void Copy(const EditGroup& from);
    std::unique_ptr<EditGroup> Clone() const;

private:
    int32_t type_;
    std::unique_ptr<zelShape> mainShape_;
    std::vector<std::unique_ptr<EditCharacter>> characters_;
};

// The bounds of `rect` mapped through the matrix (its four corners).
Rect TransformRect(const Rect& rect, const zelMatrix& matrix);

} // namespace kvx
