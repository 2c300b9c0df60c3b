// Finds the string ids the program's code hands to the string loaders, by
// reading the sources: ids written as numbers, named constants, constant
// arrays and the columns of constant tables, also where a function or a
// lambda passes one of its parameters on to a loader (its callers' ids
// count then). Ids only known at run time are listed apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace test {

struct CodeFile {
    std::string name;  // the path shown in messages, e.g. "app/shell/main_frame.cpp"
    std::string code;  // what CodeOnly made of the file's text
};

// The code of a C++ source text: comments become blanks and the insides of
// string and character literals go (the quotes stay), so that neither is
// read as code. Positions of the code are not kept.
std::string CodeOnly(std::string_view text);

struct StringIdUse {
    unsigned id;
    std::string where;  // "file: the loader's argument"
};

struct StringIdScan {
    std::vector<StringIdUse> uses;
    // Loader arguments whose ids are only known at run time, as "file: argument".
    std::vector<std::string> undecided;
};

StringIdScan ScanStringIds(const std::vector<CodeFile>& files);

} // namespace test

} // namespace kvx
