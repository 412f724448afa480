#pragma once
// The payloads of chat links: what a link names (an item with its extra
// data, or a pet record), its name and colour, its bytes in a link block,
// and what a click on it opens. The link manager keeps them in its pools.
// Main thread only.
#include <cstdint>

#include <luabind/object.hpp>

#include "client/dialogs/social/chat_link_manager.h"
#include "zephrin/item.h"

namespace client::dialogs {

class ChatLinkData {
 public:
  virtual ~ChatLinkData() = default;
  // The name shown for the link (owned by a data table; never null).
  virtual const char* getName() = 0;
  // The name's colour, 0xRRGGBBAA.
  virtual uint32_t getNameColor() = 0;
  // Writes the payload into at most size bytes; the bytes written, 0 when
  // it does not fit whole (Error line).
  virtual uint32_t encode(uint8_t* buffer, uint32_t size) = 0;
  // Reads the payload from at most size bytes; the bytes read, 0 on
  // failure (Error line).
  virtual uint32_t decode(const uint8_t* buffer, uint32_t size) = 0;
  // Opens the payload's information window.
  virtual void showLink() = 0;
  // Adds the payload as a new link to the focused chat input; false when
  // the input does not have the keyboard focus or refuses the link.
  virtual bool copyLink() = 0;
};

// An item: its record and its extra-data table (nil until set).
class ItemChatLinkData : public ChatLinkData {
 public:
  ItemChatLinkData() { item.clear(); }
  const char* getName() override;
  // The item-info colour of the extra table's "_nRareLevel" + 1 (1 when
  // the field is not a number).
  uint32_t getNameColor() override;
  // The compact item form, then the item-extra block.
  uint32_t encode(uint8_t* buffer, uint32_t size) override;
  // A fresh extra table from the scripts, the compact item form, then the
  // item-extra block into the table.
  uint32_t decode(const uint8_t* buffer, uint32_t size) override;
  void showLink() override;
  bool copyLink() override;
  bool hasExtraTable() const;

  zephrin::Item item;
  luabind::adl::object extra;
};

// A pet: its 32-byte record (monster id first); white.
class PetChatLinkData : public ChatLinkData {
 public:
  static constexpr uint32_t kRecordBytes = 32;

  const char* getName() override;
  uint32_t getNameColor() override { return 0xFFFFFFFF; }
  uint32_t encode(uint8_t* buffer, uint32_t size) override;
  uint32_t decode(const uint8_t* buffer, uint32_t size) override;
  void showLink() override;
  bool copyLink() override;
  // The monster id of the record.
  uint32_t monsterId() const;

  PetLinkRecord record{};
};

}  // namespace client::dialogs
