#pragma once
// One attachment of the mail being read, as the inbox keeps it for the
// reading and the writing dialogs: a whole item or pet when the server
// sent its data, else only its ids with a count or a level. All zero when
// the place is empty. Main thread only.
#include <array>
#include <cstdint>

#include <luabind/object.hpp>

#include "zephrin/game_records.h"
#include "zephrin/item.h"

namespace client::dialogs {

struct MailAttachment {
  static constexpr size_t kPlaces = 12;

  uint8_t fullData = 0;  // 1: the whole item or pet arrived
  uint8_t isPet = 0;
  uint32_t number = 0;  // the server's number, used in 695 and 703
  uint32_t itemId = 0;  // an id-only item
  uint32_t petId = 0;   // an id-only pet (its monster id)
  uint32_t second = 0;  // the id-only item's count or pet's level
  zephrin::Item item{};
  zephrin::PetData pet{};
  // The item's script data, or nil.
  luabind::adl::object extra;
};

using MailAttachments = std::array<MailAttachment, MailAttachment::kPlaces>;

}  // namespace client::dialogs
