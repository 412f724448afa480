// The item and pet information windows: the description filling the
// window inside its margins, the window sized to the text at every GUI
// scale, the potion without and the weapon with its compare window (worn
// and nothing worn), the scripts' preparations, the docking in both
// directions after a drag, the home position that a drag does not move,
// the close button and the dismiss, and the pet's five lines from its
// record with the short records refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "info_dialogs_fixture.h"

namespace hud_tests {
namespace {

using client::hud::DlgItemCompare;
using client::hud::DlgItemInfo;
using client::hud::DlgPetInfo;
using client::hud::InfoWindowSizeFor;
using WindowRect = std::vector<int32_t>;

TEST(InfoWindowSize, IsTheTextOverTheScalePlusThirtyFourTruncated) {
  const struct {
    int32_t width, height;
    float scale;
    int32_t wantWidth, wantHeight;
  } cases[] = {
      {300, 200, 1.0f, 334, 234},  // the pixels as they are
      {300, 200, 2.0f, 184, 134},  // layout units, which the scale multiplies again
      {301, 200, 1.5f, 234, 167},  // 200.67 + 34 and 133.33 + 34, truncated
      {0, 0, 1.0f, 34, 34},        // an empty text still has its frame
      {300, 200, 0.0f, 334, 234},  // no scale counts as 1
  };
  for (const auto& c : cases) {
    const client::hud::InfoWindowSize size = InfoWindowSizeFor(c.width, c.height, c.scale);
    EXPECT_EQ(size.width, c.wantWidth) << c.width << " at " << c.scale;
    EXPECT_EQ(size.height, c.wantHeight) << c.height << " at " << c.scale;
  }
}

using ItemInfoTest = InfoDialogsTest;

TEST_F(ItemInfoTest, BothDescriptionsFillTheirWindowTwelvePixelsInsideAndTheInfoMakesTheCompare) {
  DlgItemInfo* info = DlgItemInfo::Instance();
  EXPECT_TRUE(DlgItemCompare::hasInstance()) << "the info window's creation makes the compare";
  EXPECT_FALSE(DlgItemCompare::isShow());
  EXPECT_EQ(info->homeX(), 100);
  EXPECT_EQ(info->homeY(), 80);
  for (orvix::engine::CDlgBase* dialog :
       {static_cast<orvix::engine::CDlgBase*>(info),
        static_cast<orvix::engine::CDlgBase*>(DlgItemCompare::existing())}) {
    orvix::engine::GUI_editlog* log =
        dialog == info ? info->description() : DlgItemCompare::existing()->description();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->isScrollBarShown());
    const int32_t* margins = log->getBorder();
    EXPECT_EQ(WindowRect(margins, margins + 4), (WindowRect{12, 12, 12, 12}));
    const orvix::engine::DlgCtrlDetail* entry = dialog->GetDlgCtrlDetail(log);
    EXPECT_EQ(WindowRect(entry->rect, entry->rect + 4), (WindowRect{0, 0, 10000, 10000}));
    EXPECT_EQ(std::vector<uint32_t>(entry->align, entry->align + 4),
              (std::vector<uint32_t>{0, 0, 4, 4}));
    const orvix::engine::DlgCtrlDetail* window = dialog->GetDlgCtrlDetail(dialog->getWindow());
    EXPECT_EQ(window->align[0] & 8u, 8u) << "positions in pixels";
    EXPECT_EQ(window->align[1] & 8u, 8u);
    EXPECT_EQ(window->align[2] & 8u, 0u) << "sizes still scaled";
  }
}

// 300 x 200 pixels of text at scale 1: a window of 334 x 234 at the home
// position, the description over all of it, the close button where the
// layout put it.
TEST_F(ItemInfoTest, AThreeHundredByTwoHundredTextMakesAWindowOf334By234) {
  const zephrin::Item potion = Item(kInfoPotion, 55);
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(potion);
  info->Show(true, true);
  EXPECT_EQ(rectOf(info), (WindowRect{100, 80, 334, 234}));
  const int32_t* description = info->description()->getRect();
  EXPECT_EQ(WindowRect(description, description + 4), (WindowRect{0, 0, 334, 234}));
  const int32_t* close = info->findCtrl("item_info.button.close")->getRect();
  EXPECT_EQ(WindowRect(close, close + 4), (WindowRect{180, 4, 16, 16}));
}

TEST_F(ItemInfoTest, AtScaleTwoTheLayoutUnitsAreHalfTheTextAndTheWindowTheTextPlusTheScaledFrame) {
  orvix::engine::SetGUIScale(2.0f);
  DlgItemInfo* info = DlgItemInfo::Instance();
  const int32_t homeX = info->homeX();
  info->showItem(Item(kInfoPotion, 55));
  const orvix::engine::DlgCtrlDetail* entry = info->GetDlgCtrlDetail(info->getWindow());
  EXPECT_EQ(entry->rect[2], 184);
  EXPECT_EQ(entry->rect[3], 134);
  EXPECT_EQ(rectOf(info), (WindowRect{homeX, info->homeY(), 368, 268}));
  EXPECT_EQ(homeX, 200) << "the layout's x scaled once, at creation";
}

// The potion: its own tooltip, the scripts told its unique id, and no
// compare window; no worn item is asked for.
TEST_F(ItemInfoTest, APotionShowsItsTooltipAloneWithoutTheCompareWindow) {
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(Item(kInfoPotion, 55));
  info->Show(true, true);
  EXPECT_TRUE(DlgItemInfo::isShow());
  EXPECT_FALSE(DlgItemCompare::isShow());
  ASSERT_EQ(filled.size(), 1u);
  EXPECT_TRUE(holds(filled[0], "Tonic"));
  EXPECT_EQ(scriptCalls(), "public 55");
  EXPECT_TRUE(askedPositions.empty());
}

// A weapon with a weapon worn: the compare window shows "EQUIP_CURRENT",
// an empty line and the worn one's tooltip, after the scripts were told
// of the player and the worn item's slot; it stands 2 px right of the
// info window at the same top.
TEST_F(ItemInfoTest, AWeaponWithAWornWeaponOpensTheCompareWindowTwoPixelsRightOfTheInfo) {
  wear(kInfoOldSword);
  DlgItemInfo* info = DlgItemInfo::Instance();
  textWidth = 120;
  textHeight = 40;
  info->showItem(Item(kInfoSword, 56));
  info->Show(true, true);
  ASSERT_TRUE(DlgItemCompare::isShow());
  EXPECT_EQ(askedPositions, (std::vector<int32_t>{kInfoWeaponPosition}));
  ASSERT_EQ(filled.size(), 2u);
  EXPECT_TRUE(holds(filled[0], "Blade"));
  ASSERT_GE(filled[1].size(), 3u);
  EXPECT_EQ(filled[1][0], "Worn now");
  EXPECT_EQ(filled[1][1], "");
  EXPECT_TRUE(holds(filled[1], "Rusty"));
  EXPECT_FALSE(holds(filled[1], "Nothing worn"));
  EXPECT_EQ(scriptCalls(), "public 56; enchant me 7");
  const WindowRect infoRect = rectOf(info);
  EXPECT_EQ(infoRect, (WindowRect{100, 80, 154, 74}));
  EXPECT_EQ(rectOf(DlgItemCompare::existing()), (WindowRect{100 + 154 + 2, 80, 154, 74}));
}

// Nothing worn there, as none or as an empty record: "EQUIP_CURRENT", an
// empty line and "EQUIP_NONE", and no enchant preparation.
TEST_F(ItemInfoTest, AWeaponWithNothingWornShowsTheNothingWornLines) {
  for (const bool emptyRecord : {false, true}) {
    SCOPED_TRACE(emptyRecord ? "an empty record" : "no record");
    filled.clear();
    orvix::test::RunGuiScript("info_calls = {}");
    wornGiven = emptyRecord;
    worn = zephrin::Item{};
    DlgItemInfo* info = DlgItemInfo::Instance();
    info->showItem(Item(kInfoSword, 57));
    info->Show(true, true);
    EXPECT_TRUE(DlgItemCompare::isShow());
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[1], (std::vector<std::string>{"Worn now", "", "Nothing worn"}));
    EXPECT_EQ(scriptCalls(), "public 57");
  }
}

