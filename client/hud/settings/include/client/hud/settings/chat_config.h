#pragma once
// CDlgSystem_ChatConfig ("systemChatConfig.xml"): the system menu's ten chat
// shortcut texts, the keypad key i sending text i. The texts change only on
// "save" and on reading "chatconfig"; the edit boxes show them whenever the
// page is shown. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_edit.h"

class TiXmlElement;

namespace client::hud {

class CDlgSystem_ChatConfig : public FamilyDialog<CDlgSystem_ChatConfig> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSystem_ChatConfig";
  static constexpr int kTexts = 10;
  // The longest text kept from the file, in characters (UTF-16 units).
  static constexpr size_t kMaxTextUnits = 1024;

  // The shell's save of the user settings (null: none); set at start-up.
  static void setSaveUserConfig(std::function<void()> save);

  ~CDlgSystem_ChatConfig() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;

  // The text of the keypad key (index 0..9; "" otherwise), in the internal
  // code page.
  const std::string& getChatText(int index) const;
  // "chatconfig": each "chat" child's "value" replaces the text of its
  // "id" (a missing id: the previous child's, 0 first), converted from the
  // document's encoding into a string of its own (bytes invalid there
  // become replacement characters); a text longer than 1024 characters is
  // cut at a whole character with one Info line.
  void readConfig(const TiXmlElement* element);
  // The ten "chat" children, as UTF-8 like the file.
  void writeConfig(TiXmlElement* element) const;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSystem_ChatConfig() = default;
  void showTexts();

  std::array<std::string, kTexts> chatTexts_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_edit>, kTexts> keyEdits_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnSave_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnDefault_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnBack_;
};

}  // namespace client::hud
