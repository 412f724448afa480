// The manufacture window on a real window under Xvfb: a smith's two learnt
// recipes in the rows of the colour formula (the one within the user's
// experience green above the one beyond it in red), an XTest click on the
// first row showing its materials' icons with their "have/need" counts,
// and an XTest click on make sending the start (408) and showing the wait
// bar, whose end after the server's start sends the end (409). The wait
// bar is the real DlgWait, reached through the services the running
// client fills. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "client/data/recipe.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "client/dialogs/social/crafting/manufacture_services.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "inventory_screen_fixture.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "zephrin/profession.h"

namespace inventory_screen {
namespace {

using client::dialogs::CDlgManufacture;
using client::hud::DlgWait;

// The one profession the services know; its value 201 also appears as a byte in the start message
// the second test compares.
constexpr uint16_t kSmith = 201;
// Sits exactly on the boundary of recipeColour: recipe 1 with experience 1 passes "1 <= 1" and is
// green, recipe 2 with experience 2 is red.
constexpr uint32_t kUserExp = 1;
// kWithin and kBeyond must stay equal to what recipeColour returns, since rowsOf looks for these
// colours on the screen: 0xFF599800 is 89, 152, 0 and 0xFFC80000 is 200, 0, 0.
const Rgba kWithin{89, 152, 0, 255};
const Rgba kBeyond{200, 0, 0, 255};

// The window over the screen's top, the wait bar under it.
constexpr int kListLeft = 8, kListTop = 8, kListWidth = 150, kListHeight = 64;
// The rows lie at y = 8 + 40 * index, so the materials are at 8 and 48 and the product cell
// follows at 88.
constexpr int kMaterialLeft = 170, kMaterialTop = 8, kMaterialPitch = 40;
constexpr int kNameLeft = 206, kNameWidth = 100;
constexpr int kMakeLeft = 8, kMakeTop = 150, kMakeWidth = 60, kMakeHeight = 22;
// Top 204 keeps the bar clear of the manufacture window, which ends at 196, so each can be drawn
// and read without covering the other.
constexpr int kWaitLeft = 170, kWaitTop = 204, kWaitWidth = 140, kWaitHeight = 24;
// kBarAt is the inset on both axes: 4 + 132 + 4 fills the width of 140 and 4 + 16 + 4 the height
// of 24. The width divides by four, which barPixels and barArea rely on (33 pixels a quarter).
constexpr int kBarAt = 4, kBarWidth = 132, kBarHeight = 16;

std::string ManufactureScreenLayout() {
  orvix::test::LayoutControl window{"window", "manufacture", {0, 0, 320, 196}, {}, "", "default"};
  window.children.push_back(
      {"listbox", "manufacture.listbox.recipe", {kListLeft, kListTop, kListWidth, kListHeight}});
  auto cell = [&](const std::string& id, int x, int y) {
    orvix::test::LayoutControl control{"cell", id, {x, y, kCell, kCell}, {}, "", ""};
    control.attributes = {{"cellwidth", std::to_string(kCell)},
                          {"cellheight", std::to_string(kCell)}};
    window.children.push_back(control);
  };
  // Two rows are enough for recipe 1, which has the most materials here; the index is part of each
  // control's id.
  for (int i = 0; i < 2; ++i) {
    const int y = kMaterialTop + i * kMaterialPitch;
    cell("manufacture.cell.material" + std::to_string(i), kMaterialLeft, y);
    window.children.push_back({"editlog",
                               "manufacture.editlog.materialname" + std::to_string(i),
                               {kNameLeft, y, kNameWidth, kCell}});
  }
  cell("manufacture.cell.product", kMaterialLeft, kMaterialTop + 2 * kMaterialPitch);
  window.children.push_back({"edit", "manufacture.edit.productcount", {8, 120, 60, 18}});
  window.children.push_back({"button",
                             "manufacture.button.make",
                             {kMakeLeft, kMakeTop, kMakeWidth, kMakeHeight},
                             {},
                             "",
                             "default"});
  return orvix::test::WriteAttributeLayout({window});
}

std::string WaitLayout() {
  orvix::test::LayoutControl window{
      "window", "wait", {kWaitLeft, kWaitTop, kWaitWidth, kWaitHeight}, {}, "", "default"};
  window.children.push_back(
      {"progressbar", "wait.bar", {kBarAt, kBarAt, kBarWidth, kBarHeight}, {}, "", "default"});
  return orvix::test::WriteAttributeLayout({window});
}

// Fills the recipe's parallel arrays, so materials[i] and materialCounts[i] belong together. The
// list must not be longer than those arrays, as the loop does not check.
cvdata::ManufactureRecipeInfo Recipe(uint16_t id, uint32_t exp,
                                     std::vector<std::pair<uint32_t, uint8_t>> materials) {
  cvdata::ManufactureRecipeInfo recipe;
  recipe.id = id;
  recipe.professionType = kSmith;
  recipe.exp = exp;
  for (size_t i = 0; i < materials.size(); ++i) {
    recipe.materials[i] = materials[i].first;
    recipe.materialCounts[i] = materials[i].second;
  }
  recipe.products[0] = kHelmet;
  recipe.name = "MMMMMM";
  return recipe;
}

// Stands in for the running client: recipes_, record_ and slots_ are what the dialog reads through
// the services, while sent_, states_, locks_ and shown_ collect what it does. A test changes the
// first group or the clock, then checks the second group and the pixels.
class ManufactureOnScreen : public InventoryOnScreen {
 protected:
  // Adds a progress bar style to the usual groups. The four state parts share one source
  // rectangle, so the ground's colour does not depend on the pointer, and only "bar" differs.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    std::vector<orvix::test::StyleGroupPlan> groups =
        dialog_screen::WindowCellAndButtonStyles(kFolder);
    // The bar's ground yellow, its fill magenta.
    groups.push_back({"progressbar",
                      {{"default",
                        "normal",
                        std::string(kFolder) + "/blocks.png",
                        {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
                         StylePart("mousedown", "36,4,4,4"), StylePart("disable", "36,4,4,4"),
                         StylePart("bar", "52,4,4,4")}}}});
    return groups;
  }

