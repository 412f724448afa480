#pragma once
// The context menu: one dialog without a layout file holding a column of
// buttons, one per entry, 20 pixels high and 10 pixels per caption byte
// wide, shown at a point of the screen and flipped to the left of or above
// the point at the screen's edges. An entry is chosen on its button press:
// the native callback, then the script callback, get its id, and the menu
// hides. While shown it is the dialog manager's popup dialog. Entries are
// plain "button" controls in the style "list", or copies of a template
// control read from a layout fragment. Main thread only.
#include <tinyxml.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace luabind::adl {
class object;
}

struct lua_State;

namespace orvix::engine {

class CDlgPopMenu : public CDlgSingleton {
 public:
  static uint32_t slot;
  static constexpr int32_t kEntryHeight = 20;
  static constexpr int32_t kPixelsPerByte = 10;

  struct MenuItem {
    orvix::utils::AutoRef<Widget> button;
    bool enabled = true;
    uint32_t id = 0;
    SuPrompt prompt;
  };
  using Callback = std::function<void(uint32_t id)>;

  CDlgPopMenu();
  ~CDlgPopMenu() override;

  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  bool OnPrompt(Widget* control, SuPrompt* content) override;

  // ---- the registry's menu ----
  static CDlgPopMenu* instance();
  static void Reset();
  // The fourth argument is accepted and plays no part.
  static void AddMenuItem(const char* caption, uint32_t id, bool enabled, bool flag,
                          const SuPrompt* prompt);
  static void Popup(int32_t x, int32_t y);
  static void SetLuaCallback(const luabind::adl::object& function);
  static void setCallback(Callback callback);
  static bool loadTemplate(const char* path);
  static bool isShown();
  static void hide();

  // ---- read-outs ----
  const std::map<std::string, MenuItem>& items() const { return items_; }
  int32_t maxWidth() const { return maxWidth_; }
  bool hasTemplate() const { return templateRoot_ != nullptr; }

 private:
  Widget* makeEntryButton(const char* caption, int32_t y, int32_t width);
  void reset();

  int32_t maxWidth_ = 0;
  Callback callback_;
  std::unique_ptr<luabind::adl::object> luaCallback_;
  std::map<std::string, MenuItem> items_;
  TiXmlDocument templateDoc_;
  TiXmlElement* templateRoot_ = nullptr;
};

// "CDlgPopMenu" with "Reset", "AddMenuItem", "Popup", "SetLuaCallback" and
// "SetPopMenuTemplate" on the class table.
void registerPopMenuScripts(lua_State* L);

}  // namespace orvix::engine
