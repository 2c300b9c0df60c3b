/*
 * Builds and reads the frames that carry a hand-over request. The sender makes a whole frame in
 * one string; the receiver turns the first four bytes into a length, reads that many more and has
 * them judged. kNames and kKinds are used with the same index, and the kind's number also picks
 * its name, so both tables must keep the order of the enum.
 */
#include "appcore/handover_protocol.h"

#include "appcore/paths.h"
#include "util/utf.h"

namespace kvx {

namespace {

constexpr std::string_view kNames[] = {"WM_KORVEX", "WM_KORVEX_SETPATH", "WM_KORVEX_OPENFILE"};
constexpr HandoverKind kKinds[] = {HandoverKind::Raise, HandoverKind::SetPath, HandoverKind::OpenFile};

bool IsStandardUtf8(std::string_view text)
{
    // The program's own forms (C0 80, surrogate halves) come back changed.
    const std::optional<std::string> native = NativeUtf8(text);
    return native && *native == text;
}

} // namespace

std::string_view HandoverKindName(HandoverKind kind) { return kNames[static_cast<int>(kind)]; }

std::string EncodeHandoverFrame(HandoverKind kind, std::string_view path)
{
    const std::string_view name = HandoverKindName(kind);
    // Counts the name, its zero byte and the path, but not the four length bytes:
    // WM_KORVEX_SETPATH with /tmp gives 17 + 1 + 4 = 22, sent as 16 00 00 00.
    const uint32_t length = uint32_t(name.size() + 1 + path.size());
    std::string frame;
    for (int shift = 0; shift < 32; shift += 8) frame.push_back(char((length >> shift) & 0xFF));
    frame += name;
    frame.push_back('\0');
    frame += path;
    return frame;
}

uint32_t HandoverBodyLength(const unsigned char (&head)[4])
{
    return uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
}

DecodedHandover DecodeHandoverBody(std::string_view body)
{
    DecodedHandover decoded;
    const size_t end = body.find('\0');
    // The default result is Malformed, so a body without a zero byte ends here with it, as does an
    // unknown name after the loop.
    if (end == std::string_view::npos) return decoded;
    const std::string_view name = body.substr(0, end);
    const std::string_view path = body.substr(end + 1);
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (name != kNames[i]) continue;
        decoded.request.kind = kKinds[i];
        if (kKinds[i] == HandoverKind::Raise) {
            decoded.check = path.empty() ? HandoverCheck::Accepted : HandoverCheck::Refused;
            return decoded;
        }
        const bool usable = path.size() <= kMaxHandoverPath && IsValidPath(path) && IsStandardUtf8(path);
        decoded.check = usable ? HandoverCheck::Accepted : HandoverCheck::Refused;
        if (usable) decoded.request.path = path;
        return decoded;
    }
    return decoded;
}

} // namespace kvx
