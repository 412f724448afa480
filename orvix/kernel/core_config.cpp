/*
 * Keeps the configuration as three maps, for strings, integers and floats, and reads and writes
 * them as one XML file. The setters and getters here pass each name through foldName, so names
 * differing only in ASCII case reach the same variable. The maps are independent: one name may
 * stand in several of them with different values.
 */
#include "orvix/kernel/core_config.h"

#include <tinyxml.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"
#include "orvix/kernel/xml_text.h"
#include "platform/paths.h"

namespace orvix::kernel {
namespace {

// The folded form of a name, or nothing (with an Error line naming the
// operation) when it is longer than the store accepts.
std::optional<std::string> foldName(const char* name, const char* operation) {
  // The limit counts bytes, not characters, and a name of exactly kMaxNameLength bytes is
  // accepted.
  const size_t length = std::strlen(name);
  if (length > CoreConfig::kMaxNameLength) {
    LogError("[CoreConfig::%s] name of %zu bytes is longer than %zu, refused.\r\n", operation,
             length, CoreConfig::kMaxNameLength);
    return std::nullopt;
  }
  std::string folded(name, length);
  // Only A to Z are folded, whatever the locale; bytes of non-ASCII text stay as they are.
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// The variable of a folded name in one of the maps, or null.
template <typename Map>
const typename Map::mapped_type* lookup(const Map& variables, const char* name,
                                        const char* operation) {
  const auto folded = foldName(name, operation);
  if (!folded) return nullptr;
  const auto it = variables.find(*folded);
  return it == variables.end() ? nullptr : &it->second;
}

// Reads every child element of one kind; false at the first one without
// "name" or "value".
template <typename Store>
bool readKind(const TiXmlElement& root, const char* kind, Store store) {
  for (const TiXmlElement* element = root.FirstChildElement(kind); element != nullptr;
       element = element->NextSiblingElement(kind)) {
    const char* name = element->Attribute("name");
    const char* value = element->Attribute("value");
    // Elements stored before the incomplete one stay in the maps. In load the result also ends the
    // && chain, so the kinds after this one are not read.
    if (name == nullptr || value == nullptr) return false;
    store(name, value);
  }
  return true;
}

void appendVariable(TiXmlElement& root, const char* kind, const std::string& name,
                    const char* value) {
  TiXmlElement element(kind);
  element.SetAttribute("name", name.c_str());
  element.SetAttribute("value", value);
  // InsertEndChild adds a copy, so the local element may go out of scope.
  root.InsertEndChild(element);
}

}  // namespace

CoreConfig::CoreConfig(const char* fileName) {
  const std::string path =
      std::string(q5Kernel_GetKernelDir()) + "/" + (fileName ? fileName : "coreconfig.xml");
  // A failed load is only logged. The object stays usable, and variables that were not read give
  // the getters' 0 or null.
  if (!load(path.c_str())) LogError("[CoreConfig::CoreConfig] %s error.\r\n", path.c_str());
}

CoreConfig& CoreConfig::instance() {
  // The configuration is built, and so its file read, on the first call; later calls share it.
  static CoreConfig config;
  return config;
}

bool CoreConfig::load(const char* fileName) {
  // The name is remembered even if reading fails, and a later load or save given null uses it.
  if (fileName != nullptr) fileName_ = fileName;
  TiXmlDocument document;
  // The file is parsed before the maps are cleared: one that cannot be parsed leaves the old
  // variables in place, while one without a "config" root leaves none.
  if (!LoadXmlFile(document, platform::nativePath(fileName_).c_str())) return false;

  strings_.clear();
  integers_.clear();
  floats_.clear();
  const TiXmlElement* root = document.FirstChildElement("config");
  if (root == nullptr) return false;

  // The kinds are read one after the other, so their elements may be mixed
  // in the file in any order.
  return readKind(*root, "string",
                  [this](const char* name, const char* value) { setStringVar(name, value); }) &&
         readKind(*root, "integer",
                  [this](const char* name, const char* value) {
                    // The setters overwrite, so of two elements of one kind with the same name the
                    // later one wins.
                    setIntegerVar(name, ParseIntegerText(value));
                  }) &&
         readKind(*root, "float", [this](const char* name, const char* value) {
           setFloatVar(name, ParseFloatText(value));
         });
}

// The document is built anew from the maps, so names are written in their folded form and anything
// else the loaded file held, such as comments, is not carried over.
bool CoreConfig::save(const char* fileName) {
  if (fileName != nullptr) fileName_ = fileName;
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "gb2312", ""));
  TiXmlElement root("config");
  for (const auto& [name, text] : strings_) appendVariable(root, "string", name, text.c_str());
  char number[64];
  for (const auto& [name, value] : integers_) {
    std::snprintf(number, sizeof number, "%d", value);
    appendVariable(root, "integer", name, number);
  }
  for (const auto& [name, value] : floats_) {
    // Six decimals are kept, so 0.0000001 is written as 0.000000. The largest float has 39 digits
    // before the point; with sign, point, decimals and terminator that is 48 characters, which
    // fits number.
    std::snprintf(number, sizeof number, "%f", static_cast<double>(value));
    appendVariable(root, "float", name, number);
  }
  document.InsertEndChild(root);

  // The library's own file writer ignores write errors; printing to a
  // stream opened here lets the result tell whether every byte arrived.
  FILE* file = std::fopen(platform::nativePath(fileName_).c_str(), "w");
  if (file == nullptr) return false;
  const bool printed = document.SaveFile(file);
  // Buffered bytes may fail only when flushed. Each result is taken in its own statement, so the
  // file is closed even when printing failed.
  const bool complete = std::fflush(file) == 0 && std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return printed && complete && closed;
}

// A result of 0 may be a stored 0 or a missing variable; tryGetIntegerVar tells them apart.
int32_t CoreConfig::getIntegerVar(const char* name) const {
  if (name == nullptr) {
    LogError("[CoreConfig::getIntegerVar] sVarName == NULL.\r\n");
    return 0;
  }
  const int32_t* value = lookup(integers_, name, "getIntegerVar");
  return value != nullptr ? *value : 0;
}

bool CoreConfig::tryGetIntegerVar(const char* name, int32_t* out) const {
  if (name == nullptr) return false;
  const int32_t* value = lookup(integers_, name, "tryGetIntegerVar");
  if (value == nullptr) return false;
  // With a null out the call only tests whether the variable exists.
  if (out != nullptr) *out = *value;
  return true;
}

const char* CoreConfig::getStringVar(const char* name) const {
  if (name == nullptr) {
    LogError("[CoreConfig::getStringVar] sVarName == NULL.\r\n");
    return nullptr;
  }
  const std::string* text = lookup(strings_, name, "getStringVar");
  // This is the stored string's own text: setting the variable again or reloading may invalidate
  // it, so a caller that keeps it needs a copy.
  return text != nullptr ? text->c_str() : nullptr;
}

void CoreConfig::setIntegerVar(const char* name, int32_t value) {
  if (name == nullptr) return;
  // A refused name leaves the map untouched; otherwise the variable is created or overwritten.
  if (const auto folded = foldName(name, "setIntegerVar")) integers_[*folded] = value;
}

void CoreConfig::setFloatVar(const char* name, float value) {
  if (name == nullptr) return;
  if (const auto folded = foldName(name, "setFloatVar")) floats_[*folded] = value;
}

void CoreConfig::setStringVar(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  if (const auto folded = foldName(name, "setStringVar")) strings_[*folded] = text;
}

}  // namespace orvix::kernel
