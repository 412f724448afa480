#pragma once
// Texts of elements nested to a given depth and of elements with a given
// number of attributes or of attribute names of a given length, for the
// tests of the bounds on XML texts.
#include <cstddef>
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

// The attributes a0="" a1="" ... of count names, each after a blank, for
// a start tag.
inline std::string ManyAttributes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"\"";
  return text;
}

// count attributes, each after a blank and with an empty value, whose names
// all hold nameBytes bytes and differ only in their last ones: "nn0", "nn1",
// ... "n10" for three bytes. Names of equal length cost the reader the most
// to tell apart. nameBytes must exceed the digits of count.
inline std::string LongNamedAttributes(int count, size_t nameBytes) {
  std::string text;
  text.reserve(static_cast<size_t>(count) * (nameBytes + 4));
  for (int i = 0; i < count; ++i) {
    const std::string digits = std::to_string(i);
    text += ' ';
    text.append(nameBytes - digits.size(), 'n');
    text += digits + "=\"\"";
  }
  return text;
}

}  // namespace orvix::test
