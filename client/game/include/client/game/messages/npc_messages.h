#pragma once
// The NPC shop's goods lists and its opening, the NPC discount, the two
// teaching lists, the end of a conversation, an NPC's actions and its coma,
// and the client's conversation and goods-page requests. Shared by the
// client and the game-server stand-in, like the login road's
// (login_messages.h). Bytes that the client does not read are kept, so that
// a record encodes to the bytes it was read from.
#include <array>
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum NpcMessageId : uint16_t {
  kNpcConversation = 246,
  kNpcGoodsList = 252,
  kNpcDialogClose = 255,
  kNpcTeachSkills = 256,
  kNpcTeachRecipes = 258,
  kNpcAction = 628,
  kNpcComa = 1292,
  kNpcDiscount = 1314,
  kNpcGoodsListNormal = 1396,
  kNpcGoodsPage = 1397,
};

// The NPC MPID of the shops that no NPC in the world offers (the VIP shop).
inline constexpr Mpid kVirtualNpc{{0, 0x80000000u}};

// A part of a goods list: goods records from the first index on, then the
// stock of entries by index (exactly 9 + 34 goods + 3 slots bytes).
struct NpcGoodsList {
  CVGAME_MESSAGE_HEAD(kNpcGoodsList, "GMA2C_NPC_GOODSLIST", true)
  static constexpr size_t kGoodsBytes = 34;
  struct Stock {
    uint8_t index = 0;
    uint16_t value = 0;
  };
  uint32_t listId = 0;
  uint8_t first = 0;
  std::vector<std::array<uint8_t, kGoodsBytes>> goods;  // at most 255
  std::vector<Stock> stock;                             // at most 255
};

// The shop of an NPC opens on a list of the count (exactly 21 bytes).
struct NpcGoodsListNormal {
  CVGAME_MESSAGE_HEAD(kNpcGoodsListNormal, "GMA2C_NPC_GOODSLIST_NORMAL", true)
  Mpid npc;
  uint8_t openMode = 0;
  uint8_t shopFlag = 0;
  float discount = 0.0f;
  uint8_t goodsCount = 0;
  uint32_t listId = 0;
};

// An NPC's discount (at least 14 bytes).
struct NpcDiscount {
  CVGAME_MESSAGE_HEAD(kNpcDiscount, "GMA2C_NPC_DISCOUNT", false)
  Mpid npc;
  float discount = 0.0f;
};

// A teacher's list: the NPC, the discount and the entries, each kept whole
// for the teaching dialog (at least 16 + n entries; a negative n is bad).
template <size_t EntryBytes>
struct NpcTeachList {
  static constexpr size_t kEntryBytes = EntryBytes;
  Mpid npc;
  float discount = 0.0f;
  std::vector<std::array<uint8_t, EntryBytes>> entries;
};
// 11-byte entries: u16 skill id, u8 level, 8 bytes of the dialog's.
struct NpcTeachSkills : NpcTeachList<11> {
  CVGAME_MESSAGE_HEAD(kNpcTeachSkills, "GMA2C_NPC_TEACH_SKILLSLIST", false)
};
// 8-byte entries of the recipe teacher's dialog.
struct NpcTeachRecipes : NpcTeachList<8> {
  CVGAME_MESSAGE_HEAD(kNpcTeachRecipes, "GMA2C_NPC_TEACH_RECIPESLIST", false)
};

// The server ends the conversation with an NPC (at least 10 bytes).
struct NpcDialogClose {
  CVGAME_MESSAGE_HEAD(kNpcDialogClose, "GMA2C_NPC_DIALOGCLOSE", false)
  Mpid npc;
};

// What an NPC does, by kind: 0 plays an action, 1 and 2 walk (with
// movement kind 1 and 0), 3 speaks, 4 turns, 5 stands at a place. At
// least 12, 43, 43, 19, 23 and 39 bytes for kinds 0 to 5, 11 for other
// kinds. Points of kinds 1, 2 and 5 come as x, z, y and are kept so; the
// walks' last four bytes are not read.
struct NpcAction {
  CVGAME_MESSAGE_HEAD(kNpcAction, "GMA2C_NPC_ACTION", false)
  Mpid npc;
  uint8_t kind = 0;
  uint8_t action = 0;          // kind 0
  float speed = 0.0f;          // kinds 1, 2
  float target[3] = {};        // kinds 1, 2 (x, z, y)
  float position[3] = {};      // kinds 1, 2, 5 (x, z, y)
  uint32_t speech[2] = {};     // kind 3
  float direction[3] = {};     // kind 4 (x, y, z), kind 5 (x, z, y)
  uint8_t walkUnread[4] = {};  // kinds 1, 2, after the position
  uint8_t unread[4] = {};      // kind 5, before its direction
};

// An NPC falls into or wakes from its coma (exactly 11 bytes).
struct NpcComa {
  CVGAME_MESSAGE_HEAD(kNpcComa, "GMA2C_NPC_COMA", true)
  Mpid npc;
  uint8_t coma = 0;
};

// ---- client to server ----

// The user opens (renew 0) or renews a conversation (exactly 12 bytes; the
// last byte is always 1).
struct NpcConversation {
  CVGAME_MESSAGE_HEAD(kNpcConversation, "GMC2A_NPC_DIALOG", true)
  Mpid npc;
  uint8_t renew = 0;
  uint8_t one = 1;
};

// The shop asks for a page of a list: ten entries from the first index;
// flag 1 when none is known yet (exactly 9 bytes).
struct NpcGoodsPage {
  CVGAME_MESSAGE_HEAD(kNpcGoodsPage, "GMC2A_NPC_GOODSLIST", true)
  uint32_t listId = 0;
  uint8_t first = 0;
  uint8_t count = 10;
  uint8_t flag = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeNpc(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                 bool& known);

}  // namespace cvgame::msg
