// Loading the two filter files of the keyword filter.
#include <tinyxml.h>

#include "include_range.h"
#include "orvix/kernel/logger.h"
#include "script/xml_file.h"
#include "zephrin/filter_keyword.h"

namespace zephrin {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Every non-empty "str" of the root's "string" elements, lowered. A keyword
// that converts to nothing is skipped: an empty keyword would match every
// text.
std::set<std::u16string> readKeywords(const TiXmlElement& root) {
  // Being a set, it merges keywords that differ only in letter case, as they are lowered before
  // they are inserted.
  std::set<std::u16string> keywords;
  for (const TiXmlElement* element = root.FirstChildElement("string"); element != nullptr;
       element = element->NextSiblingElement("string")) {
    std::u16string keyword = lowerForFilter(element->Attribute("str"));
    if (!keyword.empty()) keywords.insert(std::move(keyword));
  }
  return keywords;
}

}  // namespace

FilterKeyword& FilterKeyword::getInstance() {
  static FilterKeyword filter;
  return filter;
}

void FilterKeyword::loadChatFilterString(const char* path) {
  if (chatLoaded_) return;
  // Set before the file is read, so a failed load is not tried again and later calls return at
  // once.
  chatLoaded_ = true;
  TiXmlDocument document;
  LoadXML(path, document);
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    LogInfo("stringres.xml Invalid");
    return;
  }
  chatKeywords_ = readKeywords(*root);
  // The checks ask the matcher and not the set, so it has to be rebuilt whenever the set changes.
  chatMatcher_.build(chatKeywords_);
}

void FilterKeyword::loadNameFilterString(const char* path) {
  if (nameLoaded_) return;
  nameLoaded_ = true;
  TiXmlDocument document;
  // Stopping here leaves ranges and keywords as they were.
  if (!LoadXML(path, document) || document.Error()) return;
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    LogInfo("filterNameKeyword.xml Invalid");
    return;
  }
  // An empty list makes isNameInRanges() accept every name, so that is the result for a file
  // without range elements.
  includeRanges_.clear();
  for (const TiXmlElement* element = root->FirstChildElement("includerange"); element != nullptr;
       element = element->NextSiblingElement("includerange")) {
    const char* value = element->Attribute("value");
    if (value == nullptr || *value == '\0') continue;
    // Filled only when the parse gives Ok.
    IncludeRange range{};
    switch (parseIncludeRange(value, &range)) {
      case IncludeRangeParse::Ok: includeRanges_.push_back(range); break;
      case IncludeRangeParse::NoDash:
        LogError(
            "[FilterKeyword::loadNameFilterString]: can't find '-' in filterNameKeyword.xml! \r\n");
        // A bad range ends the whole load: ranges read before it stay in force, and the name
        // keywords below are not read.
        return;
      case IncludeRangeParse::Malformed:
        LogError(
            "[FilterKeyword::loadNameFilterString]: some error in filterNameKeyword.xml! \r\n");
        return;
    }
  }
  // Reached only when every non-empty range value was parsed.
  nameKeywords_ = readKeywords(*root);
  nameMatcher_.build(nameKeywords_);
}

}  // namespace zephrin
