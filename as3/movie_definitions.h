// Which packages the ABC blocks of one movie name each definition in. A
// movie may hold many blocks (a Flex movie's frames, or one block per
// class), and a class of one block names the classes, interfaces and
// functions of the others through a namespace set, which only says which
// packages are open there: the package that holds the name is found here,
// over every block. Every block of the movie shares one view, read through
// when first asked.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kvx {

class AS3AbcFile;

// The packages of one namespace set, in the set's order.
struct AS3SetPackages {
    std::vector<std::string> ordered;
    std::unordered_map<std::string, size_t> positions;
};

class AS3MovieDefinitions {
public:
    // A block joins the view when made and leaves it when destroyed.
    void Join(AS3AbcFile& file);
    void Leave(const AS3AbcFile& file);

    // Of the packages, the first (in their order) that a block of the movie
    // names a definition `name` in; else the player's package of one of the
    // player's interfaces, which blocks name only through sets; "" for none.
    // Reads every block of the movie on the first call.
    std::string FindPackage(const std::string& name, const AS3SetPackages& packages);
    // Whether a block of the movie names `name` in the package.
    bool NamesInPackage(const std::string& package, const std::string& name);

private:
    void Build();
    void BuildOnce() { std::call_once(built_, [this] { Build(); }); }

    std::mutex filesMutex_;
    std::vector<AS3AbcFile*> files_;
    std::once_flag built_;
    // Name -> the packages that qualify it.
    std::unordered_map<std::string, std::unordered_set<std::string>> packagesOfNames_;
};

} // namespace kvx
