#pragma once
// Writes LOD files at test time: a root element (normally "root") with its
// attributes, and one level element (normally "node") per level with its
// "loddistance" text (none: the attribute is left out) and the scene-file
// node it holds.
#include <optional>
#include <string>
#include <utility>

#include "support/root_element_writer.h"
#include "support/scene_xml_writer.h"

namespace orvix::test {

class LodFileWriter : public RootElementWriter<LodFileWriter> {
 public:
  explicit LodFileWriter(std::string root = "root") : RootElementWriter(std::move(root)) {}

  // A level: the node's class, attributes and children come from node; its
  // tag is replaced by tag.
  LodFileWriter& level(const std::optional<std::string>& distance, const SceneXmlNode& node,
                       const std::string& tag = "node") {
    TiXmlElement element = node.element();
    element.SetValue(tag.c_str());
    if (distance) element.SetAttribute("loddistance", distance->c_str());
    TiXmlPrinter printer;
    element.Accept(&printer);
    return appendChild(printer.CStr());
  }
};

}  // namespace orvix::test
