#pragma once
// Writes the data tables' files from the tables of their formats: each
// element is a list of attributes in the order given, each file a root
// "root" holding its elements. Nothing here reads them back.
#include <string>
#include <utility>
#include <vector>

namespace cvdata::test {

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct XmlElement {
  std::string name;
  Attributes attributes;
};

inline std::string escapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

inline std::string dataXml(const std::vector<XmlElement>& elements,
                           const std::string& rootName = "root") {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + rootName + ">\n";
  for (const XmlElement& element : elements) {
    xml += "  <" + element.name;
    for (const auto& [name, value] : element.attributes)
      xml += " " + name + "=\"" + escapeXml(value) + "\"";
    xml += "/>\n";
  }
  return xml + "</" + rootName + ">\n";
}

// One "string" of stringres.xml.
inline XmlElement stringEntry(const std::string& id, const std::string& text,
                              Attributes more = {}) {
  Attributes attributes = {{"id", id}, {"str", text}};
  attributes.insert(attributes.end(), more.begin(), more.end());
  return {"string", attributes};
}

}  // namespace cvdata::test
