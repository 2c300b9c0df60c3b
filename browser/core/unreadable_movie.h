// Why a movie cannot be read, in the same words wherever it is read: the
// resource tree, the batch export and the window-less FLA conversion.
#pragma once

namespace kvx {

class CSWFBaseParse;

// The string id of the message for a movie whose parse failed: "The swf
// file "%s" is compressed with LZMA, …" for an LZMA movie, else "The swf
// file "%s" is corrupted."; its argument is the movie's file name.
unsigned UnreadableMovieMessage(const CSWFBaseParse& movie);

} // namespace kvx
