#pragma once
// Writes camera path files at test time: a root element (normally "path")
// with the attributes given, and its children in order: tracks ("eye",
// "at", "up" in any case, or any other name) holding path-file elements, or
// empty elements.
#include <string>
#include <utility>

#include "support/path_file_writer.h"
#include "support/root_element_writer.h"

namespace orvix::test {

class CameraPathWriter : public RootElementWriter<CameraPathWriter> {
 public:
  explicit CameraPathWriter(std::string root = "path") : RootElementWriter(std::move(root)) {}

  // A child element holding the path elements of body (none: empty).
  CameraPathWriter& track(const std::string& tag, const PathFileWriter& body = PathFileWriter()) {
    const std::string inner = body.text();
    if (inner.empty()) return appendChild("<" + tag + " />\n");
    return appendChild("<" + tag + ">\n" + inner + "</" + tag + ">\n");
  }
};

}  // namespace orvix::test
