#pragma once
// Writes "guistyle.xml" texts from a table of groups and styles, so that a
// reader of a test sees what each fixture holds. Used by the interface
// toolkit's tests, fuzz seeds and benchmarks.
#include <string>
#include <utility>
#include <vector>

namespace orvix::test {

// One child element of a style: <element attribute="value" ... />.
struct StyleChildPlan {
  std::string element;
  std::vector<std::pair<std::string, std::string>> attributes;
};

struct StylePlan {
  std::string name;    // empty: the element has no "name"
  std::string render;  // empty: no "render" child
  std::string image;   // empty: no "image" child
  std::vector<StyleChildPlan> children;
  std::string element = "style";
};

struct StyleGroupPlan {
  std::string guiname;  // empty: the group has no "guiname"
  std::vector<StylePlan> styles;
  std::string element = "gui";
};

// A part child: <name rect="rect" />.
inline StyleChildPlan StylePart(const std::string& name, const std::string& rect) {
  return StyleChildPlan{name, {{"rect", rect}}};
}

inline std::string EscapeStyleText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

inline std::string WriteGuiStyleXml(const std::vector<StyleGroupPlan>& groups) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<guistyle>\n";
  for (const StyleGroupPlan& group : groups) {
    xml += "  <" + group.element;
    if (!group.guiname.empty()) xml += " guiname=\"" + EscapeStyleText(group.guiname) + "\"";
    xml += ">\n";
    for (const StylePlan& style : group.styles) {
      xml += "    <" + style.element;
      if (!style.name.empty()) xml += " name=\"" + EscapeStyleText(style.name) + "\"";
      xml += ">\n";
      if (!style.render.empty()) xml += "      <render mode=\"" + style.render + "\" />\n";
      if (!style.image.empty())
        xml += "      <image file=\"" + EscapeStyleText(style.image) + "\" />\n";
      for (const StyleChildPlan& child : style.children) {
        xml += "      <" + child.element;
        for (const auto& [name, value] : child.attributes)
          xml += " " + name + "=\"" + EscapeStyleText(value) + "\"";
        xml += " />\n";
      }
      xml += "    </" + style.element + ">\n";
    }
    xml += "  </" + group.element + ">\n";
  }
  return xml + "</guistyle>\n";
}

// The first fixture of the toolkit: a "button" group with only "default";
// a "window" style of mode 2 with a six-number close button; check-box
// styles of modes 1 and 3; "scrollbar", "cell", "listbox" with its bar,
// "progressbar" and "pagebar" styles.
inline std::vector<StyleGroupPlan> FirstGuiStyleFixture() {
  std::vector<StyleGroupPlan> groups;
  groups.push_back({"button",
                    {{"default",
                      "normal",
                      "gui/button.tga",
                      {StylePart("enable", "0,0,32,16"), StylePart("mousedown", "0,32,32,16")}}}});
  groups.push_back(
      {"window",
       {{"default",
         "partition_nine",
         "gui/window.tga",
         {StylePart("lefttop", "0,0,8,8"),
          StylePart("body", "8,8,16,16"),
          {"closebutton", {{"rect", "-20,4,16,16,1,0"}, {"style", "closebox"}}},
          {"helpbutton", {{"rect", "-40, 4, 16, 16, 1, 0"}}}}},
        {"plain", "normal", "gui/plain.tga", {StylePart("enable", "0,0,4,4")}},
        {"bottomhelp", "partition_nine", "", {{"helpbutton", {{"rect", "4,-20,16,16,0,1"}}}}}}});
  groups.push_back(
      {"checkbox",
       {{"default",
         "normal",
         "gui/check.tga",
         {StylePart("uncheckenable", "0,0,16,16"),
          StylePart("checkenable", "16,0,16,16"),
          {"middle_label", {{"value", "1"}}}}},
        {"three",
         "partition_three",
         "gui/check3.tga",
         {StylePart("leftenable", "1,1,1,1"), StylePart("uncheckenable0", "0,0,4,16"),
          StylePart("uncheckenable2", "8,0,4,16"), StylePart("checkmouseon1", "4,48,4,16")}}}});
  groups.push_back(
      {"scrollbar",
       {{"default",
         "",
         "gui/scroll.tga",
         {StylePart("horallow", "0,0,20,12"), StylePart("horbody", "0,12,20,12"),
          StylePart("horcursor", "0,24,10,12"), StylePart("verallow", "0,0,12,20"),
          StylePart("verbody", "12,0,12,20"), StylePart("vercursor", "24,0,12,10")}}}});
  groups.push_back({"cell",
                    {{"default",
                      "partition_nine",
                      "gui/cell.tga",
                      {StylePart("bodysquar", "0,0,36,36"), StylePart("edge7", "1,2,3,4")}}}});
  groups.push_back({"listbox",
                    {{"default",
                      "partition_nine",
                      "gui/list.tga",
                      {StylePart("lefttop", "0,0,6,5"),
                       {"barstyle", {{"value", "listbar"}}},
                       {"barrendermode", {{"mode", "partition_three"}}}}}}});
  groups.push_back({"progressbar",
                    {{"default",
                      "normal",
                      "gui/progress.tga",
                      {StylePart("enable", "0,0,100,8"), StylePart("bar", "0,8,100,8")}}}});
  groups.push_back({"pagebar",
                    {{"default",
                      "partition_nine",
                      "gui/page.tga",
                      {StylePart("arrow", "0,0,9,9"), StylePart("rightblock", "9,0,9,9")}}}});
  return groups;
}

}  // namespace orvix::test