// Each shown item first hides the compare window; a potion after a
// weapon leaves it hidden.
TEST_F(ItemInfoTest, APotionAfterAWeaponHidesTheCompareWindow) {
  wear(kInfoOldSword);
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(Item(kInfoSword, 56));
  info->Show(true, true);
  ASSERT_TRUE(DlgItemCompare::isShow());
  info->showItem(Item(kInfoPotion, 55));
  EXPECT_FALSE(DlgItemCompare::isShow());
}

// The extra script object of an item link goes to the kept
// "ItemManager.setItemPrompt" in place of the public preparation; nil
// counts as none.
TEST_F(ItemInfoTest, AnItemLinksExtraObjectGoesToTheKeptPromptFunction) {
  orvix::test::RunGuiScript("link_extra = { tag = 'gem' }");
  luabind::object extra = luabind::globals(lua_)["link_extra"];
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(Item(kInfoPotion, 55), extra);
  EXPECT_EQ(scriptCalls(), "prompt gem");
  info->showItem(Item(kInfoPotion, 58), luabind::object(luabind::globals(lua_)["no_such_value"]));
  EXPECT_EQ(scriptCalls(), "prompt gem; public 58");
  // Without the kept function nothing is called, and the tooltip is built.
  keptPrompt() = luabind::object();
  info->showItem(Item(kInfoPotion, 59), extra);
  EXPECT_EQ(scriptCalls(), "prompt gem; public 58");
  EXPECT_EQ(filled.size(), 3u);
  orvix::test::RunGuiScript("link_extra = nil");
}

