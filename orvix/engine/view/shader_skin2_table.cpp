// The shader-to-material table read from "engine.xml".
#include "orvix/engine/shader_skin2_table.h"

#include <tinyxml.h>

#include <map>

namespace orvix::engine {

namespace {

// Built on first call, so it can be used during the start-up of other static objects.
std::map<std::string, std::string>& table() {
  static std::map<std::string, std::string> entries;
  return entries;
}

}  // namespace

// A missing element is no error. Children lacking either attribute are skipped, and a repeated
// shader keeps the last material.
bool readShaderSkin2Table(TiXmlElement* element) {
  if (element == nullptr) return true;
  for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const char* shader = child->Attribute("shader");
    const char* skin2 = child->Attribute("skin2");
    if (shader != nullptr && skin2 != nullptr) table()[shader] = skin2;
  }
  return true;
}

// The pointer refers into the table: later additions leave it valid, clearShaderSkin2Table does
// not.
const std::string* findShaderSkin2(const std::string& shader) {
  auto found = table().find(shader);
  return found != table().end() ? &found->second : nullptr;
}

size_t shaderSkin2Count() { return table().size(); }

void clearShaderSkin2Table() { table().clear(); }

}  // namespace orvix::engine
