#pragma once
// One "includerange" value of the name filter file: "#first-#last" with
// decimal numbers of at most 16 bits, or exactly two bytes of text.
#include "zephrin/filter_keyword.h"

namespace zephrin {

enum class IncludeRangeParse { Ok, NoDash, Malformed };

IncludeRangeParse parseIncludeRange(const char* value, FilterKeyword::IncludeRange* range);

}  // namespace zephrin
