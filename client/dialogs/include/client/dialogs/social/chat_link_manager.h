#pragma once
// The chat's item and pet links, one manager for the client: the links of
// the chat input while the player edits the line (each a placeholder
// "[name]" whose place follows every edit), the link block behind a sent
// or received line, the received links as coloured clickable texts, and
// the link lines that keep received links alive while the chat log shows
// or stores their line. The payloads live in two pools of 64. Main thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "client/game/chat/chat_links.h"
#include "orvix/kernel/bx_mpid.h"

namespace luabind::adl {
class object;
}
namespace orvix::engine {
class GUI_edit;
}
namespace zephrin {
struct Item;
}

namespace client::dialogs {

class ChatLinkData;

// The pet record a pet link carries (monster id, two list values, the
// five attribute pairs).
using PetLinkRecord = std::array<uint8_t, 32>;

// One link: its place in the input box or in a received text, its type
// (0 item, 1 pet, 255 none) and its payload's pool id.
struct ChatLink {
  int32_t pos = 0;
  int32_t posLen = 0;
  int32_t colourDelay = 0;
  int32_t strPos = 0;
  int32_t strLen = 0;
  int32_t sendPos = 0;
  uint32_t type = 255;
  orvix::kernel::bxMPID data{};
};

// The links of one received line, their age among the lines of their type
// (0 or 1 once placed, 2 before) and the stored chat-log lines that hold
// it.
struct LinkLine {
  std::vector<int32_t> ids;
  int32_t age = 0;
  uint32_t type = 2;
  int32_t refs = 0;
};

class ChatLinkManager : public cvgame::chat::ChatLinks {
 public:
  static constexpr int32_t kMostEditLinks = 5;
  static constexpr int32_t kMostBlockLinks = 5;
  // The link kind of a chat link in a link text's parameter.
  static constexpr int32_t kChatLinkKind = 12;

  static ChatLinkManager& instance();

  // ---- the payloads ----
  // The payload of a link, null (with an Error line) for a bad type or id.
  ChatLinkData* getLinkData(const ChatLink& link);
  // Gives the link's payload back to its pool.
  void releaseLinkData(const ChatLink& link);
  // The payloads in use in each pool.
  uint32_t itemPayloadsInUse() const;
  uint32_t petPayloadsInUse() const;

  // ---- the chat input box ----
  // The chat input's edit box while it has the keyboard focus (null
  // otherwise): where a link's copy goes. The chat input sets it.
  void setFocusedInput(std::function<orvix::engine::GUI_edit*()> focusedInput);
  orvix::engine::GUI_edit* focusedInput() const;
  bool addItemLink(orvix::engine::GUI_edit* edit, const zephrin::Item& item,
                   const luabind::adl::object& extra);
  bool addPetLink(orvix::engine::GUI_edit* edit, const PetLinkRecord& record);
  bool onEditContentChange(orvix::engine::GUI_edit* edit);
  bool onEditMouseDown(orvix::engine::GUI_edit* edit);
  bool onEditMouseDrag(orvix::engine::GUI_edit* edit);
  bool onEditCaretMoved(orvix::engine::GUI_edit* edit);
  bool onEditDeleteKey(orvix::engine::GUI_edit* edit, bool backward);
  void refreshLinkColors(orvix::engine::GUI_edit* edit);
  // Puts the link's placeholder "[name]" at the caret (over the selection)
  // and files the link; false (Error line, the placeholder left in the box,
  // the payload given back) when the box did not take the placeholder
  // whole.
  bool insertLink(orvix::engine::GUI_edit* edit, ChatLink link);
  // Drops the links lying wholly in the columns from .. to, their payloads
  // given back; the count dropped.
  int32_t removeLinksInRange(int32_t from, int32_t to);
  // Bytes of the first n characters of the box's caret line in the
  // internal code page; 0 without a line.
  static int32_t charsToBytes(const orvix::engine::GUI_edit* edit, int32_t n);
  // Releases every edit link and zeroes the four last values.
  void clearLinks();
  const std::list<ChatLink>& editLinks() const { return editLinks_; }

