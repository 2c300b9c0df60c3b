// The four id counters of the SVG writer. They live for the whole process
// and are never reset, so ids stay unique across every file of one run;
// the export lock (ExportRun) is held whenever they are read or moved.
#pragma once

namespace kvx {

struct SvgIdCounters {
    int group = 0;      // written, then incremented: the first group is 0
    int paint = 0;      // incremented, then written: the first paint is 1
    int glyphPath = 0;  // likewise from 1
    int filter = 0;     // likewise from 1
};

SvgIdCounters& SvgCounters();

} // namespace kvx