  // A fatal failure in the base SetUp only returns from that function, hence the check before
  // going on. The layouts are written before a test first touches either dialog.
  void SetUp() override {
    InventoryOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgItem::Instance()->Show(false, false);
    folder_.write("manufacture.xml", ManufactureScreenLayout());
    folder_.write("wait.xml", WaitLayout());
    // Recipe 1 (two potions and a ring) within the user's experience,
    // recipe 2 (three rings) beyond it.
    for (const cvdata::ManufactureRecipeInfo& recipe :
         {Recipe(1, 1, {{kPotion, 2}, {kRing, 1}}), Recipe(2, 2, {{kRing, 3}})})
      recipes_[recipe.key()] = recipe;
    record_.wProfessionType = kSmith;
    record_.exp = kUserExp;
    // Learnt recipes are bits in the profession record; recipeBit turns an id into a word index
    // and a bit, and refuses an id it has no place for. Without both bits the list would not hold
    // both recipes.
    for (const uint32_t id : {1u, 2u}) {
      int32_t word = 0, bit = 0;
      ASSERT_TRUE(zephrin::ProfessionRecord::recipeBit(id, word, bit));
      record_.recipes[word] |= 1u << bit;
    }
    // Five potions in slot 0, two rings in slot 1.
    slots_ = {{.itemId = kPotion, .useCount = 5}, {.itemId = kRing, .useCount = 2}};
    client::dialogs::SetManufactureServices(services());
    client::hud::SetHudClock([this] { return hudNowMs_; });
  }

  // The dialogs go while the services are still set, so a call they make on the way out finds this
  // fixture's lambdas. The services and the clock capture this fixture and so must be cleared
  // before it ends.
  void TearDown() override {
    client::hud::SetHudClock(nullptr);
    CDlgManufacture::destroy();
    DlgWait::destroy();
    client::dialogs::SetManufactureServices({});
    InventoryOnScreen::TearDown();
  }