  // ---- one line at a time ----
  // The sending form: the typed text as it is.
  void begin(const char* content);
  // The received form: other players' markup made inert ("[^" and "[#"
  // open with "(" instead, same length), so only decoded links act.
  void beginReceived(const std::string& text) override;
  bool replaceLinkStr(int32_t offset);
  bool isActive() const { return active_; }
  const std::string& getContent() const { return content_; }
  uint32_t encode(uint8_t* buffer, uint32_t size) override;
  uint32_t decode(const uint8_t* block, uint32_t size, int32_t& lineIndex);
  void end() override;
  bool addItemLootLink(const uint8_t* bytes, uint32_t size, std::string& text,
                       int32_t& lineIndex) override;

  // ChatLinks as the game's chat uses it.
  bool active() override { return active_; }
  std::string content() override { return content_; }
  int32_t decodeReceived(const uint8_t* data, uint32_t size) override;
  void dropFront(uint32_t bytes) override;

  // ---- the chat log's link lines ----
  void setMaxLinkLine(uint32_t type, int32_t count);
  void setLinkLineType(int32_t index, uint32_t type);
  void addLinkLine(uint32_t type);
  void cleanLinkLine(uint32_t type);
  void addLinkRef(int32_t index);
  void releaseLinkRef(int32_t index);
  int32_t maxLinkLine(uint32_t type) const;
  const std::map<int32_t, LinkLine>& linkLines() const { return linkLines_; }
  const std::map<int32_t, ChatLink>& linkInfos() const { return linkInfos_; }

  // A click on a received link: its information window, or with copy its
  // copy into the chat input. True (a missing id is logged).
  bool processLink(int32_t id, bool copy);

  // Forgets every link, line and counter (the pools' payloads go back).
  void resetForTests();

  ChatLinkManager(const ChatLinkManager&) = delete;
  ChatLinkManager& operator=(const ChatLinkManager&) = delete;

 private:
  ChatLinkManager();
  ~ChatLinkManager() override;

  // The payload's operations for a link; a missing payload logs with the
  // link's type and id and gives the neutral value.
  const char* linkName(const ChatLink& link);
  uint32_t linkNameColor(const ChatLink& link);
  uint32_t encodeLink(const ChatLink& link, uint8_t* buffer, uint32_t size);
  uint32_t decodeLink(const ChatLink& link, const uint8_t* buffer, uint32_t size);
  void showLink(const ChatLink& link);
  bool copyLink(const ChatLink& link);
  // A new payload of the link's type (0 item, 1 pet), its id in link.data;
  // null (id {0, 0}) when the pool gives none.
  ChatLinkData* acquireLinkData(ChatLink& link);
  // A payload for a new edit link; null when the box holds its most links
  // (hint shown) or the pool gives none (the failure line logged).
  ChatLinkData* newEditPayload(ChatLink& link, const char* failure);
  // The text of a received link: colour, kind 12, id and name.
  std::string receivedLinkText(int32_t id, const ChatLink& link);
  // A new untyped link line; its index.
  int32_t newLinkLine();
  // A new received link filed under the line; its id.
  int32_t fileReceivedLink(int32_t lineIndex, const ChatLink& link);
  bool canReleaseLine(const LinkLine& line) const;
  // Ages every line of the type by one (or past the maximum) and releases
  // those old enough and unreferenced.
  void ageLinkLines(uint32_t type, bool pastMaximum, const char* caller);
  void releaseChatLogLink(std::map<int32_t, LinkLine>::iterator line);
  // Byte offset of the caret line's column in the box's text.
  static int32_t byteOffset(const orvix::engine::GUI_edit* edit, int32_t column);
  int32_t encodeOne(const ChatLink& link, uint8_t* at, uint32_t room);

  std::list<ChatLink> editLinks_;
  int32_t lastCursor_ = 0;
  int32_t lastLineLength_ = 0;
  int32_t lastCursorByte_ = 0;
  int32_t lastTextBytes_ = 0;
  std::map<int32_t, ChatLink> linkInfos_;
  int32_t lastLinkId_ = 0;
  std::string content_;
  bool active_ = false;
  struct Pools;
  Pools* pools_ = nullptr;
  std::array<int32_t, 2> maxLines_{};
  std::map<int32_t, LinkLine> linkLines_;
  int32_t lastLineIndex_ = 0;
  std::function<orvix::engine::GUI_edit*()> focusedInput_;
};

}  // namespace client::dialogs
