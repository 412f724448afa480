/*
 * Writes the layouts, item table and recipe that the disenchant window loads, and replaces its
 * outside services with recorders. SetUp puts the data files and callbacks in place before the
 * inventory is opened; a test then fills slots with stock or put and gets the window from dialog.
 * The callbacks read state and now at the moment of the call, so a test steers the user and the
 * clock by assigning these members. Requests and box keys pile up in sent and boxes until the test
 * clears them.
 */
#pragma once
// The headless disenchant window: "disenchant.xml" (optionally without
// some controls) and "wait.xml" beside the inventory of InventoryTest, an
// item table with equipment of the levels around the recipe's range and
// three tools of profession 3, a recipe table with the disenchant recipe,
// the profession record answered by the test, the wait bar on the test's
// clock, and the services recording the requests and the boxes and
// answering the user's state from the fixture. Nothing is left behind.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "client/characters/user_dialogs.h"
#include "client/data/recipe.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"

namespace client::dialogs::test {

inline constexpr uint16_t kCarving = 3;
inline constexpr uint16_t kDisenchantRecipe = 7;
// The profession sits in the upper 16 bits and the recipe id in the lower: 3 << 16 | 7 is 196615.
inline constexpr uint32_t kDisenchantKey = (uint32_t{kCarving} << 16) | kDisenchantRecipe;
inline constexpr uint8_t kLowestLevel = 10;
// The width counts levels from the lowest one, so 10 + 5 = 15 is the first level refused and 14
// the last accepted.
inline constexpr uint8_t kLevelWidth = 5;
inline constexpr uint8_t kRecipeSeconds = 10;
// Equipment (endurance 100, quality 1) at levels 9, 10, 14 and 15, one of
// quality 0 at level 10, and tools of profession 3 whose function 40
// takes 3, 10 and 2,147,494 seconds off, and one without function 40.
inline constexpr uint32_t kRing9 = 2009;
inline constexpr uint32_t kRing10 = 2010;
inline constexpr uint32_t kRing14 = 2014;
inline constexpr uint32_t kRing15 = 2015;
inline constexpr uint32_t kPlainRing10 = 2100;
inline constexpr uint32_t kCarver = 2200;
inline constexpr uint32_t kQuickCarver = 2201;
inline constexpr uint32_t kHugeCarver = 2202;
inline constexpr uint32_t kBluntCarver = 2203;
// With a 10 second recipe, (10 - 2147494) * 1000 is -2147484000, just below the int32_t minimum.
// In 32 bits that wraps to 2147483296 ms, a wait of more than 24 days, so clamping after the
// multiplication would come too late.
inline constexpr uint32_t kHugeToolSeconds = 2147494;

// Appends to the inventory's own table instead of replacing it, so the items of InventoryTest stay
// available beside the new ones.
inline std::vector<cvdata::test::TestItem> DisenchantItemTable() {
  std::vector<cvdata::test::TestItem> table = InventoryItemTable();
  auto ring = [&](uint32_t id, uint8_t level, uint8_t quality) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, 0x4, 100);
    item.level = level;
    item.rare = quality;
    item.icon = 30;
    table.push_back(item);
  };
  ring(kRing9, 9, 1);
  ring(kRing10, 10, 1);
  ring(kRing14, 14, 2);
  ring(kRing15, 15, 1);
  ring(kPlainRing10, 10, 0);
  auto tool = [&](uint32_t id, bool disenchants, uint32_t seconds) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, 0, 1);
    item.func[0] = 42;
    item.x[0] = kCarving;
    item.level = 1;
    // Both kinds of tool carry the profession in entry 0. The seconds are in y of entry 3, next to
    // the function they belong to, so a reader has to find the function first.
    if (disenchants) {
      item.func[3] = CDlgDisenchant::kFirstToolFunction;
      item.x[3] = kCarving;
      item.y[3] = seconds;
    }
    item.icon = 31;
    table.push_back(item);
  };
  tool(kCarver, true, 3);
  // Exactly the recipe's time, the boundary at which the wait becomes 10 - 10 = 0.
  tool(kQuickCarver, true, kRecipeSeconds);
  tool(kHugeCarver, true, kHugeToolSeconds);
  tool(kBluntCarver, false, 0);
  return table;
}

// Two herbs and a potion for a disenchant into a potion, equipment of
// levels 10 to 14.
inline cvdata::ManufactureRecipeInfo DisenchantRecipe() {
  cvdata::ManufactureRecipeInfo recipe;
  recipe.id = kDisenchantRecipe;
  recipe.professionType = kCarving;
  recipe.materials[0] = kHerb;
  recipe.materialCounts[0] = 2;
  recipe.materials[2] = kPotion;
  recipe.materialCounts[2] = 1;
  // These two entries of the materials array hold plain numbers, not item ids, and must not be
  // looked up or counted as materials.
  recipe.materials[CDlgDisenchant::kLowestLevelSlot] = kLowestLevel;
  recipe.materials[CDlgDisenchant::kLevelWidthSlot] = kLevelWidth;
  recipe.products[0] = kPotion;
  recipe.time = kRecipeSeconds;
  recipe.name = "carve";
  recipe.desc = "carve a ring";
  return recipe;
}

