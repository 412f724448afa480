#pragma once
// Writes camera path files at test time: a root element (normally "path")
// with the attributes given, and its children in order: tracks ("eye",
// "at", "up" in any case, or any other name) holding path-file elements, or
// empty elements.
#include <string>
#include <utility>
#include <vector>

#include "support/path_file_writer.h"

namespace orvix::test {

class CameraPathWriter {
 public:
  explicit CameraPathWriter(std::string root = "path") : root_(std::move(root)) {}

  CameraPathWriter& attribute(std::string name, std::string value) {
    attributes_.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  // A child element holding the path elements of body (none: empty).
  CameraPathWriter& track(std::string tag, const PathFileWriter& body = PathFileWriter()) {
    children_.emplace_back(std::move(tag), body.text());
    return *this;
  }
  // Text before the root, such as another element first.
  CameraPathWriter& prefix(std::string text) {
    prefix_ = std::move(text);
    return *this;
  }

  std::string text() const {
    std::string out = prefix_ + "<" + root_;
    for (const auto& [name, value] : attributes_) out += " " + name + "=\"" + value + "\"";
    out += ">\n";
    for (const auto& [tag, body] : children_) {
      if (body.empty())
        out += "<" + tag + " />\n";
      else
        out += "<" + tag + ">\n" + body + "</" + tag + ">\n";
    }
    return out + "</" + root_ + ">\n";
  }

 private:
  std::string root_;
  std::string prefix_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<std::pair<std::string, std::string>> children_;
};

}  // namespace orvix::test
