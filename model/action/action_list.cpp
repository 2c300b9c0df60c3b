/*
 * Streams, copies and shows as text the event part of a simple-action list. The composite base
 * handles the children first and then calls the own-part methods here, so the read order of the
 * fields must match the write order. Copying also starts in the base, which refuses a target of
 * another class before the cast here. The header text is put together from the list kind and the
 * event codes through two name tables.
 */
#include "model/action/action_list.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/ansi.h"

#include <string_view>

namespace kvx {

namespace {

constexpr uint64_t kEventBytes = 4;
constexpr int32_t kKeyPress = 4;

// Event names by code, from the first code of the list's kind.
constexpr std::string_view kButtonEvents[] = {"press",   "release",  "releaseOutside", "keyPress",
                                              "rollOver", "rollOut", "dragOver",       "dragOut"};
constexpr int32_t kFirstButtonEvent = 1;
constexpr std::string_view kClipEvents[] = {"data",      "keyUp",     "keyDown", "mouseUp",   "mouseDown",
                                            "mouseMove", "unload",    "enterFrame", "load"};
constexpr int32_t kFirstClipEvent = 10;

// Clip code 12 gives index 12 - 10 = 2, "keyDown"; 9 and 19 fall outside the table and give an
// empty name.
template <size_t N>
std::string_view EventName(const std::string_view (&names)[N], int32_t first, int32_t code)
{
    if (code < first || code - first >= int32_t(N)) return {};
    return names[code - first];
}

} // namespace

void CSWFActionList::WriteOwnPart(oBinStream& out) const
{
    out.WriteInt32(listKind).WriteByte(keyCharacter).WriteInt32(int32_t(events.size()));
    for (const int32_t code : events) out.WriteInt32(code);
}

bool CSWFActionList::ReadOwnPart(iBinStream& in)
{
    events.clear();
    int32_t count = 0;
    in.ReadInt32(listKind).ReadByte(keyCharacter).ReadInt32(count);
    // Must come before the assign, which would otherwise size the vector from an unchecked,
    // possibly negative count.
    if (!in.CheckCount(count, kEventBytes, "event code")) return false;
    events.assign(size_t(count), 0);
    for (int32_t& code : events) in.ReadInt32(code);
    return in.Good();
}

int CSWFActionList::CopyTo(CSWFActionTag* target) const
{
    if (CCompositeActionTag::CopyTo(target) < 0) return -1;
    auto& copy = static_cast<CSWFActionList&>(*target);
    copy.listKind = listKind;
    copy.keyCharacter = keyCharacter;
    copy.events = events;
    return 1;
}

std::string CSWFActionList::GetText() const
{
    if (listKind == ActionListFrame) return "//on(showFrame)";
    if (listKind != ActionListButton && listKind != ActionListClipEvent) return {};
    std::string text = "on(";
    for (size_t i = 0; i < events.size(); ++i) {
        if (i > 0) text += ",";
        const int32_t code = events[i];
        if (listKind == ActionListClipEvent) {
            text += EventName(kClipEvents, kFirstClipEvent, code);
        } else if (code == kKeyPress) {
            // Handled ahead of the table because this event also shows its key, held as one ANSI
            // byte while the text is UTF-8.
            text += "keyPress \"";
            if (keyCharacter != 0) text += AnsiToUtf8(std::string(1, char(keyCharacter)));
            text += "\"";
        } else {
            text += EventName(kButtonEvents, kFirstButtonEvent, code);
        }
    }
    return text + ")";
}

} // namespace kvx
