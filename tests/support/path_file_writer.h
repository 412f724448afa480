#pragma once
// Writes path files at test time: any top-level elements in order, each
// with the attributes given (and only those, so a missing one is simply not
// added), the "type" element with "interp" and "repeat", and keys.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace orvix::test {

class PathFileWriter {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  // Any element with the attributes in this order.
  PathFileWriter& element(std::string tag, Attributes attributes = {}) {
    elements_.push_back({std::move(tag), std::move(attributes)});
    return *this;
  }
  // "type" with "interp" and, when not empty, "repeat".
  PathFileWriter& type(std::string interp, std::string repeat = "") {
    Attributes attributes{{"interp", std::move(interp)}};
    if (!repeat.empty()) attributes.emplace_back("repeat", std::move(repeat));
    return element("type", std::move(attributes));
  }
  // "key" with "time", "x", "y" and "z" as given texts.
  PathFileWriter& key(std::string time, std::string x, std::string y, std::string z) {
    return element("key", {{"time", std::move(time)}, {"x", x}, {"y", y}, {"z", z}});
  }
  PathFileWriter& key(int time, float x, float y, float z) {
    return key(std::to_string(time), number(x), number(y), number(z));
  }

  // The file's text: the elements one a line, all at the top level.
  std::string text() const {
    std::string out;
    for (const auto& [tag, attributes] : elements_) {
      out += "<" + tag;
      for (const auto& [name, value] : attributes) out += " " + name + "=\"" + value + "\"";
      out += " />\n";
    }
    return out;
  }

 private:
  static std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
  }

  std::vector<std::pair<std::string, Attributes>> elements_;
};

}  // namespace orvix::test
