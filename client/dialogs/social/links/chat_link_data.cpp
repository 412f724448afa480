// The item and pet payloads of chat links.
#include "client/dialogs/social/chat_link_data.h"

#include <luabind/luabind.hpp>

#include <cstring>
#include <span>

#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/item_ex.h"

namespace client::dialogs {

using orvix::kernel::LogError;

// ---- items ----

const char* ItemChatLinkData::getName() {
  // The pointer is into the item database entry's own string; the callers copy it into a
  // placeholder or a link text at once.
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID)->sName.c_str();
}

// An object without a state (never set) is no table either.
bool ItemChatLinkData::hasExtraTable() const {
  return extra.is_valid() && luabind::type(extra) == LUA_TTABLE;
}

// The colour id is the table's _nRareLevel plus one, so a level of 3 asks the database for colour
// 4. Without a table, or with a level that is not a number, the id stays 1.
uint32_t ItemChatLinkData::getNameColor() {
  uint32_t colourId = 1;
  if (hasExtraTable()) {
    const luabind::object rare = luabind::rawget(extra, "_nRareLevel");
    if (luabind::type(rare) == LUA_TNUMBER)
      colourId = static_cast<uint32_t>(luabind::object_cast<double>(rare)) + 1;
  }
  return cvdata::ItemDBClient::instance().getItemInfoColor(colourId);
}

// Writes the item and right behind it the extra data, and returns the bytes of both. A result of 0
// means the link cannot be sent, and encodeOne then leaves it out.
uint32_t ItemChatLinkData::encode(uint8_t* buffer, uint32_t size) {
  zephrin::CompactItem compact{};
  // Encoded into a local block first, so the size is known and checked before the caller's buffer
  // is touched.
  const int32_t itemBytes = item.encode(compact, false);
  if (itemBytes <= 0 || static_cast<uint32_t>(itemBytes) > size) {
    LogError("[ItemChatLinkData::encode] no room for the item. size<%u> need<%d>\r\n", size,
             itemBytes);
    return 0;
  }
  std::memcpy(buffer, compact.data(), static_cast<size_t>(itemBytes));
  const int32_t extraBytes =
      hasExtraTable()
          ? zephrin::encodeItemEx(extra, std::span<uint8_t>(buffer + itemBytes, size - itemBytes))
          : 0;
  // Without its extra block the receiver would read the next link's bytes
  // as this item's extra data.
  if (extraBytes <= 0) {
    LogError("[ItemChatLinkData::encode] the item extra data was not written. size<%u>\r\n",
             size - static_cast<uint32_t>(itemBytes));
    // Item bytes already copied do no harm: encode does not advance past a link that returned 0,
    // so the next link is written over them.
    return 0;
  }
  return static_cast<uint32_t>(itemBytes + extraBytes);
}

// Fills this payload from the front of the buffer and returns how many bytes were read, which is
// how far the caller moves on to the next link. 0 means no item was read.
uint32_t ItemChatLinkData::decode(const uint8_t* buffer, uint32_t size) {
  const luabind::object& newExtra =
      client::scripts::cachedFunction("ItemManager.getItemExtraNewObj");
  // The old reference is dropped first: if the script function is missing, hasExtraTable then
  // answers false instead of finding an earlier table.
  extra = luabind::object();
  if (newExtra.is_valid() && luabind::type(newExtra) == LUA_TFUNCTION)
    orvix::script::ScriptCall("ItemChatLinkData::decode", [&](lua_State*) {
      extra = luabind::call_function<luabind::object>(newExtra);
    });
  else
    LogError("[ItemChatLinkData::decode] ItemManager.getItemExtraNewObj is not a function\r\n");
  item.clear();
  const int32_t itemBytes = item.decode(buffer, static_cast<int32_t>(size), false);
  if (itemBytes <= 0) {
    LogError("[ItemChatLinkData::decode] the item does not decode. size<%u>\r\n", size);
    return 0;
  }
  if (!hasExtraTable()) {
    LogError("[ItemChatLinkData::decode] no extra table for the item's extra data\r\n");
    return static_cast<uint32_t>(itemBytes);
  }
  const int32_t extraBytes = zephrin::decodeItemEx(
      extra, std::span<const uint8_t>(buffer + itemBytes, size - static_cast<uint32_t>(itemBytes)));
  return static_cast<uint32_t>(itemBytes + extraBytes);
}

void ItemChatLinkData::showLink() { Neighbours().showItemInfo(item, extra); }

// Puts the same item into the focused input as a new link. addItemLink fills a payload of its own,
// so the received link can be released independently; the Lua table behind extra is shared by
// both.
bool ItemChatLinkData::copyLink() {
  orvix::engine::GUI_edit* input = ChatLinkManager::instance().focusedInput();
  if (input == nullptr) return false;
  return ChatLinkManager::instance().addItemLink(input, item, extra);
}

// ---- pets ----

uint32_t PetChatLinkData::monsterId() const {
  // The id is the record's first four bytes, copied out because the record promises no alignment
  // for a direct read.
  uint32_t id = 0;
  std::memcpy(&id, record.data(), sizeof id);
  return id;
}

const char* PetChatLinkData::getName() {
  return cvdata::CMobDB::instance().getMobInfo(monsterId()).name;
}

uint32_t PetChatLinkData::encode(uint8_t* buffer, uint32_t size) {
  if (size < kRecordBytes) {
    LogError("[PetChatLinkData::encode] size not enough!");
    return 0;
  }
  std::memcpy(buffer, record.data(), kRecordBytes);
  return kRecordBytes;
}

// Takes one fixed-size record and leaves what follows it to the caller. A short buffer returns 0
// and keeps the record as it was.
uint32_t PetChatLinkData::decode(const uint8_t* buffer, uint32_t size) {
  if (size < kRecordBytes) {
    LogError("[PetChatLinkData::encode::decode] size not enough!");
    return 0;
  }
  std::memcpy(record.data(), buffer, kRecordBytes);
  return kRecordBytes;
}

void PetChatLinkData::showLink() { Neighbours().showPetInfo(record.data(), record.size()); }

bool PetChatLinkData::copyLink() {
  orvix::engine::GUI_edit* input = ChatLinkManager::instance().focusedInput();
  if (input == nullptr) return false;
  return ChatLinkManager::instance().addPetLink(input, record);
}

}  // namespace client::dialogs
