#pragma once
// CDlgChatLog, the chat history of the main screen ("chatlog.xml"): every
// chat line, NPC speech, battle notice and system line of the client ends
// here. A main pane follows five channel tabs (each keeping its last 24
// lines) and a public pane shows the world-wide channels; the window fades
// out when the pointer leaves it, its panes grow in steps of 40 pixels,
// and it answers the chat input's request to reply to the last whisper.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "client/data/text_format.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_editlog;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

// The link-line operations the chat log uses: the chat link manager's by
// default; a test installs a recording one.
class ChatLogLinks {
 public:
  virtual ~ChatLogLinks() = default;
  virtual void addRef(int32_t index);
  virtual void releaseRef(int32_t index);
  virtual void setLineType(int32_t index, uint32_t type);
  virtual void countLine(uint32_t type);
  virtual void cleanLines(uint32_t type);
  virtual void setMaxLines(uint32_t type, int32_t count);
  // A click on a link text of a pane; true when something handled it.
  virtual bool processLinkText(const char* para, const orvix::engine::GUIEvent& event,
                               bool ctrlDown);
};

// The operations in force, and their replacement (null: the link
// manager's again). The caller keeps the object alive while it is set.
ChatLogLinks& CurrentChatLogLinks();
void SetChatLogLinks(ChatLogLinks* links);

// One stored line of a tab: its link line (-1 for none) and its text
// (shared by the tabs that store the same line). A line whose link line is
// 1 or more holds one reference on it while it exists (taken on creation
// and copy, given back on destruction; a move hands the reference over).
class ChatLogLine {
 public:
  ChatLogLine() = default;
  ChatLogLine(int32_t linkIndex, std::shared_ptr<const std::string> text);
  ChatLogLine(const ChatLogLine& other);
  ChatLogLine(ChatLogLine&& other) noexcept;
  ChatLogLine& operator=(const ChatLogLine& other);
  ChatLogLine& operator=(ChatLogLine&& other) noexcept;
  ~ChatLogLine();

  int32_t linkIndex() const { return linkIndex_; }
  const std::string& text() const;

 private:
  void take() const;
  void giveBack() const;

  int32_t linkIndex_ = -1;
  std::shared_ptr<const std::string> text_;
};

// A tab button colour (each 0..255).
struct ChatLogColour {
  int32_t red = 255;
  int32_t green = 255;
  int32_t blue = 255;
};

// Makes the log the message table's handler of 197 (the pet information
// that a link shows), or removes it.
void LinkChatLogMessages(bool link);

