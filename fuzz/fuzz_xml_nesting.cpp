// Any text through the kernel's shape scan, read as each encoding the
// reader knows (the first byte picks it). Oracle: the scan never counts less
// than the reader meets: where the scan allows a text, the tree the reader
// builds from it (also when it stops at an error) is no deeper, and none of
// its elements has more attributes or more bytes of attribute names, than
// the scan said. Texts the scan
// counts past a bound are not given to the reader.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/kernel/xml_text.h"

namespace {

int treeDepth(const TiXmlNode& node) {
  int deepest = 0;
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    deepest = std::max(deepest, treeDepth(*child) + (child->ToElement() != nullptr ? 1 : 0));
  return deepest;
}

int mostAttributes(const TiXmlNode& node) {
  int most = 0;
  if (const TiXmlElement* element = node.ToElement()) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) ++most;
  }
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    most = std::max(most, mostAttributes(*child));
  return most;
}

size_t mostNameBytes(const TiXmlNode& node) {
  size_t most = 0;
  if (const TiXmlElement* element = node.ToElement()) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
      most += a->NameTStr().size();
  }
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    most = std::max(most, mostNameBytes(*child));
  return most;
}

constexpr TiXmlEncoding kEncodings[] = {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8,
                                        TIXML_ENCODING_LEGACY};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TiXmlEncoding encoding = kEncodings[data[0] % 3];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const orvix::kernel::XmlTextShape counted = orvix::kernel::XmlShape(text, encoding);
  if (counted.depth > orvix::kernel::kMaxXmlNestingDepth ||
      counted.attributes > orvix::kernel::kMaxXmlAttributes ||
      counted.attributeNameBytes > orvix::kernel::kMaxXmlAttributeNameBytes)
    return 0;
  text = text.substr(0, text.find('\0'));
  text.append(orvix::kernel::kXmlTextPadding, '\0');
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, encoding);
  const int built = treeDepth(document);
  if (built > counted.depth) {
    std::fprintf(stderr, "the reader nests %d levels where the scan counted %d\n", built,
                 counted.depth);
    std::abort();
  }
  const int attributes = mostAttributes(document);
  if (attributes > counted.attributes) {
    std::fprintf(stderr, "the reader gives an element %d attributes where the scan counted %d\n",
                 attributes, counted.attributes);
    std::abort();
  }
  const size_t nameBytes = mostNameBytes(document);
  if (nameBytes > counted.attributeNameBytes) {
    std::fprintf(stderr,
                 "the reader gives an element %zu bytes of attribute names where the scan "
                 "counted %zu\n",
                 nameBytes, counted.attributeNameBytes);
    std::abort();
  }
  return 0;
}
