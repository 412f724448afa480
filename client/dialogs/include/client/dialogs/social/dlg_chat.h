#pragma once
// CDlgChat, the chat input of the main screen ("chat.xml"): the channel
// and speaker labels, the edit box, the emoticon button; the channel and
// whisper target, the one-line slash prefixes, the history of sent lines,
// the link rules while the player edits, and the channel colours that the
// chat log shares. Each finished line goes to the game's chat request
// (chat_input_port.h). Main thread only.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/channel_colors.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "orvix/kernel/autoref.h"

namespace luabind::adl {
class object;
}
namespace orvix::engine {
class GUI_edit;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine
namespace zephrin {
struct Item;
}

namespace client::dialogs {

class CDlgChat : public SingleDialog<CDlgChat> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgChat";
  static constexpr std::string_view kLayout = "chat.xml";
  // The input channels 0..4 and the longest typed line that goes out.
  static constexpr int32_t kChannelPlayer = 3;
  static constexpr int32_t kLastInputChannel = 4;
  static constexpr size_t kMostSentBytes = 200;
  static constexpr size_t kMostHistory = 10;
  static constexpr size_t kMostSpeakerBytes = 63;
  static constexpr int32_t kLongInputBytes = 400;

  CDlgChat();
  ~CDlgChat() override;

  // ---- dialog hooks ----
  // Loads the layout; the dialog is always shown.
  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls, the edit box's change listener and the link
  // manager's focused input; records the layout's byte limit; loads the
  // colours.
  void onInitDlg() override;
  // The emoticon button's click, the presses on the edit box; 2 when
  // handled (every left click is).
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Up (88) and Down (89) browse the history while the edit box has the
  // focus; never consumes the key.
  int32_t ProcessKeyUp(uint32_t key) override;

  // ---- channel colours ----
  // Channel 0..11's colour once "channelcolor.xml" has loaded; white
  // otherwise.
  static ChannelColor getChannelColor(int32_t id);
  static void loadChannelColors();

  // ---- channel and caption ----
  // 0..4 give their caption (false for others, which are stored all the
  // same).
  bool setChatType(int32_t channel);
  int32_t chatType() const { return m_nChatType; }
  void setWhisperTarget(const char* name);
  const std::string& whisperTarget() const { return m_sWhisperTarget; }
  // The speaker label's text for the channel (at most 63 bytes); the label
  // widened and the edit box moved and narrowed by the change of width.
  // Clears the keyboard focus.
  void refreshCaption();
  // A typed line's slash prefix read and removed (see readChannelPrefix);
  // "/m name" makes name the whisper target. The line's channel.
  int32_t parseChannelPrefix(std::string& line);

  // ---- focus and the edit box ----
  // The dialog shown and the edit box focused, unless another shown and
  // enabled widget has the focus.
  void activateInput();
  // Whether the edit box has the keyboard focus.
  bool haveFocus() const;
  orvix::engine::GUI_edit* editBox() const { return m_pEdit; }
  // Inserts the text (internal code page) at the caret.
  void addCaption(const char* text);
  // Hides the emoticon panel, empties the edit box and its links.
  void clearInput();
  // Channel 0, no target, an empty edit box.
  void reset();
  // The edit box's byte limit: 400, else the layout's.
  void setLongInput(bool longInput);
  // Shows (alpha != 0) or hides the dialog and sets the alpha of its
  // window, button, labels and edit box.
  void setAlpha(int32_t alpha);
  // The link colours of the edit box while it is shown and focused.
  void refreshLinks();

  // ---- links ----
  // A link to an equipped item (slotType 0) or an inventory item (1);
  // false with an Error line for another type, a missing record or a
  // script answer that is no table.
  bool addItemLink(int32_t slotType, int32_t slot);
  bool insertItemLink(const zephrin::Item& item, const luabind::adl::object& extra);
  bool insertPetLink(const PetLinkRecord& record);

  // ---- sending ----
  // The typed line to the game (confirmed: the world-speech box said
  // yes); without the focus and unconfirmed it only activates the input.
  void sendInput(bool confirmed);
  // The view's character hook: Enter (13, 13) sends; true when it acted.
  bool onEnterKey(uint16_t character, uint16_t repeat);
  // The view's hooks before its own key and pointer handling.
  bool preKeyDown(uint32_t key);
  bool onMouseMove();

  // ---- history ----
  // The line at the front; an equal entry moves there, the eleventh goes.
  void addHistory(const char* line);
  const std::list<std::string>& history() const { return m_history; }
  int32_t historyCursor() const { return m_nHistoryCursor; }

  // The reply key's request, which the chat log's update answers.
  void requestReply() { m_bReplyRequested = 1; }
  bool replyRequested() const { return m_bReplyRequested != 0; }
  void clearReplyRequest() { m_bReplyRequested = 0; }

 protected:
  int32_t m_nChatType = 0;
  std::string m_sWhisperTarget;
  uint8_t m_bReplyRequested = 0;
  orvix::engine::GUI_edit* m_pEdit = nullptr;

 private:
  void onContentChange();
  void showHistoryEntry(uint32_t key);
  void setEditText(const std::string& text);
  std::string editText() const;
  void colourInput(const ChannelColor& colour);

  orvix::utils::AutoRef<orvix::engine::Widget> typeLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> faceButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> sayLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> edit_;
  std::list<std::string> m_history;
  int32_t m_nHistoryCursor = -1;
  int32_t layoutMaxBytes_ = 0;
};

}  // namespace client::dialogs
