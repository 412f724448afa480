#pragma once
// The messages of trades and gifts: the user's trade request, another
// player's request and the user's answer, the trade's start, a gift
// offered to the user and its answer. Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum TradeMessageId : uint16_t {
  kTradeAsk = 171,
  kTradeRequest = 172,
  kTradeAnswer = 173,
  kTradeStart = 174,
  kItemGive = 352,
  kGiftAnswer = 353,
};

// The user asks a player to trade (exactly 10 bytes).
struct TradeAsk {
  CVGAME_MESSAGE_HEAD(kTradeAsk, "GMC2A_TRADEPLAYER_REQUEST", true)
  Mpid target;
};

// Another player asks the user to trade (at least 10 bytes).
struct TradeRequest {
  CVGAME_MESSAGE_HEAD(kTradeRequest, "GMA2C_TRADEPLAYER_REQUEST", false)
  Mpid requester;
};

// The user's answer to a trade request: 1 accepts, 0 refuses (exactly 11).
struct TradeAnswer {
  CVGAME_MESSAGE_HEAD(kTradeAnswer, "GMC2A_TRADEPLAYER_ANSWER", true)
  uint8_t answer = 0;
  Mpid requester;
};

// The server starts a trade with the partner (at least 10 bytes).
struct TradeStart {
  CVGAME_MESSAGE_HEAD(kTradeStart, "GMA2C_TRADEPLAYER_START", false)
  Mpid partner;
};

// Another player offers the user an item, gold or both (at least 22).
struct ItemGive {
  CVGAME_MESSAGE_HEAD(kItemGive, "GMA2C_ITEM_GIVE", false)
  Mpid giver;
  uint32_t itemId = 0;
  int32_t count = 0;
  int32_t gold = 0;
};

// The user's answer to a gift: 1 accepts, 0 refuses (exactly 11).
struct GiftAnswer {
  CVGAME_MESSAGE_HEAD(kGiftAnswer, "GMC2A_ITEM_GIVE_ANSWER", true)
  uint8_t answer = 0;
  Mpid giver;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeTrade(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
