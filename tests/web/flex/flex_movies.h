// Small compiled Flex movies for the Flex export's tests: ABC blocks whose
// classes' constructors do or do not build a UIComponentDescriptor, and
// movies of such blocks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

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
// Class Main (an Application) compiled the way the Flex compiler does it,
// in byte code: its constructor sets layout to "absolute" and builds the
// document descriptor, whose properties factory returns a Button "b1"
// with a click handler that calls trace("hi").
std::vector<uint8_t> DescriptorAppBlock();
// A Flex application movie with assets bound through SymbolClass: the
// lossless image (code 36) of class Main__embed_mxml_logo_png_1, binary
// data of class Main_data, a sprite of class Main_sprite, the framework's
// busy cursor, a class named "../evil/x" and one, Main_noclass, that the
// block does not define; and a second SymbolClass record binding only one
// class. The binary data holds "DATA".
std::vector<uint8_t> AssetMovie();

// An uncompressed SWF 10 movie with one DoABC record per block.
std::vector<uint8_t> MovieOfBlocks(const std::vector<std::vector<uint8_t>>& blocks);

} // namespace test::flex

} // namespace kvx