// Failing or missing script functions are logged under their labels and
// the tooltips are built all the same.
TEST_F(ItemInfoTest, FailingOrMissingScriptsAreLoggedAndTheWindowsAreFilledAllTheSame) {
  const struct {
    const char* script;
    const char* logged;
  } cases[] = {
      {"ItemManager.setItemPublicPrompt = function() error('broken') end",
       "DlgItemInfo::setItemPublicPrompt. bug:"},
      {"ItemManager.setItemPublicPrompt = nil",
       "[DlgItemInfo::setItemPublicPrompt] - ItemManager.setItemPublicPrompt"},
      {"ItemManager.setEquipItemEnchantPrompt = function() error('broken') end",
       "DlgItemCompare::setEquipItemEnchantPrompt. bug:"},
      {"ItemManager.setEquipItemEnchantPrompt = 5",
       "[DlgItemCompare::setEquipItemEnchantPrompt] - ItemManager.setEquipItemEnchantPrompt"},
      {"ItemManager.setItemPrompt = function() error('broken') end",
       "[DlgItemInfo::showItem] ItemManager.setItemPrompt. bug:"},
      {"ItemManager = nil", "[DlgItemInfo::setItemPublicPrompt] - ItemManager]"},
  };
  wear(kInfoOldSword);
  orvix::test::RunGuiScript("link_extra = { tag = 'gem' }");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    orvix::test::RunGuiScript(kInfoScripts);
    orvix::test::RunGuiScript(c.script);
    luabind::object table = luabind::globals(lua_)["ItemManager"];
    keptPrompt() = table.is_valid() && luabind::type(table) == LUA_TTABLE
                       ? luabind::object(table["setItemPrompt"])
                       : luabind::object();
    log.clear();
    filled.clear();
    DlgItemInfo* info = DlgItemInfo::Instance();
    const bool viaLink = std::string(c.script).find("setItemPrompt =") != std::string::npos;
    if (viaLink)
      info->showItem(Item(kInfoSword, 60), luabind::object(luabind::globals(lua_)["link_extra"]));
    else
      info->showItem(Item(kInfoSword, 60));
    EXPECT_EQ(errorLines({c.logged}), 1);
    EXPECT_EQ(filled.size(), 2u) << "both tooltips built";
  }
  orvix::test::RunGuiScript("link_extra = nil");
}

