/*
 * Makes the ABC file objects of a movie and joins each one to a single new definitions view.
 */
#include "as3/movie_abc_files.h"

#include "swf/parse/swf_parse.h"

namespace kvx {

std::vector<std::unique_ptr<AS3AbcFile>> MakeAbcFiles(const CSWFParse& movie)
{
    // The view stores plain pointers to its files; objects on the heap keep their address when
    // this vector grows.
    std::vector<std::unique_ptr<AS3AbcFile>> files;
    const auto definitions = std::make_shared<AS3MovieDefinitions>();
    for (const AbcBlock& block : movie.GetAbcBlocks()) {
        files.push_back(std::make_unique<AS3AbcFile>(movie.GetBlockBytes(block), block.offset, block.code, block.record));
        files.back()->JoinMovie(definitions);
    }
    return files;
}

} // namespace kvx
