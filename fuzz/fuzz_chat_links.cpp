// Received chat link blocks and looted items on any bytes, with the tests'
// stub of the script item manager. The first byte picks the looted item
// (bit 0 set: the rest is the item's bytes) or a received line (the second
// byte is the text's length, the text follows, then the block). A line
// holds at most 5 links; the received text grows by exactly the link texts
// inserted (taking them out again, newest first, gives the text as
// received, its markup made inert); and the decoded links written again as
// a block at their send positions decode to the same payload bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/dialogs/social/chat_link_data.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "client/scripts/cached_functions.h"
#include "headless_gui.h"
#include "script/lua_manager.h"
#include "support/chat_link_block_writer.h"
#include "zephrin/item_ex_stubs.h"

namespace {

using client::dialogs::ChatLink;
using client::dialogs::ChatLinkManager;
using Bytes = std::vector<uint8_t>;

void fail(const char* what) {
  std::fprintf(stderr, "chat link invariant broken: %s\n", what);
  std::abort();
}

ChatLinkManager& links() { return ChatLinkManager::instance(); }

std::string linkText(int32_t id, const ChatLink& link) {
  client::dialogs::ChatLinkData* data = links().getLinkData(link);
  if (data == nullptr) fail("a received link without its payload");
  char head[64];
  std::snprintf(head, sizeof head, "[^c=%.8x^h=12:%d][", data->getNameColor(), id);
  return head + std::string(data->getName()) + "][^]";
}

std::string inert(std::string text) {
  for (size_t at = 0; at + 1 < text.size(); ++at)
    if (text[at] == '[' && (text[at + 1] == '^' || text[at + 1] == '#')) text[at] = '(';
  return text;
}

// One decoded link: its type, its position in the text as sent, and its
// payload written again (empty when it does not write).
struct Decoded {
  uint32_t type;
  uint32_t sendPos;
  Bytes payload;
};

Bytes payloadBytes(const ChatLink& link) {
  Bytes bytes(1024);
  const uint32_t length = links().getLinkData(link)->encode(bytes.data(), 1024);
  bytes.resize(length);
  return bytes;
}

// Checks the line's texts against the content and gives its links.
std::vector<Decoded> checkLine(int32_t line, const std::string& received) {
  const auto found = links().linkLines().find(line);
  if (found == links().linkLines().end()) fail("decode named a line it did not make");
  const std::vector<int32_t>& ids = found->second.ids;
  if (ids.size() > ChatLinkManager::kMostBlockLinks) fail("more than 5 links in a line");
  std::string content = links().getContent();
  std::vector<size_t> lengths(ids.size(), 0);
  for (size_t k = ids.size(); k-- > 0;) {
    const ChatLink& link = links().linkInfos().at(ids[k]);
    const std::string text = linkText(ids[k], link);
    const size_t pos = static_cast<size_t>(link.pos);
    // Only the last link can have been refused its place (decode stops).
    if (k + 1 == ids.size() && pos > content.size()) continue;
    if (content.compare(pos, text.size(), text) != 0) fail("a link text not at its place");
    content.erase(pos, text.size());
    lengths[k] = text.size();
  }
  if (content != inert(received)) fail("the text grew by more than its link texts");
  std::vector<Decoded> decoded;
  size_t shift = 0;
  for (size_t k = 0; k < ids.size(); ++k) {
    const ChatLink& link = links().linkInfos().at(ids[k]);
    if (lengths[k] != 0)
      decoded.push_back({link.type, static_cast<uint32_t>(link.pos - shift), payloadBytes(link)});
    shift += lengths[k];
  }
  return decoded;
}

Bytes blockOf(const std::vector<Decoded>& decoded) {
  std::vector<orvix::test::ChatBlockLink> links;
  for (const Decoded& link : decoded)
    links.push_back(
        {static_cast<uint8_t>(link.type), static_cast<uint16_t>(link.sendPos), link.payload});
  return orvix::test::ChatLinkBlock(links);
}

std::vector<Decoded> receive(const std::string& text, const Bytes& block) {
  links().beginReceived(text);
  int32_t line = -1;
  links().decode(block.data(), static_cast<uint32_t>(block.size()), line);
  std::vector<Decoded> decoded;
  // The text reaches the manager as a C string: up to its first zero.
  if (line != -1) decoded = checkLine(line, std::string(text.c_str()));
  links().end();
  return decoded;
}

void receiveTwice(const std::string& text, const Bytes& block) {
  const std::vector<Decoded> first = receive(text, block);
  std::vector<Decoded> written;
  for (const Decoded& link : first)
    if (!link.payload.empty()) written.push_back(link);
  const std::vector<Decoded> second = receive(text, blockOf(written));
  if (second.size() != written.size()) fail("the links written again decode to another count");
  for (size_t k = 0; k < written.size(); ++k)
    if (second[k].payload != written[k].payload || second[k].sendPos != written[k].sendPos)
      fail("a link written again decodes to other bytes");
}

void loot(const uint8_t* data, size_t size) {
  std::string text;
  int32_t line = 0;
  const bool made = links().addItemLootLink(data, static_cast<uint32_t>(size), text, line);
  if (made != !text.empty() || made != (line != -1)) fail("a loot link half made");
  if (!made) return;
  const std::vector<int32_t>& ids = links().linkLines().at(line).ids;
  if (ids.size() != 1) fail("a loot line without its one link");
  if (text != linkText(ids[0], links().linkInfos().at(ids[0]))) fail("a loot link's text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    startHeadlessGui();
    LuaManager* manager = LuaManager::getInstance();
    if (!manager->DoString(zephrin::test::kItemManagerStub)) return false;
    if (!manager->DoString("function ItemManager.getItemExtraNewObj()"
                           " return ItemManager.ItemExtra:new() end"))
      return false;
    luabind::object items = manager->getGlobals()["ItemManager"];
    client::scripts::cachedFunction("ItemManager.getItemExtraNewObj") = items["getItemExtraNewObj"];
    return true;
  }();
  if (!ready || size < 1 || size > 4096) return 0;
  if ((data[0] & 1) != 0) {
    loot(data + 1, size - 1);
  } else if (size >= 2) {
    const size_t length = std::min<size_t>(data[1], size - 2);
    const std::string text(reinterpret_cast<const char*>(data + 2), length);
    receiveTwice(text, Bytes(data + 2 + length, data + size));
  }
  links().resetForTests();
  return 0;
}