// Dragging the info window moves the compare window along; dragging the
// compare window moves the info window; both in one update: the info
// window's move wins. The gap is 2 px every time.
TEST_F(ItemInfoTest, DockingKeepsTheWindowsTwoPixelsApartWhicheverWasDragged) {
  wear(kInfoOldSword);
  textWidth = 100;
  textHeight = 50;
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(Item(kInfoSword, 56));
  info->Show(true, true);
  DlgItemCompare* compare = DlgItemCompare::existing();
  auto expectDocked = [&](const char* what) {
    const WindowRect i = rectOf(info), c = rectOf(compare);
    EXPECT_EQ(c[0], i[0] + i[2] + 2) << what;
    EXPECT_EQ(c[1], i[1]) << what;
  };
  expectDocked("opened");

  drag(info, 30, 40);
  info->dockCompare();
  EXPECT_EQ(rectOf(info)[0], 130) << "the info window stays where it was dragged";
  EXPECT_EQ(rectOf(info)[1], 120);
  expectDocked("after the info window's drag");

  drag(compare, 50, -20);
  info->dockCompare();
  EXPECT_EQ(rectOf(compare)[0], 130 + 134 + 2 + 50) << "the compare window stays";
  EXPECT_EQ(rectOf(compare)[1], 100);
  expectDocked("after the compare window's drag");

  drag(info, -10, 5);
  drag(compare, 70, 70);
  info->dockCompare();
  EXPECT_EQ(rectOf(info)[0], 130 + 50 - 10) << "the info window's move wins";
  expectDocked("after both moved");

  // Nothing moved: nothing changes.
  const WindowRect before = rectOf(compare);
  info->dockCompare();
  EXPECT_EQ(rectOf(compare), before);
}

TEST_F(ItemInfoTest, DockingDoesNothingWhileTheCompareWindowIsHidden) {
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(Item(kInfoPotion, 55));
  info->Show(true, true);
  const WindowRect compareBefore = rectOf(DlgItemCompare::existing());
  drag(info, 30, 30);
  info->dockCompare();
  EXPECT_EQ(rectOf(DlgItemCompare::existing()), compareBefore);
}

// Kept as the game has it: every shown item puts the info window back at
// the layout's place, even after the player dragged it away.
TEST_F(ItemInfoTest, EveryShownItemReturnsTheWindowHomeAfterADrag) {
  DlgItemInfo* info = DlgItemInfo::Instance();
  info->showItem(Item(kInfoPotion, 55));
  info->Show(true, true);
  drag(info, 150, 90);
  EXPECT_EQ(rectOf(info)[0], 250);
  info->showItem(Item(kInfoPotion, 55));
  EXPECT_EQ(rectOf(info), (WindowRect{100, 80, 334, 234}));
}

// The close button hides both windows; any other event passes on; the
// toolkit's dismiss action takes the compare window along.
TEST_F(ItemInfoTest, TheCloseButtonAndTheDismissHideBothWindows) {
  wear(kInfoOldSword);
  DlgItemInfo* info = DlgItemInfo::Instance();
  orvix::engine::Widget* close = info->findCtrl("item_info.button.close");
  const auto open = [&] {
    info->showItem(Item(kInfoSword, 56));
    info->Show(true, true);
    ASSERT_TRUE(DlgItemInfo::isShow());
    ASSERT_TRUE(DlgItemCompare::isShow());
  };
  open();
  EXPECT_EQ(click(info, close, orvix::engine::kEventRightClick), 0);
  EXPECT_EQ(click(info, info->description()), 0);
  EXPECT_EQ(click(DlgItemCompare::existing(), DlgItemCompare::existing()->description()), 0);
  EXPECT_TRUE(DlgItemInfo::isShow());
  EXPECT_EQ(click(info, close), 2);
  EXPECT_FALSE(DlgItemInfo::isShow());
  EXPECT_FALSE(DlgItemCompare::isShow());

  open();
  info->OnDismiss();
  EXPECT_FALSE(DlgItemCompare::isShow());
}

