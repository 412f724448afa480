// The icon and cursor table.
#include "client/data/icon_res.h"

#include <lua.h>
#include <tinyxml.h>

#include <luabind/error.hpp>

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace cvdata {
namespace {

// Null until setRenderDevice hands one over, and again after teardown; while it is null, no icon
// or cursor image is loaded.
orvix::glrender::IRenderDevice* g_device = nullptr;
// The table whose lookup the interface holds.
CIconRes* g_calloutOwner = nullptr;

// Holds its own reference to one icon's texture, so Unload does not let go of it; only
// ReleaseKeptIconTexture or the next Load replaces it.
TextureRef& keptIcon() {
  static TextureRef texture;
  return texture;
}

void resetCursors(std::array<CursorRecord, CIconRes::kCursorCount>& cursors) {
  for (CursorRecord& cursor : cursors) {
    cursor.file = CIconRes::kDefaultCursorFile;
    cursor.image.reset();
    cursor.hotx = 0;
    cursor.hoty = 0;
    cursor.hideflag = 0;
  }
}

bool isCursorType(int32_t type) { return type >= 0 && type < CIconRes::kCursorCount; }

}  // namespace

orvix::glrender::ITexture* KeptIconTexture() { return keptIcon().get(); }
void ReleaseKeptIconTexture() { keptIcon().reset(); }

// The images go first and the device pointer last. The table is reached through g_calloutOwner,
// which is null once the owning table has been destroyed.
void ReleaseIconDeviceImages() {
  ReleaseKeptIconTexture();
  if (g_calloutOwner != nullptr) g_calloutOwner->releaseDeviceImages();
  g_device = nullptr;
}

CIconRes& CIconRes::instance() {
  static CIconRes table;
  return table;
}

CIconRes::CIconRes() {
  default_.file = kDefaultIconFile;
  default_.width = 32;
  default_.height = 32;
  resetCursors(cursors_);
  g_calloutOwner = this;
  // The rectangle is filled as left, top, width and height even when the icon has no texture; an
  // empty file name tells the caller that there is nothing to draw. The callout captures this, so
  // the destructor has to withdraw it.
  orvix::engine::CDlgMgr::instance().setIconCallout([this](int32_t iconId, int32_t rect[4]) {
    const IconEntry& icon = GetIcon(iconId);
    rect[0] = icon.left;
    rect[1] = icon.top;
    rect[2] = icon.width;
    rect[3] = icon.height;
    return icon.texture ? icon.file : std::string();
  });
  orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kIconImage, &ReleaseIconDeviceImages);
}

CIconRes::~CIconRes() {
  // A table constructed later takes the callout over, so an older one must leave it in place.
  if (g_calloutOwner != this) return;
  g_calloutOwner = nullptr;
  orvix::engine::CDlgMgr::instance().setIconCallout({});
}

void CIconRes::setRenderDevice(orvix::glrender::IRenderDevice* device) { g_device = device; }
orvix::glrender::IRenderDevice* CIconRes::renderDevice() { return g_device; }

void CIconRes::loadTexture(IconEntry& entry) {
  // An entry left without a texture, for want of a device or after a failed load, is tried again
  // at its next lookup.
  if (entry.texture || g_device == nullptr || entry.file.empty()) return;
  entry.texture = orvix::glrender::GetOrCreateTexture(g_device, entry.file.c_str(), 0, 0, 0);
}

