#pragma once
// What the sale and stall tests read of a tooltip: its lines as text
// (the fixtures' texts are ASCII) with their colours, the price line
// among them, the string table's price texts, the item table's two price
// colours and the local player's money as the tooltips read it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_view_services.h"
#include "orvix/engine/gui/gui_cell.h"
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

// The price texts and colours loaded into the string and item tables
// through the fixture's data writer.
template <class WriteData>
void LoadSalePriceTables(WriteData&& writeData) {
  writeData("stringres.xml", "<root>" + SalePriceStrings() + "</root>");
  cvdata::StringRes::instance().load();
  writeData("itemInfoColor.xml", SalePriceColours());
  cvdata::ItemDBClient::instance().loadItemInfoColor();
}

// A stall's tooltip case: the grid and place hovered, the player's money,
// a text of the goods' own lines (null: no tooltip), the price lines and
// the scripts' enchant calls the tooltip makes.
struct StallPromptCase {
  const char* name;
  bool petGrid;
  int32_t place;
  uint32_t money;
  const char* body;
  std::vector<PromptLine> prices;
  const char* calls;
};

// Hovers the case's place of either stall dialog and checks its tooltip;
// `takeCalls` gives the scripts' calls made meanwhile.
template <class Dialog, class TakeCalls>
void ExpectStallPrompt(Dialog& dialog, const StallPromptCase& c, TakeCalls&& takeCalls,
                       const char* callsNote, orvix::engine::SuPrompt& content) {
  orvix::engine::GUI_cell* grid = c.petGrid ? dialog.petCell() : dialog.itemCell();
  dialog.setPromptTarget(grid, c.place, 0);
  EXPECT_EQ(dialog.OnPrompt(grid, &content), c.body != nullptr);
  const std::vector<PromptLine> lines = PromptLinesOf(content);
  EXPECT_EQ(PriceLines(lines), c.prices);
  EXPECT_EQ(takeCalls(), c.calls) << callsNote;
  if (c.body == nullptr) return;
  EXPECT_TRUE(HoldsLineWith(lines, c.body)) << "the goods' own lines";
  EXPECT_NE(lines.front(), c.prices.front()) << "the goods' own lines before the price";
}

}  // namespace client::dialogs::test
