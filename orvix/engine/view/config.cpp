// The engine configuration and its reading of "engine.xml".
#include "orvix/engine/config.h"

#include <strings.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "orvix/engine/scene_io.h"
#include "orvix/engine/shader_skin2_table.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Shared by all of Config and replaced as a whole by setHooks. The readers below test a member for
// null before calling it, so a null layout hook drops that report and a null table hook falls back
// to the built-in reader.
ConfigHooks g_hooks;

// The bits are sums of the style constants below: "bold_italic_shadow" is 2 + 4 + 16 = 22.
// readFont uses them to decide which style attributes it asks for, and "regular" with 0 asks for
// none.
struct SubFamilyName {
  const char* name;
  int32_t bits;
};

// clang-format off
constexpr SubFamilyName kSubFamilies[] = {
  {"regular", 0}, {"bold", 2}, {"italic", 4}, {"outline", 8}, {"shadow", 16},
  {"bold_italic", 6}, {"bold_shadow", 18}, {"bold_italic_shadow", 22},
  {"italic_outline", 12}, {"italic_shadow", 20},
};
// clang-format on

constexpr int32_t kBold = 2, kItalic = 4, kOutline = 8, kShadow = 16;

// A std::string must not be built from a null pointer, so a missing attribute becomes an empty
// string. Callers that have to tell missing from empty call Attribute themselves.
std::string text(TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? value : "";
}

// Reads an integer style attribute, or logs the missing attribute and
// leaves 0.
int32_t styleInteger(TiXmlElement* element, const char* attribute, const std::string& font) {
  int value = 0;
  // Text that is no integer takes this branch as well, since TinyXML reports it as a wrong type
  // and not as success.
  if (element->QueryIntAttribute(attribute, &value) != TIXML_SUCCESS) {
    LogError("[IteratorEngineConfig]: no attribute <%s>! fontname<%s> \r\n", attribute,
             font.c_str());
    return 0;
  }
  return value;
}

// Works as styleInteger does, but through a double, the floating type this TinyXML query fills;
// the value is narrowed only on return.
float styleFloat(TiXmlElement* element, const char* attribute, const std::string& font) {
  double value = 0.0;
  if (element->QueryDoubleAttribute(attribute, &value) != TIXML_SUCCESS) {
    LogError("[IteratorEngineConfig]: no attribute <%s>! fontname<%s> \r\n", attribute,
             font.c_str());
    return 0.0f;
  }
  return static_cast<float>(value);
}

// Up to count comma-separated integers; those the text does not give stay 0.
void readIntegers(const char* text, int32_t* out, int count) {
  // Zeroed before any parsing, so that an early end of the text leaves no entry unset.
  for (int i = 0; i < count; ++i) out[i] = 0;
  const char* cursor = text;
  // With count 4, "512,256" gives 512, 256, 0, 0: after 256 there is no comma, strchr returns null
  // and the loop ends.
  for (int i = 0; i < count && cursor != nullptr; ++i) {
    int value = 0;
    // The %d skips leading spaces, so "512, 256" reads like "512,256". An empty field stops the
    // reading: "512,,256" gives 512 and then only zeros.
    if (std::sscanf(cursor, "%d", &value) != 1) break;
    out[i] = value;
    // Searches for the comma instead of stepping over the digits, so text trailing a number is
    // ignored.
    cursor = std::strchr(cursor, ',');
    if (cursor != nullptr) ++cursor;
  }
}

}  // namespace

Config& Config::instance() {
  static Config config;
  return config;
}

void Config::setHooks(const ConfigHooks& hooks) { g_hooks = hooks; }
const ConfigHooks& Config::hooks() { return g_hooks; }

// The distance is not a member of Config: getter and setter both go to the configured value kept
// elsewhere.
float Config::getCullDistance() const { return getConfiguredCullDistance(); }
void Config::setCullDistance(float distance) {
  // An infinite distance or one that is no number leaves the earlier value in place.
  if (kernel::RefuseNonFinite("Config::setCullDistance", {distance})) return;
  setConfiguredCullDistance(distance);
}

