#pragma once
// Texts of keys and values such as "server=1.2.3.4;port=5000;".
#include <map>
#include <string>

namespace orvix::kernel {

// Splits the text into the map: pairs end with pairSeparator, key and value
// are joined by keyValueSeparator. Keys and values lose their blanks (the
// space character) at both ends; keys are folded to lower case (ASCII), the
// values keep theirs; a later equal key replaces the earlier value. Only the
// leading run of pair separators is skipped, so in "a=1;;b=2" the second key
// is ";b"; a piece after the last key-value separator ("a=1;b") is ignored.
// Existing entries of the map stay unless replaced. A null text adds
// nothing. Returns true.
bool SplitKeyValues(const char* text, std::map<std::string, std::string>& out, char pairSeparator,
                    char keyValueSeparator);

}  // namespace orvix::kernel
