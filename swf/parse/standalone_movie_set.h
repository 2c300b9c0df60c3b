// Every character of a movie as the standalone movie that shows it
// ("<label>.swf", scripts included), then every frame of its main timeline
// as the frame movie ("frame N.swf") and as its placements alone
// ("placements N.swf"), written into one folder. A name an earlier movie of
// the run took (two definitions of one id) gets a numbered suffix.
#pragma once

#include "swf/records/swf_values.h"

#include <functional>
#include <string>

namespace kvx {

class CSWFParse;

// Hears of each movie: its path and frame rectangle, the rectangle null when
// the movie could not be written.
using StandaloneMovieReport = std::function<void(const std::string& path, const TwipsRect* rect)>;

// Writes the movies into the existing folder. A movie holds every character
// it shows, so sprites that each show the one before make the movies grow
// with the square of the movie: the run stops once the movies written hold
// Limits::standaloneMovieBytes, or number Limits::standaloneMovieFiles,
// false with `error` naming the cap.
bool WriteStandaloneMovies(CSWFParse& parse, const std::string& folder, const StandaloneMovieReport& report,
                           std::string& error);

} // namespace kvx
