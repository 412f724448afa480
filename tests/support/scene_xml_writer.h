#pragma once
// Writes scene XML at test time: nodes of any class with names, attributes
// of every type code in the kernel's own text forms (the 128-digit "mat44"
// form included), raw attribute texts, nested children, several roots,
// "node" tags in any case; object-file paths; "engine.xml" texts; node
// script texts.
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"

namespace orvix::test {

struct SceneXmlNode {
  std::string tag = "node";
  std::string className;
  std::string name;
  std::vector<std::pair<std::string, orvix::kernel::AttribValue>> attributes;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<SceneXmlNode> children;

  explicit SceneXmlNode(std::string cls, std::string objectName = "")
      : className(std::move(cls)), name(std::move(objectName)) {}
  SceneXmlNode& withTag(std::string value) {
    tag = std::move(value);
    return *this;
  }
  SceneXmlNode& attr(std::string key, orvix::kernel::AttribValue value) {
    attributes.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  SceneXmlNode& text(std::string key, std::string value) {
    texts.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  SceneXmlNode& child(SceneXmlNode node) {
    children.push_back(std::move(node));
    return *this;
  }

  TiXmlElement element() const {
    TiXmlElement out(tag.c_str());
    if (!className.empty()) out.SetAttribute("class", className.c_str());
    if (!name.empty()) out.SetAttribute("name", name.c_str());
    for (const auto& [key, value] : attributes)
      orvix::kernel::WriteAttribXml(out, key.c_str(), value);
    for (const auto& [key, value] : texts) out.SetAttribute(key.c_str(), value.c_str());
    for (const SceneXmlNode& node : children) out.InsertEndChild(node.element());
    return out;
  }
};

// The roots one after another, as a scene file holds them.
inline std::string writeSceneXml(const std::vector<SceneXmlNode>& roots) {
  std::string out;
  for (const SceneXmlNode& root : roots) {
    TiXmlPrinter printer;
    root.element().Accept(&printer);
    out += printer.CStr();
  }
  return out;
}

// A chain of depth nested nodes of the class.
inline std::string nestedSceneXml(int depth, const std::string& className) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += "<node class=\"" + className + "\">";
  for (int i = 0; i < depth; ++i) out += "</node>";
  return out;
}

// A node script that yields the given number of frames, counting its runs
// in a field of a global table (node scripts assign into their own
// environment, so a global table is how a test sees what they did).
inline std::string yieldingScript(const std::string& field, int frames) {
  return field + " = (" + field + " or 0) + 1\nfor i = 1, " + std::to_string(frames) +
         " do coroutine.yield() " + field + " = " + field + " + 1 end\n";
}

// An "engine.xml" text: the root "engine" (or another name) holding the
// given inner XML.
inline std::string engineXml(const std::string& inner, const std::string& root = "engine") {
  return "<" + root + ">" + inner + "</" + root + ">";
}

}  // namespace orvix::test
