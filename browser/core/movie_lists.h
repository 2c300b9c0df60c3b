// The rows of the information sheet's Instance and Label pages: what the
// whole movie names, found in the frames the parse noted.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class CSWFFrame;
class CSWFTag;

using MovieListRow = std::vector<std::u16string>;

// Name, the placed character's label, "Main Movie, frame 3" or the sprite's
// label and frame: one row per instance a frame places anew with a name.
// `root` is the movie's record tree, which holds the placed characters.
std::vector<MovieListRow> InstanceRows(const std::vector<CSWFFrame*>& frames, CSWFTag* root);
// The frame's first label, its timeline and "frame 3": one row per entry.
std::vector<MovieListRow> LabelRows(const std::vector<CSWFFrame*>& frames);

} // namespace kvx