// The ways in: the scripts' "showItemInfo" and an item link show the
// window; the scripts' call without an item is logged and changes nothing.
TEST_F(ItemInfoTest, TheScriptsAndTheItemLinksShowTheWindow) {
  client::hud::ShowItemInfo(nullptr);
  EXPECT_EQ(errorLines({"[showItemInfo]"}), 1);
  EXPECT_FALSE(DlgItemInfo::hasInstance());
  const zephrin::Item potion = Item(kInfoPotion, 61);
  client::hud::ShowItemInfo(&potion);
  EXPECT_TRUE(DlgItemInfo::isShow());
  DlgItemInfo::hide();
  client::hud::ShowLinkedItemInfo(potion, luabind::object());
  EXPECT_TRUE(DlgItemInfo::isShow());
  EXPECT_EQ(scriptCalls(), "public 61; public 61");
}

// The sample set's three layouts hold every control the windows bind, as
// the kind they bind it as: both item windows with their description and
// the info window's close button, the pet window with both.
TEST_F(ItemInfoTest, TheSampleSetsLayoutsBindEveryControl) {
  for (const char* file : {"iteminfo.xml", "itemcompare.xml", "petinfo.xml"}) {
    std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/" + file);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    writeLayout(file, text.str());
  }
  DlgItemInfo* info = DlgItemInfo::Instance();
  DlgPetInfo* pet = DlgPetInfo::Instance();
  ASSERT_NE(info->description(), nullptr);
  ASSERT_NE(DlgItemCompare::existing()->description(), nullptr);
  ASSERT_NE(pet->description(), nullptr);
  EXPECT_NE(dynamic_cast<orvix::engine::GUI_button*>(info->findCtrl("item_info.button.close")),
            nullptr);
  orvix::engine::Widget* petClose = pet->findCtrl("pet_info.button.close");
  EXPECT_NE(dynamic_cast<orvix::engine::GUI_button*>(petClose), nullptr);
  // Both item windows can be dragged, by their descriptions too, which
  // take no pointer.
  for (orvix::engine::CDlgBase* dialog :
       {static_cast<orvix::engine::CDlgBase*>(info),
        static_cast<orvix::engine::CDlgBase*>(DlgItemCompare::existing())}) {
    EXPECT_TRUE(dialog->getWindow()->isMovable());
  }
  EXPECT_FALSE(info->description()->isEnabled());
  // The close button keeps to the top right corner of a window sized to
  // its text.
  info->showItem(Item(kInfoPotion, 55));
  const int32_t* close = info->findCtrl("item_info.button.close")->getRect();
  EXPECT_EQ(close[0] + close[2], 334 - 4);
}

// ---- the pet window ----

std::vector<uint8_t> PetRecordBytes(uint32_t monster, const uint16_t first[5],
                                    const uint16_t second[5], size_t length = 32) {
  std::vector<uint8_t> bytes(32, 0xEE);
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(monster >> (8 * i));
  for (size_t i = 0; i < 5; ++i) {
    bytes[12 + 2 * i] = static_cast<uint8_t>(first[i]);
    bytes[13 + 2 * i] = static_cast<uint8_t>(first[i] >> 8);
    bytes[22 + 2 * i] = static_cast<uint8_t>(second[i]);
    bytes[23 + 2 * i] = static_cast<uint8_t>(second[i] >> 8);
  }
  bytes.resize(length, 0xEE);
  return bytes;
}

using PetInfoTest = InfoDialogsTest;

