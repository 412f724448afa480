#pragma once
// Named looks of each control type, read from "guistyle.xml": how a
// control's image is cut into parts, the image file, the part rectangles
// and a few type-specific extras. Styles are only added or updated, never
// removed, so controls keep the records by address.
#include <cstdint>
#include <map>
#include <string>

namespace orvix::engine {

constexpr int32_t kStylePartCount = 18;
// Every number read from the file is clamped to this magnitude.
constexpr int32_t kStyleValueLimit = 16384;
// Files larger than this are refused before they are read.
constexpr int64_t kStyleFileLimit = 4 * 1024 * 1024;

enum StyleRenderMode : int32_t {
  kRenderNull = 0,
  kRenderNormal = 1,
  kRenderNine = 2,
  kRenderThree = 3,
};

struct GUIStyle {
  std::string name;
  int32_t renderMode = kRenderNull;
  std::string imageFile;
  int32_t parts[kStylePartCount][4] = {};
  // window: close-button and help-button style names; list box: bar style.
  std::string styleName1, styleName2;
  // window: close right, close bottom, help right, help bottom anchors;
  // check box: middle label value; list box: bar render mode.
  int32_t extra[4] = {};
};

class GUIStyleMgr {
 public:
  using Group = std::map<std::string, GUIStyle>;

  static GUIStyleMgr& instance();

  // Reads the file (empty or null path: the engine configuration folder +
  // "guistyle.xml"). Unopenable or oversized files: false with an Error
  // line; a document without a root element: false. Styles met again are
  // updated in place.
  bool loadGUIStyle(const char* path);
  // Reads a document already in memory (the walk of loadGUIStyle).
  bool loadGUIStyleText(const std::string& text);
  // The named style of the type, else the type's "default", else the null
  // style; never fails.
  const GUIStyle& findStyle(const char* type, const char* name) const;
  const std::map<std::string, Group>& groups() const { return groups_; }
  const GUIStyle& nullStyle() const { return nullStyle_; }

  // The folder that holds the engine configuration ("/" ended), where a
  // load without a path looks; set by the host at start-up.
  static void setConfigFolder(const std::string& folder);

 private:
  GUIStyleMgr();
  std::map<std::string, Group> groups_;
  GUIStyle nullStyle_;
};

}  // namespace orvix::engine
