#pragma once
// CDlgChat, the chat input of the main screen ("chat.xml"): the channel
// and speaker labels, the edit box, the emoticon button; the channel and
// whisper target, the one-line slash prefixes, the history of sent lines,
// the link rules while the player edits, and the channel colours that the
// chat log shares. Each finished line goes to the game's chat request.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"

namespace orvix::engine {
class GUI_edit;
}

namespace client::dialogs {

// A channel's colour (each 0..255).
struct ChannelColor {
  int32_t red = 255;
  int32_t green = 255;
  int32_t blue = 255;
  int32_t alpha = 255;
};

class CDlgChat : public SingleDialog<CDlgChat> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgChat";
  static constexpr std::string_view kLayout = "chat.xml";

  CDlgChat();
  ~CDlgChat() override;

  // Channel 0..11's colour once "channelcolor.xml" has loaded; white
  // otherwise.
  static ChannelColor getChannelColor(int32_t id);

  // 0..4 give their caption (false for others, which are stored all the
  // same).
  bool setChatType(int32_t channel);
  int32_t chatType() const { return m_nChatType; }
  void setWhisperTarget(const char* name);
  const std::string& whisperTarget() const { return m_sWhisperTarget; }
  // The dialog shown and the edit box focused, unless another shown and
  // enabled widget has the focus.
  void activateInput();
  // Whether the edit box has the keyboard focus.
  bool haveFocus() const;
  orvix::engine::GUI_edit* editBox() const { return m_pEdit; }
  // The reply key's request, which the chat log's update answers.
  void requestReply() { m_bReplyRequested = 1; }
  bool replyRequested() const { return m_bReplyRequested != 0; }
  void clearReplyRequest() { m_bReplyRequested = 0; }
  // Hides the emoticon panel, empties the edit box and its links.
  void clearInput();

 protected:
  int32_t m_nChatType = 0;
  std::string m_sWhisperTarget;
  uint8_t m_bReplyRequested = 0;
  orvix::engine::GUI_edit* m_pEdit = nullptr;
};

}  // namespace client::dialogs