// Controls named in without are left out of the window; the default set leaves it complete.
inline std::string DisenchantLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "disenchant", {40, 40, 260, 300}, {}, "", "default"};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("cell", "disenchant.cell.equip", {10, 30, 36, 36});
  for (int i = 0; i < CDlgDisenchant::kMaterials; ++i) {
    // Control names start at 1 while the dialog's accessors start at 0. Rows are 40 apart, so the
    // second material's cell is at y 120 and its count label at 136.
    const std::string n = std::to_string(i + 1);
    add("cell", "disenchant.cell.Material" + n, {10, 80 + i * 40, 36, 36});
    add("label", "disenchant.label.MaterialName" + n, {50, 80 + i * 40, 120, 16});
    add("label", "disenchant.label.MaterialCount" + n, {50, 96 + i * 40, 120, 16});
  }
  add("cell", "disenchant.cell.Product", {200, 30, 36, 36});
  add("cell", "disenchant.cell.Tool1", {180, 240, 36, 36});
  add("cell", "disenchant.cell.Tool2", {220, 240, 36, 36});
  add("label", "disenchant.statictext.pos", {10, 250, 100, 16});
  add("button", "disenchant.button.ok", {10, 270, 60, 22});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string DisenchantWaitLayout() {
  orvix::test::LayoutControl window{"window", "wait", {220, 380, 200, 24}, {}, "", "default"};
  window.children.push_back({"progressbar", "wait.bar", {4, 4, 192, 16}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// The profession dialog's records: profession 3 at level 5.
class CarvingProfession : public client::characters::UserDialogs {
 public:
  // Hands out the address of the member, so a change to record is seen at the next read. Other
  // professions answer null.
  const client::characters::ProfessionRecord* profession(int32_t type) override {
    return type == kCarving ? &record : nullptr;
  }
  client::characters::ProfessionRecord record{};
};

class DisenchantTest : public InventoryTest {
 protected:
  // The data files are written before the inventory opens, and the log is cleared last so that
  // logLines counts what the test itself caused.
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("disenchant.xml", DisenchantLayout(without()));
    writeLayout("wait.xml", DisenchantWaitLayout());
    writeData("item.bin", cvdata::test::itemBin(DisenchantItemTable()));
    std::string recipes;
    ASSERT_TRUE(cvdata::EncodeRecipeRecord(DisenchantRecipe(), recipes));
    writeData("ManufactureRecipe.bin", recipes);
    // A new database object drops any items loaded from an earlier table.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    // Experience is its own level here, so the 5 stored below means level 5.
    runScript("PROFESSION = { exp2Level = function(id, exp) return exp end }");
    profession_.record.exp = 5;
    client::characters::setUserDialogs(&profession_);
    client::hud::SetHudClock([this] { return now; });
    DisenchantServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      // The bytes are copied, so the record stays valid after the sender's buffer is gone.
      sent.emplace_back(bytes, bytes + length);
    };
    services.userState = [this] { return state; };
    services.showBox = [this](const char* key) { boxes.emplace_back(key); };
    SetDisenchantServices(std::move(services));
    inventory();
    log_.clear();
  }
  // The callbacks capture this fixture, so they are removed before it ends. The services go first,
  // which keeps the destruction of the dialogs from recording anything, and the base class is torn
  // down last.
  void TearDown() override {
    SetDisenchantServices({});
    CDlgDisenchant::destroy();
    client::hud::DlgWait::destroy();
    client::hud::SetHudClock(nullptr);
    client::characters::setUserDialogs(nullptr);
    runScript("PROFESSION = nil");
    InventoryTest::TearDown();
  }
  virtual std::set<std::string> without() const { return {}; }

  // Returns the one shared dialog. Passing false does not clear a recipe set earlier on it; that
  // takes destroy. The check is an EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  CDlgDisenchant& dialog(bool withRecipe = true) {
    CDlgDisenchant& d = *CDlgDisenchant::Instance();
    if (withRecipe) EXPECT_TRUE(d.setRecipe(kDisenchantKey));
    return d;
  }
  // Without endureMax the maximum equals the count, so put(4, kRing10, 100) gives a ring at 100 of
  // 100. Stacks use the same count, and two herbs therefore also pass as undamaged.
  void put(uint8_t slot, uint32_t id, uint16_t count, uint16_t endureMax = 0) {
    zephrin::Item item = record(id, slot, count);
    item.wCurrEndureMax = endureMax != 0 ? endureMax : count;
    *CDlgItem::Instance()->GetInvItem(slot) = item;
  }
  // What one disenchant needs, a ring of level 10 in slot 4 and the tool.
  void stock(uint32_t tool = kCarver) {
    put(0, kHerb, 2);
    put(1, kPotion, 1);
    put(4, kRing10, 100);
    put(6, tool, 1);
  }
  // Counts the messages that consist of exactly these two bytes, the id 0x01A3 (419) with its low
  // byte first.
  size_t stopRequests() const {
    size_t n = 0;
    for (const auto& bytes : sent) n += bytes == std::vector<uint8_t>{0xA3, 0x01};
    return n;
  }

  uint32_t now = 5000;
  int32_t state = 2;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> boxes;

 private:
  CarvingProfession profession_;
};

}  // namespace client::dialogs::test
