#pragma once
// Texts of elements nested to a given depth, for the tests of the bound on
// XML nesting.
#include <string>

namespace orvix::test {

// levels elements named name, each inside the one before, closed again:
// "<a><a></a></a>" for two levels.
inline std::string NestedXml(int levels, const std::string& name = "a") {
  std::string text;
  text.reserve(static_cast<size_t>(levels) * (2 * name.size() + 5));
  for (int i = 0; i < levels; ++i) text += "<" + name + ">";
  for (int i = 0; i < levels; ++i) text += "</" + name + ">";
  return text;
}

// The element root holding a nest of levels elements named name.
inline std::string RootWithNest(const std::string& root, int levels,
                                const std::string& name = "a") {
  return "<" + root + ">" + NestedXml(levels, name) + "</" + root + ">";
}

}  // namespace orvix::test
