// A typed view of one section of a profile, in the shape of the registry key
// wrapper the program's settings code was written against: numbers, texts,
// byte blocks, rectangles and points, each read back only as what it was
// written as. It reads and writes through the profile store, never a file
// of its own.
#pragma once

#include "appcore/profile_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct RegistryRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RegistryRect&) const = default;
};
struct RegistryPoint {
    int32_t x = 0, y = 0;
    bool operator==(const RegistryPoint&) const = default;
};

class CRegistry {
public:
    enum class Type { None, Number, Text, Binary };
    // The results of the last call, for callers that look.
    enum class Result { Ok, NotOpen, NotFound, WrongType, BadData, Refused };

    explicit CRegistry(ProfileStore& profile) : profile_(profile) {}

    // Opens the section when it has values; Create opens it in any case (it
    // comes into being with its first value).
    bool Open(std::string_view section);
    bool Create(std::string_view section);
    bool Reopen();
    void Close();
    bool IsOpen() const { return open_; }
    const std::string& Path() const { return section_; }

    bool ValueExists(std::string_view name);
    bool DeleteValue(std::string_view name);
    // Removes a section below this one with everything below it.
    bool DeleteKey(std::string_view subKey);

    bool Write(std::string_view name, int32_t number);
    bool Write(std::string_view name, std::string_view text);
    bool Write(std::string_view name, const std::vector<uint8_t>& bytes);
    // Kept as the archive form of five 32-bit values: the 16-bit count 5,
    // then top, bottom, left, right and 0 (a point: x, y and three zeros).
    bool Write(std::string_view name, const RegistryRect& rect);
    bool Write(std::string_view name, const RegistryPoint& point);

    // A value of another type leaves the target as it was and fails.
    bool Read(std::string_view name, int32_t& number);
    bool Read(std::string_view name, std::string& text);
    bool Read(std::string_view name, std::vector<uint8_t>& bytes);
    bool Read(std::string_view name, RegistryRect& rect);
    bool Read(std::string_view name, RegistryPoint& point);

    Result LastResult() const { return result_; }
    Type LastType() const { return type_; }
    size_t LastSize() const { return size_; }

    // Texts and byte blocks longer than this are refused, as the wrapper's
    // fixed read buffer did.
    static constexpr size_t kMaxValueBytes = 4096;

private:
    bool Done(Result result, Type type = Type::None, size_t size = 0);
    bool ReadFive(std::string_view name, int32_t (&values)[5]);
    bool WriteFive(std::string_view name, const int32_t (&values)[5]);
    // Fills type_ with the value's type; false when there is none.
    bool Probe(std::string_view name);

    ProfileStore& profile_;
    std::string section_;
    bool open_ = false;
    Result result_ = Result::Ok;
    Type type_ = Type::None;
    size_t size_ = 0;
};

} // namespace kvx
