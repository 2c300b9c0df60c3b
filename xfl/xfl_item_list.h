// The items of one XFL export, in creation order, with the movie they come
// from (the item writers read media data from it).
#pragma once

#include "xfl/xfl_object.h"

#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CSWFParse;

struct XflContext;

class XflItemList {
public:
    explicit XflItemList(const CSWFParse* movie) : movie(movie) {}

    // Deletes every item.
    void Clear() { objects.clear(); }
    void Append(std::unique_ptr<XFLObject> object) { objects.push_back(std::move(object)); }
    // Makes the library and media folders and writes every item's files, in
    // order, whatever fails on the way. One line per failure in `failures`;
    // true when nothing failed.
    bool WriteAll(const XflContext& context, std::vector<std::string>& failures) const;

    std::vector<std::unique_ptr<XFLObject>> objects;
    const CSWFParse* movie;
};

} // namespace kvx