  client::dialogs::ManufactureServices services() {
    client::dialogs::ManufactureServices s;
    // Copies the bytes, since the pointer need only be good during the call and the tests compare
    // the messages later.
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      sent_.emplace_back(bytes, bytes + length);
    };
    s.hasUser = [] { return true; };
    s.setUserState = [this](int32_t state) { states_.push_back(state); };
    // Hands out a pointer into the fixture, and null for a profession other than the smith's.
    s.profession = [this](uint16_t type) { return type == kSmith ? &record_ : nullptr; };
    s.recipe = [this](uint16_t id, uint16_t type) { return find(cvdata::RecipeKey(id, type)); };
    s.recipeByKey = [this](uint32_t key) { return find(key); };
    // The room is the size of slots_, and slot() indexes without a check, so valid indices are 0
    // and 1. Emptying a slot must therefore keep its entry, as "slots_[0] = {}" does.
    s.inventoryRoom = [this] { return static_cast<int32_t>(slots_.size()); };
    s.slot = [this](int32_t index) { return slots_[static_cast<size_t>(index)]; };
    // Sums over all slots rather than reading one: the potions count 5 at the start and 0 once
    // slot 0 is emptied.
    s.itemCount = [this](uint32_t item) {
      int32_t total = 0;
      for (const client::dialogs::MakeSlot& slot : slots_)
        if (slot.itemId == item) total += slot.useCount;
      return total;
    };
    // Keeps the last state per slot; a slot that was never locked or unlocked has no entry, so
    // comparing the whole map also shows that no other slot was touched.
    s.lockSlot = [this](int32_t slot, bool locked) { locks_[slot] = locked; };
    s.craftingNpc = [](uint16_t type, cvgame::msg::Mpid& npc) {
      npc = cvgame::msg::Mpid{7, 9};
      return type == kSmith;
    };
    // The profession formulas: the recipe's experience as its level, green
    // within the user's experience and red beyond it.
    s.recipeLevel = [](uint32_t, uint32_t recipeExp) { return static_cast<double>(recipeExp); };
    s.recipeColour = [](uint32_t experience, uint32_t recipeExp) {
      return recipeExp <= experience ? 0xFF599800u : 0xFFC80000u;
    };
    s.showHint = [this](const char* key) { shown_.push_back(std::string("hint ") + key); };
    s.messageBox = [this](const std::string& text) { shown_.push_back("box " + text); };
    // Other keys come back as their own text, so a hint or box noted in shown_ names its key in a
    // failure message.
    s.text = [](const char* key) {
      return std::string(key) == "MANUFACTURE_RECIPE_LIST" ? std::string("%s %d")
                                                           : std::string(key);
    };
    // The wait bar as the running client shows and starts it.
    s.showWait = [] { DlgWait::Instance()->Show(true, false); };
    s.startWait = [](int32_t mode, int32_t kind, const std::string& text, uint32_t ms,
                     std::function<void()> completion) {
      DlgWait* wait = DlgWait::Instance();
      wait->setMode(mode);
      wait->setKind(kind);
      wait->setText(text.c_str());
      wait->start(static_cast<int32_t>(ms));
      wait->setCompletion(std::move(completion));
    };
    return s;
  }
  // Both recipe lookups end here. The pointer stays good while the entry exists, as a map does not
  // move its elements; an unknown key gives null.
  const cvdata::ManufactureRecipeInfo* find(uint32_t key) const {
    const auto found = recipes_.find(key);
    return found == recipes_.end() ? nullptr : &found->second;
  }

