#pragma once
// Shop goods: the 34-byte goods record of the server's goods lists, the
// price kinds (money, tokens, items, buff stacks, guild contribution,
// teaching value, battle value, honour) and the condition kinds
// (reputation rank, peerage), and the trade display configuration of
// "trade_config.xml" (the two price colours and, per price type, an icon
// and a failure text).
//
// Needs and totals are worked in 64 bits and held at INT32_MAX, so that a
// large price or count can never wrap into an affordable one; a count
// below 1 fails every priced place. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include <luabind/object.hpp>

#include "client/data/text_format.h"

namespace cvdata {

// The character a price or condition is checked for (the local player).
class TradeCharacter {
 public:
  virtual ~TradeCharacter() = default;
  // The shop discount rate the goods list set (0 none).
  virtual float shopDiscount() const = 0;
  virtual uint32_t databaseId() const = 0;
  // Reputation rank for a reputation id.
  virtual int32_t reputationRank(uint16_t reputationId) const = 0;
  // The character's second script object, and its script table "_Actor".
  virtual luabind::object scriptObject() const = 0;
  virtual luabind::object actorTable() const = 0;
};

// What the inventory answers for a purchase (neutral until it fills them:
// false and 0, with one Info line per answer and run).
struct TradeInventory {
  // Money at least need; with tokensFirst the tokens count first and the
  // shortfall comes from money.
  std::function<bool(int32_t need, bool tokensFirst)> checkMoneyEnough;
  std::function<int32_t(uint32_t itemId)> getItemCount;
};
TradeInventory& GetTradeInventory();

// One integer extension value of a character or pet by key ("TOKEN",
// "RACE", "HONOR", "BATTLE_VALUE"), through its "funcGetClassExtValue";
// false, out unchanged, when it cannot be read.
bool getClassExtXValue(const luabind::object& object, const char* key, int32_t& out);

class PriceFunc {
 public:
  virtual ~PriceFunc() = default;
  virtual bool checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count);
  virtual int32_t getIcon(uint32_t value);
  // The configured failure text for a whole purchase's total; false, out
  // unchanged, without a configuration.
  virtual bool getPromptString(uint32_t total, std::string& out);
  virtual int32_t getType() { return 0; }
  virtual bool isMoney() { return false; }
  virtual void formatValue(int32_t value, std::string& out);

  // The configured prompt formatted with the kind's arguments, below
  // kPromptBytes.
  static constexpr size_t kPromptBytes = 1024;
  // value × count, held at INT32_MAX; 0 for a count below 1.
  static int32_t totalOf(uint32_t value, int32_t count);
  // (bits 16..31 of value) and (bits 0..15) × count held at 0xFFFF.
  static uint32_t packedTotalOf(uint32_t value, int32_t count);
  // The discounted unit price: (1 - d) × value + 0.5 truncated, d held to
  // 0..1 and 0 for a NaN.
  static int64_t discountedUnit(float discount, uint32_t value);

 protected:
  bool formatPrompt(std::string& out, std::initializer_list<FormatArg> args);
};

namespace pricefunc {

// Kinds whose amount is a number that the character must reach.
class AmountKind : public PriceFunc {
 public:
  bool checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) override;

 protected:
  // The character's amount; false when it cannot be read.
  virtual bool amountOf(const TradeCharacter& character, int32_t& amount) = 0;
};

class GuildContribution : public AmountKind {
 public:
  int32_t getType() override { return 1; }

 protected:
  bool amountOf(const TradeCharacter& character, int32_t& amount) override;
};

class Gold : public PriceFunc {
 public:
  bool checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) override;
  bool getPromptString(uint32_t total, std::string& out) override;
  int32_t getType() override { return 2; }
  bool isMoney() override { return true; }
  void formatValue(int32_t value, std::string& out) override;
};

class Buff : public PriceFunc {
 public:
  bool checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) override;
  int32_t getIcon(uint32_t value) override;
  bool getPromptString(uint32_t total, std::string& out) override;
  int32_t getType() override { return 3; }
  void formatValue(int32_t value, std::string& out) override;
};

class Item : public PriceFunc {
 public:
  bool checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) override;
  int32_t getIcon(uint32_t value) override;
  bool getPromptString(uint32_t total, std::string& out) override;
  int32_t getType() override { return 4; }
  void formatValue(int32_t value, std::string& out) override;
};

