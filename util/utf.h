// Conversions between UTF-16 and the program's own UTF-8.
//
// The program's UTF-8 codes each UTF-16 unit by itself in one to three bytes:
// U+0000 becomes C0 80 and a surrogate pair becomes two three-byte sequences.
// Movie strings, model names and file names travel in this form inside the
// engine; NativeUtf8 turns it into standard UTF-8 at the operating-system and
// output-file boundary.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A byte that continues a UTF-8 sequence (10xxxxxx).
namespace kvx {

inline bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A new NUL-terminated buffer holding the program UTF-8 of the units.
std::unique_ptr<char[]> WideToUtf8(const char16_t* units, size_t count);
// Length of WideToUtf8's result without the NUL.
size_t Utf8ByteCount(const char16_t* units, size_t count);

// A new NUL-terminated UTF-16 buffer, or null when the bytes are not UTF-8.
// Text that cannot be UTF-8 at all (a continuation byte or F0-FF in a lead
// position) is widened byte by byte instead.
std::unique_ptr<char16_t[]> Utf8ToWide(const char* bytes, size_t length);
// Units Utf8ToWide produces; returns `length` when a byte 80-BF or F0-FF
// stands in a lead position.
size_t Utf16UnitCount(const char* bytes, size_t length);

std::string WideToUtf8String(std::u16string_view text);
// Empty when the conversion fails.
std::u16string Utf8ToWideString(std::string_view text);

// Standard UTF-8 for the operating system or an output file: surrogate
// pairs coded as two three-byte sequences are joined into one four-byte
// sequence; standard four-byte sequences pass through. Null when the text
// holds C0 80 (an embedded NUL) and nulOk is false, or is not UTF-8.
std::optional<std::string> NativeUtf8(std::string_view programUtf8, bool nulOk = false);

// UTF-16 to standard UTF-8 (pairs joined, lone surrogates as U+FFFD).
std::string WideToNativeUtf8(std::u16string_view text);
// Standard UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::u16string NativeUtf8ToWide(std::string_view text);

// The character at `pos` of program or standard UTF-8, with `pos` moved
// past it: a program surrogate pair joined, C0 80 as U+0000, a lone
// surrogate as itself, and a byte that starts no sequence as U+FFFD (one
// byte taken). `pos` must lie before the end.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// A path as the file system takes it. Linux names are bytes, and a name that
// is not UTF-8 (a Latin-1 é, a byte FF) must still open: every byte passes
// unchanged, except that the program's surrogate pairs are joined as
// NativeUtf8 joins them. Null for an empty path and one holding a NUL
// (a zero byte, or C0 80, the program's NUL).
std::optional<std::string> NativePath(std::string_view path);

// Text to show to a person (messages, listings): standard UTF-8 as it is,
// program surrogate pairs joined, and every other byte and every control
// character as \xNN, so that a name that is not UTF-8 shows what it holds.
std::string DisplayText(std::string_view text);

} // namespace kvx
