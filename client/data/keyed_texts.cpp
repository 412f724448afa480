// String-table hints and texts with collected arguments.
#include "client/data/keyed_texts.h"

#include "client/data/string_res.h"
#include "client/data/text_format.h"

namespace cvdata {

namespace {

// The arguments as the checked formatter takes them; the texts stay in
// the list given.
std::vector<FormatArg> formatArgs(const std::vector<KeyedTextArg>& args) {
  std::vector<FormatArg> out;
  out.reserve(args.size());
  for (const KeyedTextArg& arg : args) {
    if (const std::string* text = std::get_if<std::string>(&arg))
      out.emplace_back(*text);
    else
      out.emplace_back(std::get<int32_t>(arg));
  }
  return out;
}

}  // namespace

void ShowKeyedHint(const std::string& key, const std::vector<KeyedTextArg>& args) {
  StringRes& strings = StringRes::instance();
  if (args.empty()) {
    strings.ShowHint(key.c_str());
    return;
  }
  const std::vector<FormatArg> values = formatArgs(args);
  strings.showHintFormatted(key.c_str(), values);
}

std::string FormatKeyedText(const std::string& key, const std::vector<KeyedTextArg>& args,
                            size_t most) {
  const char* format = StringRes::instance().getString(key.c_str());
  std::string out;
  FormatChecked(out, most, format != nullptr ? format : "", formatArgs(args));
  return out;
}

}  // namespace cvdata
