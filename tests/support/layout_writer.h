#pragma once
// Dialog layout files in both forms, written from a table of controls: the
// attribute form (settings as attributes of the control element, the
// rectangle in a "rect" child with "value" and "align") and the element
// form (settings in child elements with a "value" attribute). The first
// top-level control carries the document's attributes ("version",
// "alwayshow").
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/gui_style_writer.h"

namespace orvix::test {

struct LayoutControl {
  LayoutControl() = default;
  LayoutControl(std::string type_, std::string id_, std::array<int32_t, 4> rect_ = {0, 0, 0, 0},
                std::array<uint32_t, 4> align_ = {0, 0, 0, 0}, std::string caption_ = "",
                std::string style_ = "")
      : type(std::move(type_)),
        id(std::move(id_)),
        rect(rect_),
        align(align_),
        caption(std::move(caption_)),
        style(std::move(style_)) {}

  std::string type;  // element name: "window", "button", ...
  std::string id;    // empty: no "id" (an automatic name)
  std::array<int32_t, 4> rect{0, 0, 0, 0};
  std::array<uint32_t, 4> align{0, 0, 0, 0};  // attribute form only
  std::string caption;
  std::string style;  // attribute "style" or element "style"
  // Further attributes of the control element, written as given.
  std::vector<std::pair<std::string, std::string>> attributes;
  // Further child elements as XML text, written before the children.
  std::string innerXml;
  std::vector<LayoutControl> children;
};

namespace layout_detail {

inline std::string escape(const std::string& text) { return EscapeStyleText(text); }

template <class T>
std::string four(const std::array<T, 4>& values) {
  return std::to_string(values[0]) + "," + std::to_string(values[1]) + "," +
         std::to_string(values[2]) + "," + std::to_string(values[3]);
}

inline void writeControl(std::string& out, const LayoutControl& control, bool attributeForm,
                         const std::string& rootAttributes, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out += indent + "<" + control.type + rootAttributes;
  if (!control.id.empty()) out += " id=\"" + escape(control.id) + "\"";
  if (!control.caption.empty()) out += " caption=\"" + escape(control.caption) + "\"";
  if (attributeForm && !control.style.empty()) out += " style=\"" + escape(control.style) + "\"";
  for (const auto& [name, value] : control.attributes)
    out += " " + name + "=\"" + escape(value) + "\"";
  out += ">\n";
  if (attributeForm) {
    out += indent + "  <rect value=\"" + four(control.rect) + "\" align=\"" + four(control.align) +
           "\"/>\n";
  } else {
    out += indent + "  <rect value=\"" + four(control.rect) + "\"/>\n";
    if (!control.style.empty())
      out += indent + "  <style name=\"" + escape(control.style) + "\"/>\n";
  }
  if (!control.innerXml.empty()) out += indent + "  " + control.innerXml + "\n";
  for (const LayoutControl& child : control.children)
    writeControl(out, child, attributeForm, "", depth + 1);
  out += indent + "</" + control.type + ">\n";
}

inline std::string write(const std::vector<LayoutControl>& controls, bool attributeForm,
                         const std::string& rootAttributes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  bool first = true;
  for (const LayoutControl& control : controls) {
    writeControl(out, control, attributeForm, first ? rootAttributes : "", 0);
    first = false;
  }
  return out;
}

}  // namespace layout_detail

// The attribute form: version (non-zero) and alwayshow on the first control.
inline std::string WriteAttributeLayout(const std::vector<LayoutControl>& controls, int version = 2,
                                        int alwaysShow = 0) {
  std::string root = " version=\"" + std::to_string(version) + "\"";
  if (alwaysShow != 0) root += " alwayshow=\"" + std::to_string(alwaysShow) + "\"";
  return layout_detail::write(controls, true, root);
}

// The element form: no "version" (or "version" 0 when asked).
inline std::string WriteElementLayout(const std::vector<LayoutControl>& controls,
                                      bool versionZero = false, int alwaysShow = 0) {
  std::string root = versionZero ? " version=\"0\"" : "";
  if (alwaysShow != 0) root += " alwayshow=\"" + std::to_string(alwaysShow) + "\"";
  return layout_detail::write(controls, false, root);
}

// The layout of the screen check: a window with a nine-part style, two
// buttons with three-part styles and captions, a label, a check box and a
// progress bar.
inline std::vector<LayoutControl> SampleDialogControls(const std::string& prefix) {
  LayoutControl window{"window", prefix + "Window", {20, 20, 260, 180}, {}, "", "default"};
  window.children.push_back({"button", prefix + "Ok", {20, 120, 100, 30}, {}, "OK", "default"});
  window.children.push_back(
      {"button", prefix + "Cancel", {140, 120, 100, 30}, {}, "Cancel", "default"});
  window.children.push_back({"label", prefix + "Title", {20, 20, 220, 20}, {}, "Title", ""});
  window.children.push_back({"checkbox", prefix + "Check", {20, 50, 20, 20}, {}, "", ""});
  window.children.push_back({"progressbar", prefix + "Progress", {20, 80, 220, 16}, {}, "", ""});
  return {window};
}

}  // namespace orvix::test
