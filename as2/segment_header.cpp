// The lines around a segment's body: "on (...)" and "onClipEvent (...)"
// handlers with their braces, the comment naming the sprite, "#initclip".
#include "as2/action_segment.h"

#include "script/code_formatter.h"
#include "script/source_text.h"
#include "util/ansi.h"
#include "util/number_text.h"

#include <span>

namespace kvx {

namespace {

struct EventName {
    uint32_t bits; // any of them names the event
    const char* name;
};

// In the order the events are listed.
constexpr EventName kButtonEvents[] = {
    {0x0004, "press"},   {0x0008, "release"},  {0x0040, "releaseOutside"}, {0x0001, "rollOver"},
    {0x0002, "rollOut"}, {0x00A0, "dragOver"}, {0x0110, "dragOut"},
};
constexpr uint32_t kButtonRelease = 0x0008;
constexpr uint32_t kButtonKeyBits = 0xFE00;
constexpr unsigned kButtonKeyShift = 9;

constexpr EventName kClipButtonEvents[] = {
    {0x00400, "press"},   {0x00800, "release"},  {0x01000, "releaseOutside"}, {0x02000, "rollOver"},
    {0x04000, "rollOut"}, {0x08000, "dragOver"}, {0x10000, "dragOut"},
};
constexpr uint32_t kClipKeyPress = 0x20000;
constexpr uint32_t kClipButtonBits = 0x3FC00;

constexpr EventName kClipEvents[] = {
    {0x001, "load"},    {0x002, "enterFrame"}, {0x004, "unload"},  {0x008, "mouseMove"},
    {0x010, "mouseDown"}, {0x020, "mouseUp"},  {0x040, "keyDown"}, {0x080, "keyUp"},
    {0x100, "data"},    {0x200, "initialize"}, {0x40000, "construct"},
};

struct KeyName {
    uint8_t code;
    const char* name;
};

constexpr KeyName kKeyNames[] = {
    {1, "<Left>"},    {2, "<Right>"},   {3, "<Home>"},     {4, "<End>"},       {5, "<Insert>"},
    {6, "<Delete>"},  {8, "<Backspace>"}, {13, "<Enter>"}, {14, "<Up>"},       {15, "<Down>"},
    {16, "<PageUp>"}, {17, "<PageDown>"}, {18, "<Tab>"},   {19, "<Escape>"},   {32, "<Space>"},
    {'"', "\\\""},    {'\\', "\\\\"},
};

// ", name" for each event of the flags, in the table's order.
std::string ListEvents(uint32_t flags, std::span<const EventName> events)
{
    std::string list;
    for (const EventName& event : events)
        if (flags & event.bits) list += std::string(", ") + event.name;
    return list;
}

std::string KeyPressEvent(uint8_t code)
{
    return ", keyPress \"" + CCodeFormatter::GetInstance()->EscapeHtml(FormatKeyName(code)) + "\"";
}

std::string WithoutLeadingSeparator(const std::string& list) { return list.empty() ? list : list.substr(2); }

} // namespace

std::string FormatKeyName(uint8_t code)
{
    if (code == 0) return {};
    for (const KeyName& key : kKeyNames)
        if (key.code == code) return key.name;
    // A clip event's key takes a whole byte: past ASCII it is a character of
    // the legacy code page, and the text stays UTF-8.
    return AnsiToUtf8(std::string(1, static_cast<char>(code)));
}

uint8_t CSWFActionSegment::WriteHeader()
{
    switch (kind_) {
    case ASK_BUTTON: WriteButtonHeader(); return 1;
    case ASK_CLIP_EVENT: WriteClipEventHeader(); return 1;
    case ASK_INIT_CLIP: WriteInitClipHeader(); return 0;
    default: return 0;
    }
}

void CSWFActionSegment::WriteButtonHeader()
{
    const uint32_t word = eventFlags_;
    // A condition word of 0 is a plain release.
    std::string list = ListEvents(word == 0 ? kButtonRelease : word, kButtonEvents);
    if (word & kButtonKeyBits) list += KeyPressEvent(static_cast<uint8_t>((word >> kButtonKeyShift) & 0x7F));
    output_ += "on (" + WithoutLeadingSeparator(list) + ")";
    OpenHeaderBrace();
}

void CSWFActionSegment::WriteClipEventHeader()
{
    if (spriteId_ >= 0) {
        output_ += kvx::Comment("// [onClipEvent of sprite " + kvx::FormatInt(spriteId_) + " in frame " +
                                kvx::FormatInt(int64_t{frame_} + 1) + "]");
        output_ += "\r\n";
    }
    // Button events make an "on" handler; the rest are clip events, among
    // them construct, which the clip event list would otherwise lose.
    if (eventFlags_ & kClipButtonBits) {
        std::string list = ListEvents(eventFlags_, kClipButtonEvents);
        if (eventFlags_ & kClipKeyPress) list += KeyPressEvent(keyCodeOrInitOrder_);
        output_ += "on (" + WithoutLeadingSeparator(list) + ")";
    } else {
        output_ += "onClipEvent (" + WithoutLeadingSeparator(ListEvents(eventFlags_, kClipEvents)) + ")";
    }
    OpenHeaderBrace();
}

void CSWFActionSegment::WriteInitClipHeader()
{
    if (spriteId_ >= 0) {
        output_ += kvx::Comment("// [Initial MovieClip Action of sprite " + kvx::FormatInt(spriteId_) + "]");
        output_ += "\r\n";
    }
    output_ += kvx::Keyword("#initclip ");
    output_ += kvx::FormatInt(keyCodeOrInitOrder_ + 1);
    output_ += "\r\n";
}

void CSWFActionSegment::OpenHeaderBrace()
{
    output_ += layout_.braceOnSameLine != 0 ? " " : "\r\n";
    output_ += "{\r\n";
}

} // namespace kvx
