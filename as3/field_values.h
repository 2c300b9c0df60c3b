// The values a class's fields take from an initialiser: its opening stores
// into the fields (the static initialiser's, or the constructor's before it
// calls the base class). A store after code that no expression can hold
// stays where it is; a few expression statements before a static store go
// into its value as a comma expression, so both compilers (one runs every
// field's value first, the other the class body in order) run them in the
// same order.
#pragma once

#include "script/statement.h"

#include <map>
#include <set>
#include <string>
#include <vector>
#include <vector>

namespace kvx {

struct AS3FieldValue {
    // The value's text, with the folded statements in front.
    std::string text;
    // The store and the statements folded into it: not written again once
    // the value is.
    std::vector<CSWFStatement*> statements;
};

// By field name as the text prints it. fields: the names of the fields
// that may take a value (a store into another name is an expression).
// locals: for a constructor's statements, the names of its parameters and
// locals ("_loc_" for every local); its field values are the stores before
// the base class's constructor is called that name none of them (no value
// when it is never called).
using AS3FieldValues = std::map<std::string, AS3FieldValue>;
AS3FieldValues TakeFieldValues(const StatementList& statements, const std::set<std::string>& fields,
                               const std::vector<std::string>* locals);

} // namespace kvx