  // The rows of the list area holding pixels near the colour.
  std::vector<int> rowsOf(const Rgba& colour) {
    // Scans one-pixel-high strips from top to bottom, so the result is ascending: front() is the
    // topmost matching row and back() the lowest. The tolerance of 40 lets in glyph pixels blended
    // a little with the ground.
    std::vector<int> rows;
    for (int y = kListTop; y < kListTop + kListHeight; ++y)
      if (count(kListLeft, y, kListWidth - 4, 1, colour, 40) > 0) rows.push_back(y);
    return rows;
  }
  int materialY(int index) const { return kMaterialTop + index * kMaterialPitch; }
  void expectMaterialIcon(int index, const Rgba& colour, const char* what) {
    expectPixel(kMaterialLeft + kCell / 2, materialY(index) + kCell / 2, colour, what);
  }
  // Pixels of a material's text box far from the window's ground.
  int materialInk(int index) {
    return ink(kNameLeft, materialY(index), kNameWidth, kCell, kWindowNavy);
  }
  // Measures in quarters of the bar: first is the quarter to start at, quarters how many to take.
  // (0, 4) is the whole bar, and (3, 1) the last 33 columns, from x = 170 + 4 + 99 = 273.
  int barPixels(int first, int quarters, const Rgba& colour) {
    return count(kWaitLeft + kBarAt + first * kBarWidth / 4, kWaitTop + kBarAt,
                 quarters * kBarWidth / 4, kBarHeight, colour);
  }
  // The full pixel count for the same span: 33 * 16 = 528 for one quarter, 2112 for all four. The
  // tests ask for more than half of it.
  static int barArea(int quarters) { return quarters * kBarWidth / 4 * kBarHeight; }

  std::string shown() const {
    std::string all;
    for (const std::string& line : shown_) all += line + "; ";
    return all;
  }

  std::map<uint32_t, cvdata::ManufactureRecipeInfo> recipes_;
  zephrin::ProfessionRecord record_{};
  std::vector<client::dialogs::MakeSlot> slots_;
  std::vector<std::vector<uint8_t>> sent_;
  std::vector<std::string> shown_;
  std::vector<int32_t> states_;
  std::map<int32_t, bool> locks_;
  // The time the wait bar sees. It moves only when a test adds to it, so the fill does not depend
  // on how long drawing takes.
  uint32_t hudNowMs_ = 50000;
};

TEST_F(ManufactureOnScreen, TwoRecipesInTheFormulasColoursAndAClickedRowShowsItsMaterialCounts) {
  // Key 0 selects no recipe, so the material boxes start empty; the second test passes a real key
  // and needs no click on a row.
  CDlgManufacture::setProfession(0, kSmith);
  ASSERT_EQ(CDlgManufacture::Instance()->recipeList()->getItemCount(), 2);
  drawFrame("manufacture");
  const std::vector<int> within = rowsOf(kWithin);
  const std::vector<int> beyond = rowsOf(kBeyond);
  ASSERT_FALSE(within.empty()) << "the recipe within the user's experience in green";
  ASSERT_FALSE(beyond.empty()) << "the recipe beyond it in red";
  // Compares the lowest green row with the topmost red one, so the two texts may not overlap at
  // all.
  EXPECT_LT(within.back(), beyond.front()) << "the lower level first";
  EXPECT_LT(materialInk(0), 3) << "no materials before a recipe is chosen";
  EXPECT_LT(materialInk(1), 3);

  // Aims from the pixels found, two below the top of the green text, and so does not depend on the
  // row height.
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kListLeft + 30, within.front() + 2));
  EXPECT_EQ(CDlgManufacture::Instance()->work().selectedRecipeId, 1);
  drawFrame("manufacture");
  expectMaterialIcon(0, kRed, "the potions' icon");
  expectMaterialIcon(1, kGreen, "the ring's icon");
  const int potions = materialInk(0);
  const int rings = materialInk(1);
  EXPECT_GT(potions, 10) << "the potions' name and count";
  EXPECT_GT(rings, 10) << "the ring's name and count";

  // The counts follow the inventory: with the potions gone their line
  // reads "0/2" in place of "5/2".
  std::vector<Rgba> before;
  for (int y = materialY(0); y < materialY(0) + kCell; ++y)
    for (int x = kNameLeft; x < kNameLeft + kNameWidth; ++x) before.push_back(pixelAt(x, y));
  // The slot is changed behind the dialog's back, so updateMaterials has to be called for the text
  // to follow.
  slots_[0] = {};
  CDlgManufacture::updateMaterials();
  drawFrame("manufacture");
  int changed = 0;
  // Walks the saved pixels in step with the loops below, which must run in the same order as those
  // that filled before: rows outside, columns inside.
  size_t at = 0;
  for (int y = materialY(0); y < materialY(0) + kCell; ++y)
    for (int x = kNameLeft; x < kNameLeft + kNameWidth; ++x)
      changed += near(pixelAt(x, y), before[at++], 24) ? 0 : 1;
  // Only the digit 5 turning into 0 is expected to differ, hence the low limit.
  EXPECT_GE(changed, 3) << "the potions' count redrawn";
  EXPECT_GT(materialInk(1), 10) << "the ring's line stays";
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(shown_.empty()) << shown();
}