void CIconRes::Load() {
  // Set before any reading because GetIcon, called further down, would otherwise start Load again
  // without end. It also means that a bad file is not read again until Unload.
  loaded_ = true;
  TiXmlDocument document;
  LoadDataXml("icon.xml", document, log_);
  const TiXmlElement* root = document.FirstChildElement("icons");
  if (root == nullptr) {
    const std::string path = DataDirectory() + "icon.xml";
    orvix::kernel::LogError("[CIconRes::GetIcon]< %s> is invalid, no root item <icons>!\r\n",
                            path.c_str());
    loadTexture(default_);
    return;
  }
  log_.succeeded();
  // One record read from icon to icon: what an icon leaves out stays from
  // the icon before it.
  IconEntry record;
  // Matters only while no earlier icon has set left and a rect text does not begin with a number.
  record.left = 1;
  for (const TiXmlElement* element = root->FirstChildElement("icon"); element != nullptr;
       element = element->NextSiblingElement("icon")) {
    const int32_t id = FieldOr<int32_t>(*element, "id", 0);
    const char* file = element->Attribute("file");
    record.file = file != nullptr ? file : "";
    if (const char* rect = element->Attribute("rect")) {
      // A short rect keeps the remaining values of the icon before it: "10,20" after 0,0,32,32
      // gives 10,20,32,32.
      int32_t values[4] = {record.left, record.top, record.width, record.height};
      ReadIntegerList(rect, values, 4);
      record.left = values[0];
      record.top = values[1];
      record.width = values[2];
      record.height = values[3];
    } else {
      // Without a rect nothing is carried over; each missing attribute becomes 0.
      record.left = FieldOr<int32_t>(*element, "left", 0);
      record.top = FieldOr<int32_t>(*element, "top", 0);
      record.width = FieldOr<int32_t>(*element, "width", 0);
      record.height = FieldOr<int32_t>(*element, "height", 0);
    }
    // A repeated id overwrites the earlier icon, and an icon without an id lands on 0.
    IconEntry& entry = icons_[id];
    // A texture already loaded survives a repeated Load as long as its file name is the same.
    if (entry.file != record.file) entry.texture.reset();
    entry.file = record.file;
    entry.left = record.left;
    entry.top = record.top;
    entry.width = record.width;
    entry.height = record.height;
  }
  keptIcon() = GetIcon(kKeptIconId).texture;
  resetCursors(cursors_);
  for (const TiXmlElement* element = root->FirstChildElement("cursor"); element != nullptr;
       element = element->NextSiblingElement("cursor")) {
    int32_t type = -1;
    if (!ReadField(*element, "type", type) || !isCursorType(type)) continue;
    CursorRecord& cursor = cursors_[static_cast<size_t>(type)];
    cursor.hotx = FieldOr<int32_t>(*element, "hotx", 0);
    cursor.hoty = FieldOr<int32_t>(*element, "hoty", 0);
    if (const char* file = element->Attribute("file")) {
      if (cursor.file != file) cursor.image.reset();
      cursor.file = file;
    }
    ReadField(*element, "hideflag", cursor.hideflag);
  }
}

// An unknown id yields the shared default entry, so a change made through the returned reference
// would show for every unknown id. References to listed icons end with Unload.
IconEntry& CIconRes::GetIcon(int32_t id) {
  if (!loaded_) Load();
  const auto found = icons_.find(id);
  IconEntry& entry = found != icons_.end() ? found->second : default_;
  loadTexture(entry);
  return entry;
}

IconEntry& CIconRes::GetDefaultIcon() {
  if (!loaded_) Load();
  loadTexture(default_);
  return default_;
}

// The request is remembered even when it cannot be applied, so a later SetCursor tries it again.
bool CIconRes::setCursorType(int32_t type) {
  requested_ = type;
  return SetCursor();
}

bool CIconRes::SetCursor() {
  if (!loaded_) Load();
  int32_t type = requested_;
  // Bit 2 of hideflag swaps in cursor 1: a value of 3 does so, a value of 1 does not. requested_
  // keeps the original type.
  if (isCursorType(type) && (cursors_[static_cast<size_t>(type)].hideflag & 2) != 0) type = 1;
  // Compared after the swap, so a hidden type costs nothing while cursor 1 is already showing.
  if (type == applied_) return true;
  if (!isCursorType(type)) return applyScriptCursor(type);
  CursorRecord& cursor = cursors_[static_cast<size_t>(type)];
  if (!cursor.image && g_device != nullptr)
    cursor.image = g_device->LoadTextureFile(cursor.file.c_str(), cursor.file.c_str(),
                                             kCursorTextureFlags, -1, 0);
  // applied_ is left alone here, so the next call attempts the load again.
  if (!cursor.image) return false;
  g_device->SetCursorTexture(cursor.image.get(), cursor.hotx, cursor.hoty);
  applied_ = type;
  return true;
}

// Serves types outside the cursor table. The answer is true once the script function exists, even
// if the call fails; applied_ changes only after a successful call.
bool CIconRes::applyScriptCursor(int32_t type) {
  lua_State* state = LuaManager::getInstance()->getCurrentState();
  if (state == nullptr) return false;
  lua_getglobal(state, "SetMouseIconRes");
  const bool isFunction = lua_isfunction(state, -1);
  // The lookup was only a test; popping its value keeps the Lua stack level.
  lua_pop(state, 1);
  if (!isFunction) return false;
  const bool called = orvix::script::ScriptCall("CIconRes::SetCursor", [type](lua_State* L) {
    lua_getglobal(L, "SetMouseIconRes");
    lua_pushnumber(L, type);
    if (lua_pcall(L, 1, 0, 0) != 0) throw luabind::error(L);
  });
  if (called) applied_ = type;
  return true;
}

// Drops the images but keeps the records, so a later lookup can load them again without reading
// the file.
void CIconRes::releaseDeviceImages() {
  for (auto& [id, icon] : icons_) icon.texture.reset();
  default_.texture.reset();
  for (CursorRecord& cursor : cursors_) cursor.image.reset();
}

// Clearing loaded_ makes the next lookup read the file again.
void CIconRes::Unload() {
  icons_.clear();
  default_.texture.reset();
  for (CursorRecord& cursor : cursors_) cursor.image.reset();
  loaded_ = false;
}

}  // namespace cvdata
