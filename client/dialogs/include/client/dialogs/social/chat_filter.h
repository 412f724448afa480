#pragma once
// CDlgChatFilter ("chat_filter.xml"): the player's choice of the chat
// channels that reach them, kept as bits of the local player's switch word
// (the equipment dialog's record, sent as 593). When the chat input's
// channel has just been switched off, the input goes back to the normal
// channel. Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_checkbox;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgChatFilter : public SingleDialog<CDlgChatFilter> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgChatFilter";
  static constexpr std::string_view kLayout = "chat_filter.xml";

  // One check box and its switch bit; wantedWhenSet tells whether a set
  // bit means the box is checked.
  struct Box {
    const char* name;
    uint32_t bit;
    bool wantedWhenSet;
  };
  static constexpr std::array<Box, 6> kBoxes = {{{"chat_filter.checkbox.team", 8, true},
                                                 {"chat_filter.checkbox.guild", 9, true},
                                                 {"chat_filter.checkbox.area", 13, true},
                                                 {"chat_filter.checkbox.whisper", 14, true},
                                                 {"chat_filter.checkbox.normal", 15, false},
                                                 {"chat_filter.checkbox.help", 16, false}}};

  CDlgChatFilter();
  ~CDlgChatFilter() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls, checks the system box, system flag 1.
  void onInitDlg() override;
  // OK writes the boxes into the switch word (593 only on a change), and
  // Cancel hides the dialog; other events are not handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The game core's reset: the system box checked, the flag 1.
  void setSystemChecked();
  uint8_t systemFlag() const { return m_bSystem; }

 private:
  using ControlRef = orvix::utils::AutoRef<orvix::engine::Widget>;

  orvix::engine::GUI_checkbox* box(size_t index) const;
  orvix::engine::GUI_checkbox* systemBox() const;
  // Writes the boxes' states into the switch word; true when a bit changed.
  bool writeBits();
  void moveInputOffDisabledChannel();
  void confirm();

  ControlRef m_pOk;
  ControlRef m_pCancel;
  std::array<ControlRef, kBoxes.size()> m_boxes{};
  ControlRef m_pSystem;
  uint8_t m_bSystem = 1;
};

}  // namespace client::dialogs
