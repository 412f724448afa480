#pragma once
// The messages of the item mall: the user's balance, page and purchase
// requests, the server's balance reply and its pages of goods, and the
// walk over a page's goods records. Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
//
// The balance reply and the requests are exact. A page takes its 22-byte
// head and keeps every byte after it; whether its fields fit the cache is
// the cache's check (MallPage::fits).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum MallMessageId : uint16_t {
  kMallAskPage = 647,
  kMallPage = 650,
  kMallAccount = 654,
  kMallAskAccount = 656,
  kMallBuy = 657,
};

inline constexpr int32_t kMallCategories = 12;
inline constexpr int32_t kMallPages = 50;
inline constexpr size_t kMallPageHead = 22;

// ---- client to server ----

// The user asks for the account balances (the id alone).
struct MallAskAccount {
  CVGAME_MESSAGE_HEAD(kMallAskAccount, "GMC2A_QUERY_ACCOUNT", true)
};

// The user asks for one page of a category's goods (exactly 10 bytes).
struct MallAskPage {
  CVGAME_MESSAGE_HEAD(kMallAskPage, "GMC2A_QUERY_MALL_ITEM", true)
  uint32_t category = 0;
  uint32_t page = 0;
};

// The cart bought at once: u16 text length with its zero, then the text
// "<id>,<count>;" per line (exactly 4 + the length's bytes; the text must
// end in its zero).
struct MallBuy {
  CVGAME_MESSAGE_HEAD(kMallBuy, "GMC2A_BUY_MALL_ITEM", true)
  std::string text;  // without the zero
};

// ---- server to client ----

// The account balances (exactly 10 bytes).
struct MallAccount {
  CVGAME_MESSAGE_HEAD(kMallAccount, "GMA2C_QUERY_ACCOUNT", true)
  int32_t points = 0;
  int32_t bonus = 0;
};

// One page of goods (at least 22 bytes): the records follow the head to
// the message's end.
struct MallPage {
  CVGAME_MESSAGE_HEAD(kMallPage, "GMA2C_QUERY_MALL_ITEM", false)
  uint32_t category = 0;
  uint32_t page = 0;
  uint32_t lastPage = 0;
  uint32_t dataLength = 0;
  uint32_t recordCount = 0;
  Bytes data;
  // Category 0..11, page 0..49 and a data length within the bytes that
  // came; otherwise one Info line naming the field and false.
  bool fits() const;
};

// ---- the goods records of a page ----

inline constexpr size_t kMallGoodHead = 44;
inline constexpr size_t kMallContainedBytes = 12;

struct MallContained {
  uint32_t itemId = 0;
  uint32_t countPerUnit = 0;
};

// A good's record read from its bytes (44 + N + D + 12 E of them).
struct MallGood {
  uint32_t mallId = 0;
  uint32_t listPrice = 0;
  uint32_t price = 0;
  uint32_t bonusPrice = 0;
  uint32_t bonusGiven = 0;
  uint32_t icon = 0;
  uint32_t badge = 0;
  int32_t stock = -1;  // -1: unlimited
  int32_t timeLimit = 0;
  std::string name;
  std::string description;
  std::vector<MallContained> contained;
  // Where the record starts in its page's data and its size in bytes.
  size_t offset = 0;
  size_t size = 0;
};

inline constexpr size_t kMallStockOffset = 35;

// The record at `offset` of a page's data; false when its head or its
// name, description or contained items would leave the data.
bool readMallGood(const uint8_t* data, size_t size, size_t offset, MallGood& out);
// The k-th record, walking the sizes from the first; false when the walk
// reaches the data's end or a record that would leave it.
bool mallGoodAt(const uint8_t* data, size_t size, int32_t k, MallGood& out);
// The records of the data from the first, as far as each fits.
std::vector<MallGood> walkMallGoods(const uint8_t* data, size_t size);
// A record's bytes (the builder of tests and the stand-in): the name and
// description get their zeros.
Bytes encodeMallGood(const MallGood& good);

// reencode's part for the messages above (see login_messages.h).
bool reencodeMall(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
