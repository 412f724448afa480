#pragma once
// The loudspeaker: one line of text that a loudspeaker item sends to every
// player.
//
// DlgBugleChat ("buglechat.xml"): opened by the use of a loudspeaker item
//   with the item's inventory slot; a one-line input box, a face button
//   that opens the emoticon panel for the box, OK and cancel. OK sends
//   request 1137 [u16 1137, u8 slot, u8 n, n bytes: the text and its zero
//   byte] and closes the dialog; an empty box gets the chat log's
//   "INPUT_EMPTY" line and stays open. The box holds at most 254 bytes, so
//   the length byte always counts the text and its zero byte; a longer
//   text (a layout or a code page may let one in) is refused with one
//   Error line and nothing is sent.
// DlgBugleChatLog ("buglechatlog.xml", always shown): the strip that shows
//   the newest loudspeaker line alone and empties itself once the line is
//   more than 5 seconds old.
//
// Texts are in the internal code page, as the toolkit keeps them. Main
// thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class GUI_button;
class GUI_edit;
class GUI_editlog;
}  // namespace orvix::engine

namespace client::hud {

// What the loudspeaker dialog reaches outside its library. An empty hook
// does nothing.
struct BugleServices {
  // Hands a request to the game's connection (nothing while it is closed).
  std::function<void(const std::vector<uint8_t>& bytes)> send;
  // The emoticon panel: opened for the input box, and hidden (made first
  // when there is none, as its getter does).
  std::function<void(orvix::engine::GUI_edit* input)> openFaces;
  std::function<void()> hideFaces;
  // A system line of the chat log.
  std::function<void(const char* text)> addSystemLine;
};

void SetBugleServices(BugleServices services);

// The bytes of request 1137 for the text and the item slot (its low byte
// is sent). False, with one Error line and out untouched, for an empty
// text or one longer than kMostBugleBytes: the length byte could not count
// such a text with its zero byte.
inline constexpr uint16_t kBugleRequest = 1137;
inline constexpr size_t kMostBugleBytes = 254;
bool EncodeBugleRequest(uint32_t itemSlot, const std::string& text, std::vector<uint8_t>& out);

class DlgBugleChat : public FamilyDialog<DlgBugleChat> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgBugleChat";

  ~DlgBugleChat() override;
  // Binds the four controls; the input box's byte limit becomes at most
  // kMostBugleBytes whatever the layout says.
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // The slot of the loudspeaker item that opens the dialog; kept until the
  // next one.
  void setItemSlot(uint32_t slot) { itemSlot_ = slot; }
  uint32_t itemSlot() const { return itemSlot_; }
  // Shows the dialog and gives the input box the keyboard focus.
  void open();
  // The use of a loudspeaker item: the slot, then open.
  static void openForItem(uint32_t slot);
  // Sends request 1137 for the text; false when EncodeBugleRequest refused
  // it (nothing sent).
  bool sendBugle(const std::string& text);
  // After a send: the box emptied, no keyboard focus, the emoticon panel
  // and the dialog hidden.
  void afterSend();

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgBugleChat();

  orvix::utils::AutoRef<orvix::engine::GUI_button> face_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> ok_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> cancel_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> input_;
  uint32_t itemSlot_ = 0;
};

class DlgBugleChatLog : public FamilyDialog<DlgBugleChatLog> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgBugleChatLog";
  // A line is emptied at the first update at which its age exceeds this.
  static constexpr float kLineSeconds = 5.0f;

  ~DlgBugleChatLog() override;
  // Binds the line view and hides its scroll bar.
  void onInitDlg() override;

  // The chat log's loudspeaker line (already formatted): it replaces the
  // shown one and its age starts at 0.
  void showLine(const std::string& text);
  // The frame step (seconds), on every game update, shown or not.
  void update(float seconds);
  // Empties the view; the age runs on.
  void clear();

  float age() const { return age_; }
  // The line view's lines (0 or 1); 0 without a view.
  size_t shownLines() const;

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgBugleChatLog();

  orvix::utils::AutoRef<orvix::engine::GUI_editlog> view_;
  float age_ = 0.0f;
};

}  // namespace client::hud
