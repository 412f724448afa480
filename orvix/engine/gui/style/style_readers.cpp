// Part readers of the style file, by control type.
#include "style_readers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace orvix::engine {
namespace {

// Bounds the value on both sides before narrowing, so the cast can't wrap.
int32_t clampStyleValue(long long value) {
  if (value > kStyleValueLimit) return kStyleValueLimit;
  if (value < -kStyleValueLimit) return -kStyleValueLimit;
  return static_cast<int32_t>(value);
}

// The part from the child's "rect"; zero when the child or its rect is
// missing. True when the child had a rect.
bool readPart(TiXmlElement& element, const char* name, int32_t part[4]) {
  // Zeroed first because ParseStyleNumbers writes just the numbers it finds: "5,6" gives 5, 6, 0,
  // 0.
  part[0] = part[1] = part[2] = part[3] = 0;
  TiXmlElement* child = element.FirstChildElement(name);
  const char* text = child != nullptr ? child->Attribute("rect") : nullptr;
  if (text == nullptr) return false;
  ParseStyleNumbers(text, part, 4);
  return true;
}

void copyPart(int32_t to[4], const int32_t from[4]) { std::memcpy(to, from, 4 * sizeof(int32_t)); }

// Yields 0 for a missing element, a missing attribute or text that doesn't start with a number.
// Only the first number counts, so "5,9" gives 5.
int32_t clampedIntAttribute(TiXmlElement* element, const char* attribute) {
  const char* text = element != nullptr ? element->Attribute(attribute) : nullptr;
  int32_t value = 0;
  if (text != nullptr) ParseStyleNumbers(text, &value, 1);
  return value;
}

// Frame parts by render mode; the count read (n).
int readFrameParts(TiXmlElement& element, GUIStyle& style) {
  static const char* const kNormal[] = {"enable", "mouseon", "mousedown", "disable"};
  static const char* const kNine[] = {"lefttop", "top",        "righttop", "left",       "body",
                                      "right",   "leftbottom", "bottom",   "rightbottom"};
  static const char* const kThree[] = {
      "leftenable", "centerenable", "rightenable", "lefton",      "centeron",      "righton",
      "leftdown",   "centerdown",   "rightdown",   "leftdisable", "centerdisable", "rightdisable"};
  switch (style.renderMode) {
    case kRenderNormal:
      // A state without a rect takes the "enable" rect, which is read first for that reason. If
      // "enable" itself has none, it stays zero, and so do the states copied from it.
      for (int i = 0; i < 4; ++i)
        if (!readPart(element, kNormal[i], style.parts[i]) && i > 0)
          copyPart(style.parts[i], style.parts[0]);
      return 4;
    case kRenderNine:
      for (int i = 0; i < 9; ++i) readPart(element, kNine[i], style.parts[i]);
      return 9;
    case kRenderThree:
      for (int i = 0; i < 12; ++i) readPart(element, kThree[i], style.parts[i]);
      return 12;
    // Without a known render mode no part is read, and the zeros set by readStyle remain.
    default: return 0;
  }
}

// The position in names is the slot in style.parts, so reordering a name table moves its rects.
// The caller's count must match the table and fit the parts array.
void readNamedParts(TiXmlElement& element, GUIStyle& style, const char* const* names, int count) {
  for (int i = 0; i < count; ++i) readPart(element, names[i], style.parts[i]);
}

void readGeneric(TiXmlElement& element, GUIStyle& style) { readFrameParts(element, style); }

void readScrollbar(TiXmlElement& element, GUIStyle& style) {
  static const char* const kNames[] = {"horallow", "horbody", "horcursor",
                                       "verallow", "verbody", "vercursor"};
  readNamedParts(element, style, kNames, 6);
}

void readCell(TiXmlElement& element, GUIStyle& style) {
  static const char* const kNames[] = {"bodysquar", "select", "lock",  "active", "edge0", "edge1",
                                       "edge2",     "edge3",  "edge4", "edge5",  "edge6", "edge7"};
  // Cells replace whatever mode the entry's "render" child gave, because their twelve parts are
  // single rects and not a partitioned frame.
  style.renderMode = kRenderNormal;
  readNamedParts(element, style, kNames, 12);
}

// In normal mode slots 0 to 5 hold one rect per state; in three-part mode each state takes three
// consecutive slots, 0 to 17. Other modes read no parts, but the label value is read in every
// mode.
void readCheckbox(TiXmlElement& element, GUIStyle& style) {
  static const char* const kNames[] = {"uncheckenable", "checkenable",    "uncheckdisable",
                                       "checkdisable",  "uncheckmouseon", "checkmouseon"};
  if (style.renderMode == kRenderNormal) {
    readNamedParts(element, style, kNames, 6);
    // The hover states fall back to their enabled rects, which are already in slots 0 and 1. The
    // test is for the child itself, so a child present without a rect keeps zeros.
    if (element.FirstChildElement("uncheckmouseon") == nullptr)
      copyPart(style.parts[4], style.parts[0]);
    if (element.FirstChildElement("checkmouseon") == nullptr)
      copyPart(style.parts[5], style.parts[1]);
  } else if (style.renderMode == kRenderThree) {
    readFrameParts(element, style);
    for (int name = 0; name < 6; ++name)
      for (int third = 0; third < 3; ++third) {
        char partName[32];
        // Builds names such as "checkenable2", which goes to slot 1 * 3 + 2 = 5. The last one,
        // "checkmouseon2", lands in slot 17.
        std::snprintf(partName, sizeof partName, "%s%d", kNames[name], third);
        readPart(element, partName, style.parts[name * 3 + third]);
      }
  }
  style.extra[0] = clampedIntAttribute(element.FirstChildElement("middle_label"), "value");
}

void readListbox(TiXmlElement& element, GUIStyle& style) {
  readFrameParts(element, style);
  if (TiXmlElement* bar = element.FirstChildElement("barstyle"))
    if (const char* value = bar->Attribute("value")) style.styleName1 = value;
  if (TiXmlElement* mode = element.FirstChildElement("barrendermode")) {
    const char* name = mode->Attribute("mode");
    const std::string text = name != nullptr ? name : "";
    // The bar's own render mode, separate from the listbox's. An unknown or missing mode text
    // gives kRenderNull; without the "barrendermode" child the slot keeps the zero from readStyle.
    style.extra[0] = text == "normal"            ? kRenderNormal
                     : text == "partition_nine"  ? kRenderNine
                     : text == "partition_three" ? kRenderThree
                                                 : kRenderNull;
  }
}

void readProgressbar(TiXmlElement& element, GUIStyle& style) {
  const int n = readFrameParts(element, style);
  // The bar follows the frame: slot 4 in normal mode, 9 in nine-part mode, 12 in three-part mode.
  // With no frame the bar isn't read.
  if (n > 0) readPart(element, "bar", style.parts[n]);
}

void readPagebar(TiXmlElement& element, GUIStyle& style) {
  readFrameParts(element, style);
  static const char* const kNames[] = {"arrow", "leftblock", "bodyblock", "rightblock"};
  if (style.renderMode == kRenderNine)
    for (int i = 0; i < 4; ++i) readPart(element, kNames[i], style.parts[9 + i]);
}

// A window button: six numbers (rect and two anchors) into part and flags.
void readWindowButton(TiXmlElement& element, const char* name, int32_t part[4], int32_t flags[2],
                      std::string& styleName) {
  int32_t values[6] = {};
  TiXmlElement* child = element.FirstChildElement(name);
  const char* text = child != nullptr ? child->Attribute("rect") : nullptr;
  if (text != nullptr) ParseStyleNumbers(text, values, 6);
  // A zero third or fourth number means no button: rect and anchors are cleared and styleName is
  // left as it was. "10,10,0,20,1,1" therefore yields all zeros.
  if (values[2] == 0 || values[3] == 0) {
    part[0] = part[1] = part[2] = part[3] = 0;
    flags[0] = flags[1] = 0;
    return;
  }
  copyPart(part, values);
  flags[0] = values[4];
  flags[1] = values[5];
  // child can't be null here, since a nonzero third number could only come from its rect.
  if (const char* style = child->Attribute("style")) styleName = style;
}

void readWindow(TiXmlElement& element, GUIStyle& style) {
  const int n = readFrameParts(element, style);
  if (style.renderMode == kRenderNull) return;
  // The buttons take the two slots after the frame, for example 9 and 10 in nine-part mode. Their
  // anchors share extra: 0 and 1 for close, 2 and 3 for help.
  readWindowButton(element, "closebutton", style.parts[n], &style.extra[0], style.styleName1);
  readWindowButton(element, "helpbutton", style.parts[n + 1], &style.extra[2], style.styleName2);
}

}  // namespace