// The pointer refers to the element inside fonts_ and not to a copy, so it is good only as long as
// that element stays where it is. An index past the end gives null.
const FontConfig* Config::getFont(size_t index) const {
  return index < fonts_.size() ? &fonts_[index] : nullptr;
}

bool Config::initialize() {
  // Joined without a separator, so a configPath_ that names a directory must end in one.
  const std::string path = configPath_ + "engine.xml";
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 1);
  if (file == nullptr) {
    LogError("[Config::initialize] open engine.xml failed.\r\n");
    return false;
  }
  std::string content;
  char buffer[65536];
  uint32_t count = 0;
  // Collects pieces of up to 65536 bytes until a read gives 0, so the file's size need not be
  // known beforehand.
  while ((count = q5Kernel_ReadFile(file, buffer, sizeof(buffer))) > 0)
    content.append(buffer, count);
  q5Kernel_CloseFile(file);
  return initializeFromText(content);
}

bool Config::initializeFromText(std::string_view content) {
  TiXmlDocument document;
  TiXmlElement* root = nullptr;
  // The depth is measured before parsing because TinyXML descends recursively, and deep nesting
  // would use up the stack. Text that is too deep leaves root null and so ends in the same failure
  // as text without an "engine" element.
  if (xmlNestingDepth(content) <= kMaxTreeDepth) {
    orvix::kernel::ParseXmlText(document, content);
    root = document.FirstChildElement("engine");
  }
  if (root == nullptr) {
    LogInfo("[Config::initialize]: Parse the file <engine.xml> failed, root != \"engine\".\r\n");
    return false;
  }
  return iterateEngineConfig(root);
}

// Each section is optional. The result depends on the shader_skin2 table alone, which comes last:
// when its reader returns false, the cull distance, fonts and layouts read before it stay applied.
bool Config::iterateEngineConfig(TiXmlElement* root) {
  if (TiXmlElement* cull = root->FirstChildElement("culldis")) {
    double value = 0.0;
    // Checked as read: a value beyond the float range has no float to become.
    if (cull->QueryDoubleAttribute("value", &value) == TIXML_SUCCESS &&
        !kernel::RefuseNonFinite("Config::initialize culldis", {value}))
      setCullDistance(static_cast<float>(value));
  }
  if (TiXmlElement* fonts = root->FirstChildElement("configfont")) {
    // Lives outside the loop so that a family carries over from one font to the next.
    std::string lastFamily;
    for (TiXmlElement* font = fonts->FirstChildElement("font"); font != nullptr;
         font = font->NextSiblingElement("font"))
      readFont(font, lastFamily);
  }
  if (TiXmlElement* layout = root->FirstChildElement("config_character_texture_layout"))
    readTextureLayout(layout, 0);
  if (TiXmlElement* layout = root->FirstChildElement("config_character_cv_texture_layout"))
    readTextureLayout(layout, 1);
  if (TiXmlElement* table = root->FirstChildElement("shader_skin2"))
    return g_hooks.readShaderSkin2Table != nullptr ? g_hooks.readShaderSkin2Table(table)
                                                   : readShaderSkin2Table(table);
  return true;
}

