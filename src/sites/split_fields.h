// The one field-splitting rule of the program, as the site list uses it.
//
// Display lines (after their tabs became commas), record texts and the
// other comma texts are all cut into fields by the same rule, which lives
// with the data file's readers; the site list takes it from there so that
// there is exactly one of it. See store/split_fields.h for the rule:
// bytes 0 to 32 and "," separate, a quoted token runs to its closing quote
// ("" inside stands for one, an unterminated one ends at the end of the
// text), double-byte characters are stepped over whole, a NUL byte ends
// the text, and a trailing comma gives a trailing empty token.
#pragma once

#include "store/split_fields.h"

namespace bm {

using store::SplitFields;

}  // namespace bm
