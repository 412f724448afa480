#pragma once
// The engine's one widget manager: the root of the interface, bound to the
// render device and window of the main view. It builds the four interface
// shaders, loads the configured fonts and the style file, hangs its desktop
// node into the scene group it is given, creates widgets by type together
// with their scene nodes, and forwards the window services to the render
// window. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {
class IRenderDevice;
class IRenderWindow;
class IShader;
}  // namespace orvix::glrender

namespace orvix::engine {

class GUIVNode_desktop;

class GUIManager : public Manager {
 public:
  // The single instance, made on first use.
  static GUIManager& instance();
  // Deletes the instance (nothing when there is none).
  static void destroyInstance();
  // The instance when one is made, else null (none is made).
  static GUIManager* existing();

  // The four interface shaders as "!!Q5CS" texts, in load order.
  static const char* const kShaderNames[4];
  static std::string shaderText(int index);

  // Once: fonts, styles, shaders, the desktop node under sceneGroup and the
  // rectangle from the device's viewport (0 sides become 800 x 600). False
  // with an Error line for a null device or group, or a second call.
  bool initialize(orvix::glrender::IRenderDevice* device, orvix::glrender::IRenderWindow* window,
                  Group* sceneGroup, const char* styleFile);
  bool isInitialized() const { return desktopParent_.get() != nullptr; }

  // The configured fonts, once.
  void createFonts();
  // One font file of the virtual file system to the font system.
  bool LoadFont(const char* path);
  // The font of that name (null: "labelfont"); a name no font bears gives
  // the first font by name; null without fonts.
  orvix::font::FontHandle findFont(const char* name) const;
  // Mounts "/fontsys": the folder of the system's stand-in for the internal
  // font. The mount's result.
  bool mountSystemFonts();
  // The default system font file for a code page (chosen once), loaded
  // below "/fontsys"; the path loaded, or empty.
  std::string chooseDefaultSystemFont(int32_t codePage);

  orvix::utils::AutoRef<Widget> createWidget(const char* type, const char* name,
                                             const char* caption, Container* parent,
                                             const int32_t rect[4], int32_t windowz) override;
  void setRect(const int32_t rect[4]) override;

  // Window services through the render window (answers of none without).
  // initialize sets the window; a host that draws the toolkit on a window
  // of its own without initializing names it here (null: none).
  void setRenderWindow(orvix::glrender::IRenderWindow* window) { window_ = window; }
  bool isKeyDown(uint32_t key) override;
  bool isWindowActive() override;
  void getCursorPos(int32_t* x, int32_t* y) override;
  void setCursorPos(int32_t x, int32_t y) override;
  bool isMouseButtonDown(uint32_t button) override;
  void setFocus(Widget* widget) override;
  void captureMouse() override;
  void releaseMouse() override;

  orvix::glrender::IShader* shader(int index) const { return shaders_[index & 3]; }
  GUIVNode_desktop* desktop() const { return desktop_.get(); }
  const std::map<std::string, orvix::font::FontHandle>& fonts() const { return fonts_; }
  const std::string& internalFontName() const { return internalFont_; }
  const std::string& defaultSystemFont() const { return defaultSystemFont_; }

  GUIManager();
  ~GUIManager() override;

 private:
  orvix::glrender::IRenderDevice* device_ = nullptr;
  orvix::glrender::IRenderWindow* window_ = nullptr;
  orvix::utils::AutoRef<Group> desktopParent_;  // counted: the desktop leaves it last
  orvix::utils::AutoRef<GUIVNode_desktop> desktop_;
  orvix::glrender::IShader* shaders_[4] = {nullptr, nullptr, nullptr, nullptr};
  std::map<std::string, orvix::font::FontHandle> fonts_;
  bool fontsCreated_ = false;
  std::string internalFont_;
  std::string defaultSystemFont_;
  bool defaultChosen_ = false;
  std::string mountedFolder_;
};

}  // namespace orvix::engine