class CDlgChatLog : public SingleDialog<CDlgChatLog> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgChatLog";
  static constexpr std::string_view kLayout = "chatlog.xml";
  static constexpr int32_t kTabCount = 5;
  static constexpr size_t kLinesPerTab = 24;
  static constexpr size_t kMaxLineBytes = 1023;
  static constexpr size_t kMaxSystemBytes = 1024;
  static constexpr int32_t kStepPixels = 40;
  // The speaker state whose name is shown grey with the soul suffix.
  static constexpr int32_t kSoulState = 12;
  static constexpr uint32_t kSoulColour = 0x808080;
  static constexpr uint32_t kWhisperBit = 47;
  // The link-line types of the two panes.
  static constexpr uint32_t kPublicLinkType = 0;
  static constexpr uint32_t kMainLinkType = 1;

  CDlgChatLog();
  ~CDlgChatLog() override;

  // ---- the window ----
  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void OnResize(bool applyPosition) override;

  // ---- lines ----
  // Formats one line of the channel by its format key and stores it;
  // state 2 is an ordinary speaker. A blacklisted speaker's line (never
  // asked for an NPC) is dropped.
  void AddChatLog(int32_t channel, const char* text, const char* name, uint32_t senderId, bool npc,
                  int32_t state, int32_t linkIndex);
  // A system line (channel 10) formatted by the checked formatter into
  // 1024 bytes; a longer text is logged and not shown. A null log is the
  // dialog's instance.
  template <class... Args>
  static void AddSysLog(CDlgChatLog* log, const char* format, const Args&... args) {
    const std::array<cvdata::FormatArg, sizeof...(Args)> packed{cvdata::FormatArg(args)...};
    addSysLogFormatted(log, format,
                       std::span<const cvdata::FormatArg>(packed.data(), packed.size()));
  }
  static void addSysLogFormatted(CDlgChatLog* log, const char* format,
                                 std::span<const cvdata::FormatArg> args);
  // Shows and stores a formatted line: open colour codes closed, public
  // channels to the public pane, the others to the main pane when the
  // current tab shows them and into the lists of the tabs that show them.
  void addLine(std::string text, int32_t channel, int32_t linkIndex);
  // Empties both panes, their link lines, the reply target and the tabs.
  void clear();

  // ---- tabs ----
  void switchTab(int32_t tab);
  int32_t currentTab() const { return m_nCurTab; }
  // The stored lines of tab 0..4 (an empty list for another tab).
  const std::list<ChatLogLine>& tabLines(int32_t tab) const;
  const std::string& lastWhisperSender() const { return m_sLastWhisper; }

  // ---- fading ----
  // One frame: the alpha from bit 47, the input's focus or the pointer's
  // hover, and the chat input's reply request.
  void update(float seconds);
  void setAlpha(int32_t alpha);
  int32_t alpha() const { return m_nAlpha; }
  float opacity() const { return m_fOpacity; }
  float holdTime() const { return m_fHoldTime; }
  // Where the pointer is on the screen (the GUI root's cursor by default);
  // false when it is not known.
  using PointerSource = std::function<bool(int32_t& x, int32_t& y)>;
  void setPointerSource(PointerSource source) { m_pointer = std::move(source); }

  // ---- panes ----
  // The step count that the screen leaves room for, at most the scripts'
  // maximum.
  int32_t getMaxStep() const;
  int32_t publicSteps() const { return m_nPublicSteps; }
  int32_t mainSteps() const { return m_nMainSteps; }
  int32_t maxStep() const { return m_nMaxStep; }
  ChatLogColour checkedColour() const { return m_checked; }
  ChatLogColour uncheckedColour() const { return m_unchecked; }
  orvix::engine::GUI_editlog* mainPane() const;
  orvix::engine::GUI_editlog* publicPane() const;

 private:
  using ControlRef = orvix::utils::AutoRef<orvix::engine::Widget>;
  using Rect = std::array<int32_t, 4>;

  // The line of a channel by its format key, with the speaker's colour.
  std::string formatLine(int32_t channel, const char* text, const char* name, bool npc,
                         int32_t state, uint32_t colour);
  void tellNeighbours(int32_t channel, const char* text, const char* name, uint32_t senderId,
                      const std::string& line, uint32_t colour);
  void storeInTabs(const std::string& text, int32_t channel, int32_t linkIndex);
  void showInPane(orvix::engine::GUI_editlog* pane, const std::string& text, int32_t linkIndex,
                  uint32_t type);
  void recolourTabButtons();
  void refillMainPane();
  void readTabColours();
  void bindControls();
  void recordLayout();
  int32_t onClick(orvix::engine::Widget* widget);
  void grow(int32_t& steps);
  bool pointerInHoverRegion() const;
  void answerReply();

  ControlRef m_pMainPane;
  ControlRef m_pPublicPane;
  ControlRef m_pChatSet;
  std::array<ControlRef, kTabCount> m_tabButtons{};
  std::array<ControlRef, kTabCount> m_quickButtons{};
  ControlRef m_pFlexPublic;
  ControlRef m_pFlexCurrent;
  ControlRef m_pMove2;
  ControlRef m_pMove1;
  ControlRef m_pMouseOn;

  int32_t m_nCurTab = 0;
  std::map<int32_t, std::list<ChatLogLine>> m_tabs;
  std::string m_sLastWhisper;

  int32_t m_nAlpha = -1;
  float m_fOpacity = 0.0f;
  float m_fHoldTime = 0.0f;
  PointerSource m_pointer;

  int32_t m_nPublicSteps = 0;
  int32_t m_nMainSteps = 0;
  int32_t m_nMaxStep = 6;
  Rect m_move2Rect{};
  Rect m_move1Rect{};
  Rect m_publicRect{};
  Rect m_mainRect{};
  Rect m_hoverRect{};

  ChatLogColour m_checked{255, 0, 0};
  ChatLogColour m_unchecked{255, 255, 255};
};

}  // namespace client::dialogs
