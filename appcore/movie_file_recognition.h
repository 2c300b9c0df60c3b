// The one test of whether a path names a movie the program can open.
#pragma once

#include <string_view>

namespace kvx {

// What a file's name alone says: a movie (".swf"), a projector that is a
// movie only when its header says so (".exe"), or neither (any case).
enum class MovieNameKind { Movie, Projector, Other };
MovieNameKind ClassifyMovieName(std::string_view name);

// A name ending in ".swf" (any case) is a movie without looking at the file;
// a regular file whose name ends in ".exe" (any case) is one when a movie
// header stands at one of the projector offsets. Keeps no state; safe on
// any thread.
bool IsSwfMovieFile(std::string_view path);

} // namespace kvx
