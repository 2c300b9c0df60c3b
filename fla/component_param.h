// A component parameter of a movie clip symbol (a value its placement's
// actions assign when the clip initialises), which the symbol's Contents
// entry lists. The parameter records themselves come with the instance
// writers; the Contents entry only owns and writes them.
#pragma once

namespace kvx {

class FlaStream;

class CFlaComponentParam {
public:
    virtual ~CFlaComponentParam() = default;
    virtual void Write(FlaStream& out) const = 0;
};

} // namespace kvx
