#pragma once
// Hints and texts of a string-table key with arguments that a caller
// collects as it goes (names and numbers), for the ports that show a
// dialog's hints through the string table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace cvdata {

using KeyedTextArg = std::variant<std::string, int32_t>;

// The key's hint: as it stands without arguments, else formatted with them.
void ShowKeyedHint(const std::string& key, const std::vector<KeyedTextArg>& args);
// The key's text formatted with the arguments, cut to at most `most` bytes
// (an unknown key formats the empty text).
std::string FormatKeyedText(const std::string& key, const std::vector<KeyedTextArg>& args,
                            size_t most);

}  // namespace cvdata