TEST_F(PetInfoTest, APetRecordShowsItsNameAndFiveAttributeLines) {
  const uint16_t first[5] = {10, 11, 12, 13, 14};
  const uint16_t second[5] = {1, 2, 3, 4, 5};
  const std::vector<uint8_t> record = PetRecordBytes(kInfoPetMonster, first, second);
  EXPECT_EQ(client::hud::ShowPetPublicInfo(record.data(), record.size()), 0);
  ASSERT_TRUE(DlgPetInfo::hasInstance());
  DlgPetInfo* pet = DlgPetInfo::existing();
  EXPECT_TRUE(pet->isShow());
  EXPECT_EQ(logLines(pet->description()),
            (std::vector<std::string>{"Fox", "Str 10 (1)", "Vit 11 (2)", "Sta 12 (3)", "Agi 13 (4)",
                                      "Int 14 (5)"}));
  EXPECT_FALSE(pet->description()->isScrollBarShown());
  EXPECT_EQ(pet->findCtrl("pet_info.button.close")->getWindowZ(), 6);
}

// The whole u16 range as unsigned, the lines of an earlier pet replaced,
// and a monster the table does not know under the table's default name.
TEST_F(PetInfoTest, TheValuesAreUnsignedAndAnUnknownPetTakesTheDefaultName) {
  const uint16_t first[5] = {65535, 0, 1, 2, 3};
  const uint16_t second[5] = {40000, 0, 0, 0, 0};
  DlgPetInfo* pet = DlgPetInfo::Instance();
  client::hud::PetPublicRecord fox;
  fox.monsterId = kInfoPetMonster;
  pet->showPet(fox);
  const std::vector<uint8_t> bytes = PetRecordBytes(9999, first, second);
  ASSERT_EQ(client::hud::ShowPetPublicInfo(bytes.data(), bytes.size()), 0);
  // The default record has an empty name, which the log takes as no line.
  EXPECT_STREQ(cvdata::CMobDB::instance().getMobInfo(9999).name, "");
  const std::vector<std::string> lines = logLines(pet->description());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Str 65535 (40000)");
  EXPECT_EQ(lines[1], "Vit 0 (0)");
}

// A public pet record shorter than 32 bytes, or none, is logged and
// ignored: no window is made; exactly 32 bytes, or more, are read.
TEST_F(PetInfoTest, AShortPetRecordIsLoggedAndIgnored) {
  const uint16_t first[5] = {10, 11, 12, 13, 14};
  const uint16_t second[5] = {1, 2, 3, 4, 5};
  for (const size_t length : {size_t{0}, size_t{1}, size_t{12}, size_t{31}}) {
    SCOPED_TRACE(length);
    log.clear();
    const std::vector<uint8_t> bytes = PetRecordBytes(kInfoPetMonster, first, second, length);
    EXPECT_EQ(client::hud::ShowPetPublicInfo(bytes.data(), bytes.size()), -1);
    EXPECT_EQ(errorLines({"[DlgPetInfo::showPet]", "needs 32 bytes"}), 1);
    EXPECT_FALSE(DlgPetInfo::hasInstance());
  }
  EXPECT_EQ(client::hud::ShowPetPublicInfo(nullptr, 32), -1);
  EXPECT_FALSE(DlgPetInfo::hasInstance());
  for (const size_t length : {size_t{32}, size_t{40}}) {
    const std::vector<uint8_t> bytes = PetRecordBytes(kInfoPetMonster, first, second, length);
    EXPECT_EQ(client::hud::ShowPetPublicInfo(bytes.data(), bytes.size()), 0) << length;
    EXPECT_EQ(logLines(DlgPetInfo::existing()->description()).size(), 6u);
  }
}

TEST_F(PetInfoTest, TheCloseButtonHidesThePetWindow) {
  DlgPetInfo* pet = DlgPetInfo::Instance();
  pet->Show(true, true);
  orvix::engine::Widget* close = pet->findCtrl("pet_info.button.close");
  EXPECT_EQ(click(pet, close, orvix::engine::kEventRightClick), 0);
  EXPECT_EQ(click(pet, pet->description()), 0);
  EXPECT_TRUE(pet->isShow());
  EXPECT_EQ(click(pet, close), 2);
  EXPECT_FALSE(pet->isShow());
}

}  // namespace
}  // namespace hud_tests