TEST_F(ManufactureOnScreen, AClickOnMakeSendsTheStartAndShowsTheWaitBarWhoseEndSendsTheEnd) {
  // Chooses recipe 1 in advance. The inventory covers it, with 5 potions for 2 and 2 rings for 1,
  // so the click on make can go through. The start message has its numbers low byte first: 408 is
  // 0x0198, sent as 0x98, 0x01.
  CDlgManufacture::setProfession(cvdata::RecipeKey(1, kSmith), kSmith);
  drawFrame("manufacture");
  EXPECT_FALSE(DlgWait::isShow());
  ASSERT_NO_FATAL_FAILURE(clickAndDeliver(kMakeLeft + kMakeWidth / 2, kMakeTop + kMakeHeight / 2));
  EXPECT_TRUE(shown_.empty()) << shown();
  // 408: the profession, then the recipe.
  ASSERT_EQ(sent_, (std::vector<std::vector<uint8_t>>{{0x98, 0x01, 201, 0, 1, 0}}));
  // One state change, and both slots locked, because recipe 1 draws potions from slot 0 and rings
  // from slot 1.
  EXPECT_EQ(states_, std::vector<int32_t>{5});
  EXPECT_EQ(locks_, (std::map<int32_t, bool>{{0, true}, {1, true}}));
  ASSERT_TRUE(DlgWait::isShow()) << "the wait bar";
  drawFrame("wait");
  EXPECT_GT(barPixels(0, 4, kSelectYellow), barArea(4) / 2) << "the empty bar's ground";
  // The bar is shown by the click but does not fill until onMakeStart gives it a duration.
  EXPECT_EQ(barPixels(0, 4, kLockMagenta), 0) << "nothing filled";

  // The server's start (410): two seconds, then the end with the slots.
  CDlgManufacture::onMakeStart(kSmith, 1, 2000);
  DlgWait* wait = DlgWait::Instance();
  EXPECT_EQ(wait->mode(), DlgWait::kModeCraft);
  // Half of the 2000 ms fills 66 of the 132 columns. The checks take the first and last quarters
  // only, so the exact place of the edge in the middle does not matter.
  hudNowMs_ += 1000;
  wait->update();
  drawFrame("wait");
  EXPECT_GT(barPixels(0, 1, kLockMagenta), barArea(1) / 2) << "the first half filled";
  EXPECT_GT(barPixels(3, 1, kSelectYellow), barArea(1) / 2) << "the second half empty";
  ASSERT_EQ(sent_.size(), 1u) << "nothing before the end";
  hudNowMs_ += 1000;
  // The clock now stands at the full 2000 ms; this update runs the completion, which sends the
  // second message.
  wait->update();
  ASSERT_EQ(sent_.size(), 2u) << "the end at the bar's end";
  const std::vector<uint8_t>& end = sent_[1];
  // Fatal because the lines below index into the message. The expected size is 20 bytes plus 3 for
  // each slot drawn from, 26 for two slots; its first two bytes are 409, 0x0199, low byte first.
  ASSERT_EQ(end.size(), 20u + 3 * 2) << "two slots drawn from";
  EXPECT_EQ(end[0], 0x99);
  EXPECT_EQ(end[1], 0x01);
  // Unlocking leaves the entries in the map with false, so both slots still appear.
  EXPECT_EQ(locks_, (std::map<int32_t, bool>{{0, false}, {1, false}}));
}

}  // namespace
}  // namespace inventory_screen