class Token : public PriceFunc {
 public:
  bool checkBeforePay(const TradeCharacter* character, uint32_t value, int32_t count) override;
  bool getPromptString(uint32_t total, std::string& out) override;
  int32_t getType() override { return 5; }
  bool isMoney() override { return true; }
  void formatValue(int32_t value, std::string& out) override;
};

class TeachValue : public AmountKind {
 public:
  int32_t getType() override { return 6; }

 protected:
  bool amountOf(const TradeCharacter& character, int32_t& amount) override;
};

class BattleValue : public AmountKind {
 public:
  int32_t getType() override { return 7; }

 protected:
  bool amountOf(const TradeCharacter& character, int32_t& amount) override;
};

class Honor : public AmountKind {
 public:
  int32_t getType() override { return 8; }

 protected:
  bool amountOf(const TradeCharacter& character, int32_t& amount) override;
};

}  // namespace pricefunc

class ConditionFunc {
 public:
  virtual ~ConditionFunc() = default;
  virtual bool isOK(const TradeCharacter* character, uint32_t value) {
    return character != nullptr;
  }
  virtual bool getString(uint32_t value, std::string& out) { return false; }
};

namespace conditionfunc {
class ReputationRand : public ConditionFunc {
 public:
  bool isOK(const TradeCharacter* character, uint32_t value) override;
  bool getString(uint32_t value, std::string& out) override;
};
class PeerageLevel : public ConditionFunc {
 public:
  bool isOK(const TradeCharacter* character, uint32_t value) override;
  bool getString(uint32_t value, std::string& out) override;
};
}  // namespace conditionfunc

class PriceFuncManager {
 public:
  static PriceFuncManager& getInstance();
  PriceFuncManager();
  // Null, with an Error line, for a type without a kind.
  PriceFunc* getPriceFunc(int32_t type);

 private:
  std::map<int32_t, std::unique_ptr<PriceFunc>> kinds_;
};

class ConditionFuncManager {
 public:
  static ConditionFuncManager& getInstance();
  ConditionFuncManager();
  ConditionFunc* getConditionFunc(int32_t type);

 private:
  std::map<int32_t, std::unique_ptr<ConditionFunc>> kinds_;
};

struct PriceConfig {
  int32_t type = 0;
  int32_t icon = -1;  // an element without "icon"
  std::string prompt;
};

class TradeConfigClient {
 public:
  using Colour = std::array<int32_t, 4>;  // red, green, blue, alpha

  static TradeConfigClient& getInstance();
  TradeConfigClient();
  void load();
  const Colour& getColorN() const { return colourN_; }
  const Colour& getColorY() const { return colourY_; }
  // Null when the type has no configuration.
  const PriceConfig* find(int32_t type) const;
  const std::map<int32_t, PriceConfig>& prices() const { return prices_; }

 private:
  Colour colourN_ = {1, 0, 0, 0};
  Colour colourY_ = {1, 0, 0, 0};
  std::map<int32_t, PriceConfig> prices_;
};

class ClientGoods {
 public:
  static constexpr size_t kRecordBytes = 34;
  static constexpr int kPricePlaces = 4;

  struct Place {
    uint8_t type = 0;
    uint32_t value = 0;
  };

  ClientGoods() = default;
  // Reads the 34 record bytes; stock and slot stay. Null: an Error line.
  void setGoodsData(const uint8_t* record);
  // The 34 record bytes of the entry.
  std::array<uint8_t, kRecordBytes> goodsData() const;
  void setSlot(int32_t slot) { slot_ = slot; }
  int32_t getSlot() const { return slot_; }
  void setStock(int32_t stock) { stock_ = stock; }
  int32_t getStock() const { return stock_; }
  // Unlimited (-1) or units left.
  bool hasStock() const { return stock_ != 0; }
  // Whether count pieces are still for sale: always with an unlimited
  // (negative) stock, else when the stock reaches the count.
  bool checkCount(int32_t count) const { return stock_ < 0 || stock_ >= count; }

  bool checkCondition(const TradeCharacter* character, bool show);
  bool checkBeforePay(const TradeCharacter* character, int32_t count, bool show);

  uint32_t goodsId() const { return goodsId_; }
  uint8_t unused() const { return unused_; }
  int32_t timeLimit() const { return timeLimit_; }
  const Place& price(int index) const { return prices_[index]; }
  const Place& condition() const { return condition_; }

 private:
  uint32_t goodsId_ = 0;
  uint8_t unused_ = 0xFF;
  int32_t timeLimit_ = 0;
  Place prices_[kPricePlaces];
  Place condition_;
  int32_t stock_ = -1;
  int32_t slot_ = -1;
};

}  // namespace cvdata
