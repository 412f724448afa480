#pragma once
// What the sale and stall tests read of a tooltip: its lines as text
// (the fixtures' texts are ASCII) with their colours, the price line
// among them, the string table's price texts, the item table's two price
// colours and the local player's money as the tooltips read it.
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_view_services.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {

// The price texts, each its own marker before the amounts.
inline std::string SalePriceStrings() {
  return "<string id=\"STRING_SALEITEM_PRICE\" str=\"sale price %s\"/>"
         "<string id=\"STRING_STALLITEM_PRICE\" str=\"stall price %s\"/>"
         "<string id=\"STRING_STALLITEM_PRICE_STACK\" str=\"stall price %d for %s\"/>"
         "<string id=\"STRING_SALEPET_PRICE\" str=\"pet price %s\"/>";
}

// The item colours of a price the player can pay (21) and cannot (25),
// as the tooltip's lines carry them (0xAARRGGBB).
inline constexpr uint32_t kAffordableLine = 0xFF00A0B0u;
inline constexpr uint32_t kShortLine = 0xFF0000FFu;
// The pet page's price the player cannot pay.
inline constexpr uint32_t kShortPetLine = 0xFFFF0000u;
inline std::string SalePriceColours() {
  return "<root><itemInfoColor id=\"21\" color=\"0x00A0B0FF\"/>"
         "<itemInfoColor id=\"25\" color=\"0x0000FFFF\"/></root>";
}

inline std::string MoneyText(uint32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), out, 14);
  return out;
}

struct PromptLine {
  std::string text;
  uint32_t colour = 0;
  bool operator==(const PromptLine&) const = default;
};

inline std::vector<PromptLine> PromptLinesOf(const orvix::engine::SuPrompt& prompt) {
  std::vector<PromptLine> lines;
  for (const orvix::engine::SuPrompt::Line& line : prompt.lines) {
    std::string text;
    for (char16_t unit : line.text) text += static_cast<char>(unit);
    lines.push_back({text, line.colour});
  }
  return lines;
}

// The lines that start with one of the price texts' markers.
inline std::vector<PromptLine> PriceLines(const std::vector<PromptLine>& lines) {
  std::vector<PromptLine> prices;
  for (const PromptLine& line : lines)
    for (const char* marker : {"sale price ", "stall price ", "pet price "})
      if (line.text.rfind(marker, 0) == 0) prices.push_back(line);
  return prices;
}

inline bool HoldsLineWith(const std::vector<PromptLine>& lines, const std::string& part) {
  for (const PromptLine& line : lines)
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

// The local player's money as the item texts and the pet page read it,
// while it lives.
class PlayerMoneyAnswer {
 public:
  explicit PlayerMoneyAnswer(const uint32_t& money) {
    cvdata::GetItemTextWorld().playerMoney = [&money] { return money; };
    client::dialogs::SetPetViewServices({.playerMoney = [&money] { return money; }});
  }
  ~PlayerMoneyAnswer() {
    cvdata::GetItemTextWorld().playerMoney = nullptr;
    client::dialogs::SetPetViewServices({});
  }
  PlayerMoneyAnswer(const PlayerMoneyAnswer&) = delete;
  PlayerMoneyAnswer& operator=(const PlayerMoneyAnswer&) = delete;
};

}  // namespace client::dialogs::test
