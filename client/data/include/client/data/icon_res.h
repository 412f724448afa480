#pragma once
// The icon and cursor table of "icon.xml": icon ids mapped to a rectangle
// of an image sheet (loaded as an interface texture on first use), with a
// default entry for ids the file lacks, and the 46 mouse cursors that the
// render device shows. Cursor types beyond the table go to the script
// function "SetMouseIconRes". The file is read by the first lookup; a read
// that fails is not tried again until Unload. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "client/data/data_files.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {
class IRenderDevice;
class ITexture;
}  // namespace orvix::glrender

namespace cvdata {

using TextureRef = orvix::utils::AutoRef<orvix::glrender::ITexture>;

struct IconEntry {
  std::string file;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  TextureRef texture;  // empty until the first lookup loads it
};

struct CursorRecord {
  std::string file;
  TextureRef image;  // empty until the cursor is first shown
  int32_t hotx = 0;
  int32_t hoty = 0;
  // Bit 1 (value 2): the cursor shows as cursor 1.
  int32_t hideflag = 0;
};

class CIconRes {
 public:
  static constexpr int kCursorCount = 46;
  static constexpr int32_t kKeptIconId = 999999;
  static constexpr const char* kDefaultIconFile = "/data/skin/image/icon/icon.png";
  static constexpr const char* kDefaultCursorFile = "/data/skin/image/cursor/normal.png";
  // The render device's creation flags of a cursor image.
  static constexpr uint32_t kCursorTextureFlags = 130;

  // The process-wide table, made on first use.
  static CIconRes& instance();

  // Installs the interface's icon lookup (icon id to texture name and
  // rectangle) for this table; the destructor takes it away again.
  CIconRes();
  ~CIconRes();
  CIconRes(const CIconRes&) = delete;
  CIconRes& operator=(const CIconRes&) = delete;

  // The device that loads icon textures and shows the cursor; none (the
  // start) loads nothing.
  static void setRenderDevice(orvix::glrender::IRenderDevice* device);
  static orvix::glrender::IRenderDevice* renderDevice();

  void Load();
  // The icon of the id, else the default entry, with its texture loaded
  // (tried again at each lookup while it fails).
  IconEntry& GetIcon(int32_t id);
  IconEntry& GetDefaultIcon();
  // Stores the requested type and applies it.
  bool setCursorType(int32_t type);
  bool SetCursor();
  // Releases every texture and cursor image, empties the icons and lets
  // the next lookup read the file again.
  void Unload();
  // Releases every texture and cursor image and keeps the records (their
  // next use loads them again).
  void releaseDeviceImages();

  bool loaded() const { return loaded_; }
  int32_t requestedType() const { return requested_; }
  int32_t appliedType() const { return applied_; }
  const std::map<int32_t, IconEntry>& icons() const { return icons_; }
  const std::array<CursorRecord, kCursorCount>& cursors() const { return cursors_; }

 private:
  void loadTexture(IconEntry& entry);
  bool applyScriptCursor(int32_t type);

  std::map<int32_t, IconEntry> icons_;
  IconEntry default_;
  std::array<CursorRecord, kCursorCount> cursors_;
  bool loaded_ = false;
  int32_t requested_ = 0;
  int32_t applied_ = 0;
  FileFailureLog log_;
};

// The texture of icon 999999 that the table keeps loaded until the main
// view clears (null when none is kept).
orvix::glrender::ITexture* KeptIconTexture();
// The kept texture goes.
void ReleaseKeptIconTexture();
// What the main view's clear runs before its device goes: the kept
// texture, the icon textures and cursor images of the table that holds the
// interface's lookup go, and the table forgets the device.
void ReleaseIconDeviceImages();

}  // namespace cvdata
