/*
 * Runs one import: hands the library to the data keeper, lets an SWFImporter fill it and the root
 * timeline, then collects the results. A movie without a root tag gives an untouched root sprite
 * and leaves the import marked incomplete.
 */
#include "model/import/import_movie.h"

#include "model/import/swf_importer.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

ImportedMovie ImportSWF(const CSWFParse& movie, const SwfImportOptions& options, const ImportCancelled& cancelled,
                        std::unique_ptr<zelLibrary> library)
{
    zelDataKeeper& keeper = zelDataKeeper::Instance();
    // Must come before the reference below is taken, which has to name this run's library.
    keeper.SetLibrary(std::move(library));
    ImportedMovie imported;
    imported.library = &keeper.Library();
    imported.root = std::make_unique<zelSprite>();
    SWFImporter importer(movie, *imported.library, options, cancelled);
    if (const CSWFTag* root = movie.MovieRoot())
        imported.complete = importer.ImportSWF(*root, *imported.root, true);
    imported.documentClass = importer.DocumentClassName();
    imported.placedCopies = importer.PlacedCopies();
    return imported;
}

} // namespace kvx