void Config::readFont(TiXmlElement* element, std::string& lastFamily) {
  // Tested first, so a font without a name adds nothing and does not change the family carried to
  // later fonts.
  if (element->Attribute("name") == nullptr) return;
  FontConfig font;
  font.name = text(element, "name");
  font.file = text(element, "file");
  const char* charset = element->Attribute("charset");
  // The comparison ignores case. A missing charset, or one other than CC_CP950, gives 936.
  font.codePage = charset != nullptr && strcasecmp(charset, "CC_CP950") == 0 ? 950 : 936;
  // Three fonts with the families "A", none and "B" end up with "A", "A" and "B".
  if (const char* family = element->Attribute("family")) lastFamily = family;
  font.family = lastFamily;
  font.style = text(element, "style");
  int value = 0;
  // Without a readable number, size and advance keep the defaults of FontConfig.
  if (element->QueryIntAttribute("size", &value) == TIXML_SUCCESS) font.size = value;
  // The attribute is the negation of the member: noadvance="1" turns advance off, "0" turns it on.
  if (element->QueryIntAttribute("noadvance", &value) == TIXML_SUCCESS) font.advance = value == 0;
  font.replaceAscii = text(element, "replaceascii");
  font.replaceAsciiStyle = text(element, "replaceasciistyle");
  if (const char* mode = element->Attribute("rendermode")) {
    if (std::strcmp(mode, "default") == 0)
      font.renderMode = 0;
    else if (std::strcmp(mode, "normal") == 0)
      font.renderMode = 1;
    else if (std::strcmp(mode, "mono") == 0)
      font.renderMode = 2;
    else
      LogError("[IteratorEngineConfig]: invalid rendermode<%s>! fontname<%s> \r\n", mode,
               font.name.c_str());
  }
  if (const char* sub = element->Attribute("subfamily")) {
    bool known = false;
    // The names in the table differ, so at most one entry matches. An unknown name is logged and
    // leaves the default bits, which the tests below then use.
    for (const SubFamilyName& entry : kSubFamilies)
      if (std::strcmp(entry.name, sub) == 0) font.subFamily = entry.bits, known = true;
    if (!known)
      LogError("[IteratorEngineConfig]: invalid sub_family<%s>! fontname<%s> \r\n", sub,
               font.name.c_str());
  }
  // Must follow the subfamily lookup. Asking only for the attributes of styles that are set keeps
  // a plain font from logging missing ones: "bold_shadow", 18 = 2 + 16, reads boldsize and both
  // shadow offsets but not italiclean.
  if (font.subFamily & kBold) font.boldSize = styleInteger(element, "boldsize", font.name);
  if (font.subFamily & kItalic) font.italicLean = styleInteger(element, "italiclean", font.name);
  if (font.subFamily & kOutline) font.outlineSize = styleInteger(element, "outlinesize", font.name);
  if (font.subFamily & kShadow) {
    font.shadowOffsetX = styleFloat(element, "shadowoffsetx", font.name);
    font.shadowOffsetY = styleFloat(element, "shadowoffsety", font.name);
  }
  fonts_.push_back(font);
}

// A component without one of x, y, w, h keeps the value of the component
// before it, and the first component reads a missing one as 0; a "size"
// text with too few numbers gives 0 for the rest.
void Config::readTextureLayout(TiXmlElement* element, int table) {
  float values[4] = {0, 0, 0, 0};
  const char* names[4] = {"x", "y", "w", "h"};
  for (TiXmlElement* component = element->FirstChildElement("component"); component != nullptr;
       component = component->NextSiblingElement("component")) {
    int id = 0;
    // Skipped before its x, y, w and h are read, so a component without an id does not alter the
    // values carried to the next one.
    if (component->QueryIntAttribute("id", &id) != TIXML_SUCCESS) continue;
    for (int i = 0; i < 4; ++i) {
      double value = 0.0;
      if (component->QueryDoubleAttribute(names[i], &value) == TIXML_SUCCESS)
        values[i] = static_cast<float>(value);
    }
    if (g_hooks.textureLayoutComponent != nullptr)
      g_hooks.textureLayoutComponent(table, id, values[0], values[1], values[2], values[3]);
  }
  const char* size = element->Attribute("size");
  if (size == nullptr) return;
  // Sized for the larger table. For table 0 only the first four entries are filled, so the hook
  // must read no more than count.
  int32_t numbers[6];
  const int count = table == 0 ? 4 : 6;
  readIntegers(size, numbers, count);
  // Also catches a text with fewer than two numbers, since readIntegers leaves 0 for those. Table
  // 0 has no such test and passes zeros on.
  if (table == 1 && (numbers[0] == 0 || numbers[1] == 0)) return;
  if (g_hooks.textureLayoutSize != nullptr) g_hooks.textureLayoutSize(table, numbers, count);
}

}  // namespace orvix::engine
