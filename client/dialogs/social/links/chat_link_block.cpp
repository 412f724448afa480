// One chat line at a time: the text being sent or received, the
// placeholders taken out of a sent text, and the link block behind it
// (u16 total size, then per link a u8 type, a u16 position and the
// payload; little-endian), written for a sent line and read back into
// coloured link texts for a received one; and the looted item's link.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/dialogs/social/chat_link_data.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::kernel::LogError;

namespace {

constexpr uint32_t kLinkHead = 3;  // type and position
constexpr uint32_t kMostBlockBytes = 0xFFFF;

void putU16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

uint32_t getU16(const uint8_t* at) { return static_cast<uint32_t>(at[0] | (at[1] << 8)); }

}  // namespace

void ChatLinkManager::begin(const char* content) {
  if (content == nullptr) {
    LogError("[ChatLinkManager::begin] sContent is NULL\r\n");
    return;
  }
  content_ = content;
  active_ = true;
}

// Another player's text cannot carry live markup: a "[" that opens a link
// or colour code becomes "(", so every position the block names still
// holds and only the texts decode inserts act as links.
void ChatLinkManager::beginReceived(const std::string& text) {
  std::string inert = text;
  for (size_t at = 0; at + 1 < inert.size(); ++at)
    if (inert[at] == '[' && (inert[at + 1] == '^' || inert[at + 1] == '#')) inert[at] = '(';
  begin(inert.c_str());
}

void ChatLinkManager::end() {
  content_.clear();
  active_ = false;
}

void ChatLinkManager::dropFront(uint32_t bytes) {
  if (!active_ || bytes == 0) return;
  const auto dropped = static_cast<int32_t>(std::min<size_t>(bytes, content_.size()));
  content_.erase(0, static_cast<size_t>(dropped));
  for (ChatLink& link : editLinks_)
    if (link.sendPos >= 0) link.sendPos = link.sendPos >= dropped ? link.sendPos - dropped : -1;
}

bool ChatLinkManager::replaceLinkStr(int32_t offset) {
  if (!active_) {
    LogError("[ChatLinkManager::replaceLinkStr] not activity. please use begin.\r\n");
    return false;
  }
  uint32_t removed = static_cast<uint32_t>(offset);
  bool placing = true;
  for (ChatLink& link : editLinks_) {
    // A link whose place is gone from the text is not sent.
    if (!placing) {
      link.sendPos = -1;
      continue;
    }
    const uint32_t erase = static_cast<uint32_t>(link.strPos) - removed;
    if (erase > content_.size()) {
      LogError("[ChatLinkManager::replaceLinkStr] erase failed! pos more than string len.\r\n");
      placing = false;
      link.sendPos = -1;
      continue;
    }
    content_.erase(erase, static_cast<size_t>(link.strLen));
    removed += static_cast<uint32_t>(link.strLen);
    link.sendPos = static_cast<int32_t>(erase);
  }
  return placing;
}

// One link's head and payload at `at` within room bytes; the bytes
// written, 0 when it does not fit whole.
int32_t ChatLinkManager::encodeOne(const ChatLink& link, uint8_t* at, uint32_t room) {
  if (link.sendPos < 0 || link.sendPos > 0xFFFF) {
    LogError(
        "[ChatLinkManager::encode] a link without a place in the text is left out. pos<%d>\r\n",
        link.sendPos);
    return 0;
  }
  if (room <= kLinkHead) {
    LogError("[ChatLinkManager::encode] no room for the link, it is left out. room<%u>\r\n", room);
    return 0;
  }
  const uint32_t payload = encodeLink(link, at + kLinkHead, room - kLinkHead);
  if (payload == 0) {
    LogError("[ChatLinkManager::encode] the link does not fit and is left out. room<%u>\r\n", room);
    return 0;
  }
  at[0] = static_cast<uint8_t>(link.type);
  putU16(at + 1, static_cast<uint32_t>(link.sendPos));
  return static_cast<int32_t>(kLinkHead + payload);
}

uint32_t ChatLinkManager::encode(uint8_t* buffer, uint32_t size) {
  if (!active_) {
    LogError("[ChatLinkManager::encode] not activity. please use begin.\r\n");
    return 0;
  }
  if (editLinks_.empty()) return 0;
  if (buffer == nullptr || size < 2) {
    LogError("[ChatLinkManager::encode] no room for the block. size<%u>\r\n", size);
    return 0;
  }
  const uint32_t room = size < kMostBlockBytes ? size : kMostBlockBytes;
  uint32_t written = 2;
  int32_t links = 0;
  for (const ChatLink& link : editLinks_) {
    if (links == kMostBlockLinks) break;
    const int32_t bytes = encodeOne(link, buffer + written, room - written);
    if (bytes == 0) continue;
    written += static_cast<uint32_t>(bytes);
    ++links;
  }
  if (links == 0) return 0;
  putU16(buffer, written);
  return written;
}

