// The style manager: loading "guistyle.xml" and looking styles up.
#include <tinyxml.h>

#include <string>

#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/xml_text.h"
#include "style_readers.h"

namespace orvix::engine {
namespace {

// Held as a function-local static, so it is built on first use and stays empty until
// setConfigFolder assigns it.
std::string& configFolder() {
  static std::string folder;
  return folder;
}

// The whole file into text; false when it cannot be opened or is larger
// than the limit (each with its Error line).
bool readStyleFile(const char* path, std::string& text) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) {
    orvix::kernel::LogError("[GUIStyleMgr::loadGUIStyle]: load failed.%s.\r\n", path);
    return false;
  }
  const int64_t size = file->GetSize();
  // Checked before the resize, so a huge file costs no memory and the size fits the 32-bit read
  // length. A negative size is refused here too.
  if (size < 0 || size > kStyleFileLimit) {
    orvix::kernel::LogError("[GUIStyleMgr::loadGUIStyle]: file too large.%s.\r\n", path);
    q5Kernel_CloseFile(file);
    return false;
  }
  text.resize(static_cast<size_t>(size));
  const uint32_t got =
      size > 0 ? q5Kernel_ReadFile(file, text.data(), static_cast<uint32_t>(size)) : 0;
  // A short read leaves got below size; trimming drops the zero bytes that resize added. An empty
  // file skips the read and succeeds with empty text.
  text.resize(got);
  q5Kernel_CloseFile(file);
  return true;
}

// Fills one style from its entry. The render mode comes first because the part readers branch on
// it, and the part reader runs last, after the clearing.
void readStyle(TiXmlElement& element, const std::string& type, GUIStyle& style) {
  style.renderMode = ReadRenderMode(element);
  if (TiXmlElement* image = element.FirstChildElement("image"))
    if (const char* file = image->Attribute("file")) style.imageFile = file;
  // The entry may already exist from an earlier load or a duplicate name, and some readers leave
  // slots untouched, so old numbers must go first.
  for (auto& part : style.parts) part[0] = part[1] = part[2] = part[3] = 0;
  for (int32_t& value : style.extra) value = 0;
  style.styleName1.clear();
  style.styleName2.clear();
  FindStylePartReader(type)(element, style);
}

}  // namespace

// findStyle hands out this style when nothing matches, so a failed lookup can be recognised by its
// name.
GUIStyleMgr::GUIStyleMgr() { nullStyle_.name = "null"; }

GUIStyleMgr& GUIStyleMgr::instance() {
  static GUIStyleMgr manager;
  return manager;
}

void GUIStyleMgr::setConfigFolder(const std::string& folder) { configFolder() = folder; }

bool GUIStyleMgr::loadGUIStyle(const char* path) {
  // The folder is joined as it stands and must end with its separator: "ui/" gives
  // "ui/guistyle.xml", but "ui" gives "uiguistyle.xml".
  const std::string file =
      path != nullptr && *path != '\0' ? std::string(path) : configFolder() + "guistyle.xml";
  std::string text;
  if (!readStyleFile(file.c_str(), text)) return false;
  return loadGUIStyleText(text);
}

// Adds to the styles already held, since groups_ isn't cleared. A root without usable entries
// still counts as success; groups without "guiname" and entries without "name" are skipped.
bool GUIStyleMgr::loadGUIStyleText(const std::string& text) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the GUI styles");
  TiXmlElement* root = document.RootElement();
  if (root == nullptr) return false;
  for (TiXmlElement* group = root->FirstChildElement("gui"); group != nullptr;
       group = group->NextSiblingElement()) {
    const char* type = group->Attribute("guiname");
    if (type == nullptr) continue;
    for (TiXmlElement* entry = group->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
      const char* name = entry->Attribute("name");
      if (name == nullptr) continue;
      GUIStyle& style = groups_[type][name];
      style.name = name;
      readStyle(*entry, type, style);
    }
  }
  return true;
}

// Tries the exact name, then the type's "default" entry, then nullStyle_, so the caller always
// gets a valid reference. It refers to the manager's own entry, which a later load of the same
// type and name rewrites.
const GUIStyle& GUIStyleMgr::findStyle(const char* type, const char* name) const {
  const auto group = groups_.find(type != nullptr ? type : "");
  if (group == groups_.end()) return nullStyle_;
  const Group& styles = group->second;
  if (name != nullptr) {
    const auto named = styles.find(name);
    if (named != styles.end()) return named->second;
    if (std::string(name) == "default") return nullStyle_;
  }
  const auto fallback = styles.find("default");
  return fallback != styles.end() ? fallback->second : nullStyle_;
}

}  // namespace orvix::engine
