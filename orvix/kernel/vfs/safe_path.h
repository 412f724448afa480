#pragma once
// Checks on names that come from packs and file lists before they are joined
// to a local folder or a server address: such a name must stay below the
// folder it is joined to.
#include <string>
#include <string_view>

namespace orvix::kernel {

// True when the name, joined below a folder, stays inside it. The name may
// begin with one "/" (names inside packs and file lists are rooted at the
// pack's own root). Both "/" and "\" count as separators. Refused: an empty
// name or one with nothing but separators, a ".." segment, a name that
// begins with two separators or with "\", a ":" anywhere (drive letters and
// stream names), and NUL or other control bytes.
bool IsSafeRelativePath(std::string_view name);

// True when the text is usable as one segment of a path: not empty, not "."
// or "..", and none of "/", "\", ":" or control bytes.
bool IsSafePathSegment(std::string_view segment);

// ASCII A to Z lowered, every other byte kept: the key form of names inside
// packs and file lists.
std::string ToLowerAscii(std::string_view text);

}  // namespace orvix::kernel