std::string ChatLinkManager::receivedLinkText(int32_t id, const ChatLink& link) {
  const char* name = linkName(link);
  const uint32_t colour = linkNameColor(link);
  const char* shown = name != nullptr ? name : "";
  const int length =
      std::snprintf(nullptr, 0, "[^c=%.8x^h=%d:%d][%s][^]", colour, kChatLinkKind, id, shown);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, "[^c=%.8x^h=%d:%d][%s][^]", colour, kChatLinkKind, id,
                shown);
  return text;
}

uint32_t ChatLinkManager::decode(const uint8_t* block, uint32_t size, int32_t& lineIndex) {
  if (!active_) {
    LogError("[ChatLinkManager::decode] not activity. please use begin.\r\n");
    return 0;
  }
  if (size == 0 || block == nullptr) return 0;
  if (size == 1) {
    LogError("[ChatLinkManager::decode] size error!\r\n");
    return 0;
  }
  const uint32_t total = getU16(block);
  if (total > size) {
    LogError("[ChatLinkManager::decode] nSize is too small. nSize<%d> n_item_size<%d>\r\n", size,
             total);
    return 0;
  }
  if (total < 2) {
    LogError("[ChatLinkManager::decode] size error!\r\n");
    return 0;
  }
  lineIndex = newLinkLine();
  // Every pass reads at least its type byte, and no payload is given more
  // than the block's bytes left.
  uint32_t left = total - 2;
  const uint8_t* at = block + 2;
  size_t shift = 0;
  int32_t count = 0;
  while (left > kLinkHead) {
    ChatLink link;
    link.type = *at++;
    --left;
    ChatLinkData* data = nullptr;
    if (link.type > 1) {
      LogError("[ChatLinkManager::decode] invalid type<%d>\r\n", link.type);
    } else {
      data = acquireLinkData(link);
      if (data == nullptr)
        LogError("[ChatLinkManager::decode] the %s pool gave no object\r\n",
                 link.type == 0 ? "item" : "pet");
    }
    if (data == nullptr) {
      LogError("[ChatLinkManager::decode] invalid mpid\r\n");
      continue;
    }
    const size_t pos = getU16(at) + shift;
    at += 2;
    left -= 2;
    link.pos = static_cast<int32_t>(pos);
    const int32_t id = fileReceivedLink(lineIndex, link);
    const uint32_t read = decodeLink(link, at, left);
    at += read;
    left -= read;
    const std::string text = receivedLinkText(id, link);
    if (pos > content_.size()) {
      LogError("[ChatLinkManager::decode] Error insert string! pos error.\r\n");
      return 0;
    }
    content_.insert(pos, text);
    shift += text.size();
    if (++count == kMostBlockLinks) break;
  }
  if (left != 0) LogError("[ChatLinkManager::decode] n_item_size not zero. value is<%d>\r\n", left);
  return left;
}

int32_t ChatLinkManager::decodeReceived(const uint8_t* data, uint32_t size) {
  int32_t line = -1;
  decode(data, size, line);
  return line;
}

bool ChatLinkManager::addItemLootLink(const uint8_t* bytes, uint32_t size, std::string& text,
                                      int32_t& lineIndex) {
  text.clear();
  lineIndex = -1;
  ChatLink link;
  link.type = 0;
  ChatLinkData* data = acquireLinkData(link);
  if (data == nullptr) {
    LogError("[ChatLinkManager::addItemLootLink] the item pool gave no object\r\n");
    return false;
  }
  const uint32_t read = bytes != nullptr ? data->decode(bytes, size) : 0;
  // Bytes that hold no item make no link (and no line).
  if (read == 0) {
    LogError("[ChatLinkManager::addItemLootLink] size error.\r\n");
    releaseLinkData(link);
    return false;
  }
  if (read != size) LogError("[ChatLinkManager::addItemLootLink] size error.\r\n");
  lineIndex = newLinkLine();
  const int32_t id = fileReceivedLink(lineIndex, link);
  text = receivedLinkText(id, link);
  return true;
}

}  // namespace client::dialogs
