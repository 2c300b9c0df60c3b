// The user interface works on one movie at a time: the current movie. Every
// open deletes it and makes a new one, so code fetches it at each use and
// never keeps the pointer across an open. User-interface thread only.
#pragma once

#include "as2/movie_segments.h"
#include "as3/abc_file.h"
#include "as3/source_files.h"

#include <memory>
#include <vector>

namespace kvx {

class CMySWFParse;

// The scripts of the current movie: its action segments and ABC files.
struct MovieScripts {
    explicit MovieScripts(const CMySWFParse& movie);
    kvx::MovieSegments segments;
    std::vector<std::unique_ptr<AS3AbcFile>> abcFiles;
    // The source files of every ABC file, as the resource tree lists them.
    std::vector<AS3SourceFile> sourceFiles;
};

// The current movie; an empty one is made on the first call.
CMySWFParse* GetSwfParser();
// Deletes the current movie and makes a new empty one current.
CMySWFParse* ReplaceSwfParser();
// Deletes the current movie and makes `movie` current.
void SetSwfParser(std::unique_ptr<CMySWFParse> movie);
// The current movie's scripts, made from it on the first call after its
// parse; they go with the movie.
MovieScripts& GetMovieScripts();
// Deletes the current movie; the next GetSwfParser makes an empty one.
void DeleteSwfParser();
// A movie is open while the current movie has a file path, whether or not
// its file could be read.
bool IsMovieOpen();

} // namespace kvx