// Reads up to count comma-separated decimals and returns how many it stored. Slots beyond that are
// untouched, so callers zero them beforehand. "10, 20,x,5" stores 10 and 20 and returns 2, because
// "x" stops the loop.
int ParseStyleNumbers(const char* text, int32_t* out, int count) {
  int read = 0;
  const char* cursor = text;
  while (read < count && cursor != nullptr && *cursor != '\0') {
    while (*cursor == ' ' || *cursor == '\t') ++cursor;
    char* end = nullptr;
    errno = 0;
    // On overflow strtoll returns the largest or smallest long long, which the clamp then brings
    // to the limit.
    const long long value = std::strtoll(cursor, &end, 10);
    if (end == cursor) break;
    out[read++] = clampStyleValue(value);
    // Jumps to the next comma, so trailing text after a number is ignored: "12px,7" gives 12 and
    // 7. Without another comma cursor becomes null and the loop ends.
    cursor = std::strchr(end, ',');
    if (cursor != nullptr) ++cursor;
  }
  return read;
}

// The match is exact and case-sensitive; a missing "render" child, a missing mode or an unknown
// word all give kRenderNull.
int32_t ReadRenderMode(TiXmlElement& element) {
  TiXmlElement* render = element.FirstChildElement("render");
  const char* mode = render != nullptr ? render->Attribute("mode") : nullptr;
  if (mode == nullptr) return kRenderNull;
  if (std::strcmp(mode, "normal") == 0) return kRenderNormal;
  if (std::strcmp(mode, "partition_nine") == 0) return kRenderNine;
  if (std::strcmp(mode, "partition_three") == 0) return kRenderThree;
  return kRenderNull;
}

StylePartReader FindStylePartReader(const std::string& type) {
  static const std::map<std::string, StylePartReader> kReaders = {
      {"scrollbar", &readScrollbar},     {"cell", &readCell},
      {"checkbox", &readCheckbox},       {"listbox", &readListbox},
      {"progressbar", &readProgressbar}, {"window", &readWindow},
      {"pagebar", &readPagebar},
  };
  const auto found = kReaders.find(type);
  // Never returns null: a type without its own reader gets the plain frame reader, so readStyle
  // can call the result directly.
  return found != kReaders.end() ? found->second : &readGeneric;
}

}  // namespace orvix::engine
