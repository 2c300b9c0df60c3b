// The user interface works on one movie at a time: the current movie. Every
// open deletes it and makes a new one, so code fetches it at each use and
// never keeps the pointer across an open. User-interface thread only.
#pragma once

class CMySWFParse;

// The current movie; an empty one is made on the first call.
CMySWFParse* GetSwfParser();
// Deletes the current movie and makes a new empty one current.
CMySWFParse* ReplaceSwfParser();
// Deletes the current movie; the next GetSwfParser makes an empty one.
void DeleteSwfParser();
// A movie is open while the current movie has a file path, whether or not
// its file could be read.
bool IsMovieOpen();
