#pragma once
// The chat's item and pet links as the chat requests and the received
// lines use them: the typed text's edited content and its link block on
// the way out, a received link block turned into a link line on the way
// in, and the looted item's display text. The chat input's link manager
// answers here once the client has set it; until then the chat sends and
// shows its texts without links. Main thread only.
#include <cstdint>
#include <string>

namespace cvgame::chat {

class ChatLinks {
 public:
  virtual ~ChatLinks() = default;

  // Whether the typed text holds links (its content and block then go out).
  virtual bool active() = 0;
  // The text with its link placeholders in place of the links.
  virtual std::string content() = 0;
  // Writes the link block (u16 total size, then the links) into at most
  // room bytes; the bytes written (0: none).
  virtual uint32_t encode(uint8_t* buffer, uint32_t room) = 0;
  // The game's own slash prefix (bytes long) taken from the front of the
  // typed text's content: the links' places follow, and a link within the
  // prefix is not sent.
  virtual void dropFront(uint32_t bytes) = 0;
  // Starts a pass on a received text, which content() then gives.
  virtual void beginReceived(const std::string& text) = 0;
  // Reads a received link block into a new link line; its index, -1 when
  // the block holds none.
  virtual int32_t decodeReceived(const uint8_t* data, uint32_t size) = 0;
  // Ends the pass: the content goes.
  virtual void end() = 0;
  // The display text of a looted item's data and its link line (-1 for
  // none); false, text empty, for data that holds no item.
  virtual bool addItemLootLink(const uint8_t* data, uint32_t size, std::string& text,
                               int32_t& linkLine) = 0;
};

// The links the chat uses; null until they are set.
ChatLinks* chatLinks();
// Sets the links the chat uses; null takes them away.
void setChatLinks(ChatLinks* links);
// Whether links are set (the census's test of the point).
bool chatLinksSet();

}  // namespace cvgame::chat
