// What another program (or a second korvex) hands the running program: the
// three requests of the window messages "WM_KORVEX" (bring the window to
// the front), "WM_KORVEX_SETPATH" (select a folder) and "WM_KORVEX_OPENFILE"
// (open a file or folder), as frames over a local socket.
//
// A frame is the body's length (4 bytes, little-endian) and the body: the
// request's name, a zero byte and the path in UTF-8. The receiver answers
// "1" when it takes the request and "0" when it refuses the path; a frame
// it cannot read ends the connection without an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

enum class HandoverKind { Raise, SetPath, OpenFile };

std::string_view HandoverKindName(HandoverKind kind);

// Paths longer than this are refused, never cut.
inline constexpr size_t kMaxHandoverPath = 4096;
// Bodies up to this size are read and answered; a longer one ends the
// connection.
inline constexpr uint32_t kMaxHandoverBody = 64 * 1024;

struct HandoverRequest {
    HandoverKind kind = HandoverKind::Raise;
    std::string path;
};

std::string EncodeHandoverFrame(HandoverKind kind, std::string_view path);

// The body length of a frame's first four bytes.
uint32_t HandoverBodyLength(const unsigned char (&head)[4]);

enum class HandoverCheck {
    Accepted,   // answer "1" and carry it out
    Refused,    // a request whose path cannot be taken: answer "0"
    Malformed,  // not a request: end the connection
};

struct DecodedHandover {
    HandoverCheck check = HandoverCheck::Malformed;
    HandoverRequest request;
};

// A raise carries no path. The other two carry an absolute path in standard
// UTF-8, at most kMaxHandoverPath bytes, without control characters.
DecodedHandover DecodeHandoverBody(std::string_view body);

} // namespace kvx
