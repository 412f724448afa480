#pragma once
// A served layout read back: each control carrying an id with its element
// name, the control it stands in and its rectangle.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sample_tree.h"

namespace orvix::sample {

// One control of a served layout: its element name, the id of the
// control it stands in and its rectangle (x, y, width, height).
struct ServedControl {
  std::string kind;
  std::string parent;
  std::vector<int> rect;
};

inline void collect(const TiXmlElement& element, const std::string& parent,
                    std::map<std::string, ServedControl>& out) {
  const char* id = element.Attribute("id");
  if (id != nullptr) {
    ServedControl& control = out[id];
    control.kind = element.Value();
    control.parent = parent;
    if (const TiXmlElement* rect = element.FirstChildElement("rect")) {
      int x = 0, y = 0, w = 0, h = 0;
      if (const char* value = rect->Attribute("value");
          value != nullptr && std::sscanf(value, "%d,%d,%d,%d", &x, &y, &w, &h) == 4)
        control.rect = {x, y, w, h};
    }
  }
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    collect(*child, id != nullptr ? id : parent, out);
}

// The layout the window loads by its name: the set serves its files under
// their names in lower case.
inline std::map<std::string, ServedControl> servedControls(const test::SampleTree& tree,
                                                           const std::string& name) {
  std::string served = name;
  std::transform(served.begin(), served.end(), served.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::map<std::string, ServedControl> controls;
  TiXmlDocument document;
  document.Parse(tree.served("/data/gui/" + served).c_str());
  EXPECT_FALSE(document.Error()) << name << ": " << document.ErrorDesc();
  if (const TiXmlElement* root = document.FirstChildElement("window")) collect(*root, "", controls);
  return controls;
}

// Whether two rectangles (x, y, width, height) cover a common pixel.
inline bool overlap(const std::vector<int>& a, const std::vector<int>& b) {
  return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// A window's layout as its dialog binds it: the served file, the window's
// id and each bound control's id with the element it is served as.
struct BoundLayout {
  const char* file;
  const char* window;
  std::map<std::string, std::string> bound;  // id -> element
};

inline bool inside(const std::vector<int>& inner, const std::vector<int>& outer) {
  return inner[0] >= outer[0] && inner[1] >= outer[1] &&
         inner[0] + inner[2] <= outer[0] + outer[2] && inner[1] + inner[3] <= outer[1] + outer[3];
}

// Every bound control is served as its kind in the window, whole inside
// it; nothing else carries an id; the window fits the small screen.
inline void expectServed(const std::map<std::string, ServedControl>& controls,
                         const BoundLayout& layout) {
  ASSERT_EQ(controls.count(layout.window), 1u);
  EXPECT_EQ(controls.at(layout.window).kind, "window");
  EXPECT_EQ(controls.size(), layout.bound.size() + 1);
  const std::vector<int>& frame = controls.at(layout.window).rect;
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_TRUE(inside(frame, {0, 0, 640, 480}));
  for (const auto& [id, kind] : layout.bound) {
    ASSERT_EQ(controls.count(id), 1u) << id;
    EXPECT_EQ(controls.at(id).kind, kind) << id;
    EXPECT_EQ(controls.at(id).parent, layout.window) << id;
    ASSERT_EQ(controls.at(id).rect.size(), 4u) << id;
    EXPECT_TRUE(inside(controls.at(id).rect, {0, 0, frame[2], frame[3]})) << id;
  }
}

// Each layout of the set serves its dialog's controls, each of its kind,
// and binds exactly the count given beside it.
inline void expectLayoutsServed(const std::vector<std::pair<BoundLayout, size_t>>& layouts) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  for (const auto& [layout, count] : layouts) {
    SCOPED_TRACE(layout.file);
    EXPECT_EQ(layout.bound.size(), count);
    expectServed(servedControls(tree, layout.file), layout);
  }
}

}  // namespace orvix::sample
