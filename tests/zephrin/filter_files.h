#pragma once
// Writers of the keyword filter's two files.
#include <string>
#include <vector>

namespace zephrin::test {

inline std::string xmlAttribute(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"')
      escaped += "&quot;";
    else if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else
      escaped += c;
  }
  return escaped;
}

// A chat filter file: one "string" element per keyword, in the encoding the
// declaration names ("utf-8" or "gb2312").
inline std::string chatFilterFile(const std::vector<std::string>& keywords,
                                  const std::string& encoding = "utf-8") {
  std::string xml = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<root>\n";
  for (const std::string& keyword : keywords)
    xml += "  <string str=\"" + xmlAttribute(keyword) + "\"/>\n";
  return xml + "</root>\n";
}

// A name filter file: "includerange" elements, then "string" elements.
inline std::string nameFilterFile(const std::vector<std::string>& ranges,
                                  const std::vector<std::string>& keywords) {
  std::string xml = "<?xml version=\"1.0\"?>\n<root>\n";
  for (const std::string& range : ranges)
    xml += "  <includerange value=\"" + xmlAttribute(range) + "\"/>\n";
  for (const std::string& keyword : keywords)
    xml += "  <string str=\"" + xmlAttribute(keyword) + "\"/>\n";
  return xml + "</root>\n";
}

}  // namespace zephrin::test
