// The component library: owns the components of an imported movie (images,
// sounds, fonts, videos, shapes, texts, buttons, morph shapes, sprites),
// finds them by character id, names and numbers them, streams itself and
// tells its owner through optional callbacks.
#pragma once

#include "model/object/zel_obj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvx {

class zelFont;

class zelLibrary {
public:
    using ComponentReadCallback = std::function<void(int, zelObj*)>;
    using ObjectCallback = std::function<void(zelObj*)>;
    using ObjectFactory = std::function<std::unique_ptr<zelObj>()>;

    zelLibrary() = default;
    // Frees every component's kept bytes, sends the delete notification
    // for it and deletes it, in list order.
    virtual ~zelLibrary();
    zelLibrary(const zelLibrary&) = delete;
    zelLibrary& operator=(const zelLibrary&) = delete;

    // int32 symbol-name counter, int32 reserved, int32 sequence counter,
    // int32 component count; then per component its int16 object type and
    // its own stream.
    virtual void WriteToBinStream(oBinStream& out) const;
    // Reads the counters and the components, adding each with a new
    // sequence number and telling the read and added callbacks. A damaged
    // component or a type without a model class ends the read with false
    // and the reason in the stream; the components read so far stay.
    virtual bool ReadFromBinStream(iBinStream& in);

    // Appends the object, first giving it the next sequence number (in its
    // flag word) when asked. Returns it.
    zelObj* AddComponent(std::unique_ptr<zelObj> object, bool numberIt);
    // The first component with the id; null for id 0 or none.
    zelObj* FindComponent(uint16_t id) const;

    // While one lives, FindComponent answers from a map of the ids that
    // AddComponent keeps up to date, not by a search of the list: for a run
    // that adds thousands of components and looks each up (the import) and
    // changes no id of a component once added.
    class IdIndex {
    public:
        explicit IdIndex(zelLibrary& library);
        ~IdIndex();
        IdIndex(const IdIndex&) = delete;
        IdIndex& operator=(const IdIndex&) = delete;

    private:
        zelLibrary& library_;
        bool owns_ = false;
    };
    // The first font with the face name and both style flags, else a new
    // font for them, added with a sequence number.
    zelFont* GetOrCreateFont(std::string_view faceName, bool bold, bool italic);
    // "Symbol n" with n the counter + 1; advancing increments the counter
    // first, so n is its new value.
    void MakeDefaultName(std::string& name, bool advance);
    // Sets the character id of every object in both lists to 0.
    void ClearCharacterIds();

    const std::vector<std::unique_ptr<zelObj>>& Components() const { return components_; }

    // Called with 0 and each component read from a stream.
    ComponentReadCallback onComponentRead;
    // Called before a component is deleted.
    ObjectCallback onDelete;
    // Called after each component read from a stream has been added.
    ObjectCallback onAdded;
    // Make the object for a text (type 514), or a library sprite (type
    // 1537), read from a stream, in place of the built-in class.
    ObjectFactory textFactory;
    ObjectFactory spriteFactory;

    int32_t symbolNameCounter = 0;
    int32_t reserved = 0;
    int32_t sequenceCounter = 0;
    // Objects the library's users list; not owned: the library only clears
    // their ids.
    std::vector<zelObj*> userObjects;

private:
    std::unique_ptr<zelObj> MakeObject(uint16_t type, std::string& error) const;

    std::vector<std::unique_ptr<zelObj>> components_;
    // The first component of each id, while an IdIndex lives.
    std::unique_ptr<std::unordered_map<uint16_t, zelObj*>> byId_;
};

} // namespace kvx
