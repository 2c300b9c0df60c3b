// What the model's fuzz targets and seed tools share: a model object
// written to bytes, read back with the reader's promises checked, a round
// trip through a fresh run, and a seed file written as a header byte and a
// stream.
#pragma once

#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kvx {

namespace fuzz {

inline void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

template <typename T>
std::vector<uint8_t> Written(const T& object)
{
    oBinStream out;
    object.WriteToBinStream(out);
    return out.Flatten();
}

// A fresh object read from the bytes, or null. A reader fails exactly when
// its stream does, and says why.
template <typename T>
std::unique_ptr<T> ReadChecked(std::span<const uint8_t> bytes)
{
    iBinStream in(bytes);
    auto object = std::make_unique<T>();
    const bool read = object->ReadFromBinStream(in);
    Check(read == !in.Failed());
    Check(read || !in.Error().empty());
    return read ? std::move(object) : nullptr;
}

// Written, read back in a fresh model run (which `prepare` fills first) and
// written again: the same bytes.
template <typename T, typename Prepare>
void CheckRoundTrip(const T& object, Prepare prepare)
{
    const std::vector<uint8_t> first = Written(object);
    ModelRun run;
    prepare();
    const std::unique_ptr<T> again = ReadChecked<T>(first);
    Check(again != nullptr);
    Check(Written(*again) == first);
}

template <typename T>
void CheckRoundTrip(const T& object)
{
    CheckRoundTrip(object, [] {});
}

// The header byte, then the stream, as the file `name` in the folder;
// false, with a message, when it cannot be written.
inline bool SaveSeed(const std::filesystem::path& folder, const std::string& name, uint8_t header,
                     const std::vector<uint8_t>& stream)
{
    std::ofstream file(folder / name, std::ios::binary);
    file.put(char(header));
    file.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    if (file.flush()) return true;
    std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
    return false;
}

} // namespace fuzz

} // namespace kvx
