#pragma once
// Writes the layout elements of "engine.xml" for the atlas character
// renderers: "config_character_texture_layout" and
// "config_character_cv_texture_layout" with their "size" and "component"
// children, inside an "engine" root.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvix::test {

struct LayoutComponent {
  std::optional<int32_t> id;
  std::optional<float> x, y, w, h;
};

struct LayoutElement {
  bool cv = false;  // the single-batch renderer's element
  std::optional<std::string> size;
  std::vector<LayoutComponent> components;
};

inline std::string LayoutElementXml(const LayoutElement& element) {
  std::ostringstream out;
  const char* name =
      element.cv ? "config_character_cv_texture_layout" : "config_character_texture_layout";
  out << "<" << name;
  if (element.size) out << " size=\"" << *element.size << "\"";
  out << ">";
  for (const LayoutComponent& c : element.components) {
    out << "<component";
    if (c.id) out << " id=\"" << *c.id << "\"";
    const std::pair<const char*, const std::optional<float>*> values[] = {
        {"x", &c.x}, {"y", &c.y}, {"w", &c.w}, {"h", &c.h}};
    for (const auto& [key, value] : values)
      if (*value) out << " " << key << "=\"" << **value << "\"";
    out << "/>";
  }
  out << "</" << name << ">";
  return out.str();
}

inline std::string EngineLayoutXml(const std::vector<LayoutElement>& elements) {
  std::string out = "<engine>";
  for (const LayoutElement& element : elements) out += LayoutElementXml(element);
  return out + "</engine>";
}

}  // namespace orvix::test
