#pragma once
// DlgGamable ("gamable.xml"): the glass-ball gamble shop an NPC opens. One
// cell shows the goods of the data file "/data/config/gamable.xml" (read
// once, when the controls are bound); pointing at a good shows its price
// in glass balls (item 60000) and one of its hint lines picked at random;
// a right click asks for confirmation and buys through request 480. What
// the player receives is the server's. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/dialogs/items/gamable_goods.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace orvix::kernel {
class RandomGenerator;
}

namespace client::dialogs {

class DlgGamable : public SingleDialog<DlgGamable> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgGamable";
  static constexpr std::string_view kLayout = "gamable.xml";
  static constexpr const char* kGoodsFile = "/data/config/gamable.xml";
  static constexpr const char* kGoodsCell = "gamable.cell.good";
  // The glass balls the goods cost.
  static constexpr uint32_t kGlassBall = 60000;
  // The coin-icon size of the price line.
  static constexpr int32_t kPriceIconSize = 14;
  static constexpr uint32_t kNoticeStyle = 0;
  static constexpr uint32_t kConfirmStyle = 3;

  ~DlgGamable() override;

  bool OnCreate(bool show, bool topMost) override;
  // Reads the goods and shows good i's icon as item i of the cell.
  void onInitDlg() override;
  // A left click on the window's close button hides the shop; the pointer
  // entering the cell shows the pointed good's tooltip at the event's
  // position; a right click asks for the pointed good (getGood). 2 for
  // these, 0 for everything else.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The pointed good's tooltip over the cell, else the base's.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // Hides the shop when it exists (all NPC dialogs closing).
  static void close();

  // The price line ("STRING_GAMABLE_PRICE" with the price as coin text),
  // then, when the good has any, one of its hint lines chosen by the
  // generator. False, nothing added, for an index outside the list.
  bool buildPrompt(int32_t index, orvix::engine::SuPrompt& content);
  // A right click on good i: an index outside the list is an Error line
  // and nothing else; with at least the price in glass balls the
  // confirmation box ("STRING_GAMABLE_BUY", onBuy on OK), otherwise the
  // notice "STRING_GAMABLE_NOGLASS".
  void getGood(int32_t index);
  // The confirmed purchase: nothing for an index outside the list; too few
  // glass balls are a log line; a full inventory the notice
  // "STRING_ITEM_FULL"; else request 480 with the index. True when sent.
  bool onBuy(int32_t index);

  // The generator of the hint-line choice; null: the process's.
  void setRandomGenerator(orvix::kernel::RandomGenerator* generator) { random_ = generator; }

  const std::vector<GamableGood>& goods() const { return goods_; }
  orvix::engine::GUI_cell* goodsCell() const { return cell_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgGamable() = default;

  // The message box's OK: the shop that exists then buys the good.
  static void onBuyConfirmed(void* data);
  bool inRange(int32_t index) const;
  orvix::kernel::RandomGenerator& random() const;

  orvix::utils::AutoRef<orvix::engine::GUI_cell> cell_;
  std::vector<GamableGood> goods_;
  orvix::kernel::RandomGenerator* random_ = nullptr;
};

// The gamble shop's answers to the game's dialog points ("DlgGamable":
// "created", "shown", "close" and "hide"); false for other names and
// operations.
bool GambleDialogCall(std::string_view name, std::string_view operation, int64_t value,
                      int64_t& answer);
// The gamble shop's and the glass-ball trade's neighbour parts (their
// cells' places, the router's hand-overs) filled, or emptied.
void FillGambleNeighbours(bool fill);

}  // namespace client::dialogs
