// Small compiled Flex movies for the Flex export's tests: ABC blocks whose
// classes' constructors do or do not build a UIComponentDescriptor, and
// movies of such blocks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test::flex {

struct ClassSpec {
    std::string package;
    std::string name;
    std::string basePackage = "mx.core";
    std::string base = "Application";
    // The constructor builds a UIComponentDescriptor (an MXML component class).
    bool descriptor = true;
    // false: the constructor has no body.
    bool constructorBody = true;
};

// An MXML component class of the top-level package, based on a container of mx.containers.
inline ClassSpec Component(std::string name, std::string base = "Canvas")
{
    return {"", std::move(name), "mx.containers", std::move(base)};
}

// A block of the classes; "Application" is always a pool string,
// "UIComponentDescriptor" when some class builds a descriptor.
std::vector<uint8_t> FlexBlock(const std::vector<ClassSpec>& classes);
// An uncompressed SWF 10 movie with one DoABC record per block.
std::vector<uint8_t> MovieOfBlocks(const std::vector<std::vector<uint8_t>>& blocks);

} // namespace test::flex
