// The user portrait: the HP styles by the fill with the clamp and the
// unchanged pair, the captions through the scripts or empty without blood
// display while the pet captions stay, the MP, EP and rage bars, the pet
// experience in ten-thousandths, the pet emblem's style, the picture and
// class emblem, "portrait.xml" with its default and inherited numbers, and
// both click tables.
#include "client/hud/portraits/portrait_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/portraits/portrait_images.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/load_const_values.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_style.h"
#include "portrait_user_layout.h"
#include "support/capture_appender.h"
#include "support/gui_script_support.h"

namespace hud_tests {
namespace {

using client::hud::CDlgPortraitUser;
using client::hud::PortraitImageOf;
using orvix::engine::GUI_progressbar;
using orvix::engine::GUIEvent;

// The 3D view the world makes, recording what the portrait asks of it.
class RecordingModelView : public client::hud::PortraitModelView {
 public:
  // The calls vector belongs to the world that made this view and is only referenced here, so the
  // world has to outlive the dialog that holds the view. TearDown keeps to that by destroying the
  // dialog while the fixture's world still exists.
  explicit RecordingModelView(std::vector<std::string>& calls) : calls_(calls) {}
  void attach(orvix::engine::Widget*, int32_t x, int32_t y, int32_t width,
              int32_t height) override {
    // The numbers are joined in the order x, y, width, height, so a view attached at 2,2 with a
    // size of 60 by 60 is recorded as "attach 2,2,60,60".
    calls_.push_back("attach " + std::to_string(x) + "," + std::to_string(y) + "," +
                     std::to_string(width) + "," + std::to_string(height));
  }
  void resetFromLocalPlayer() override { calls_.push_back("reset"); }
  void updateFrame() override { calls_.push_back("frame"); }

 private:
  std::vector<std::string>& calls_;
};

// The game state behind the portrait. Questions are answered from the public fields, which a test
// sets before it acts, and deeds are appended to calls as text. The model view writes to the same
// vector, so the order between picture updates and other deeds is kept.
class RecordingPortraitWorld : public client::hud::PortraitUserWorld {
 public:
  std::unique_ptr<client::hud::PortraitModelView> makeModelView() override {
    return std::make_unique<RecordingModelView>(calls);
  }
  int32_t localClass() override { return classes; }
  // The id is written in both cases, but it counts only when the result is true: the default of -1
  // means the hair style has no portrait, while 0 is already a valid id.
  bool localHairPortrait(int32_t& id) override {
    id = hairPortrait;
    return hairPortrait >= 0;
  }
  int32_t mouseOperation() override { return operation; }
  // The attempt is recorded before the answer, so a refused skill still leaves "skill on self" in
  // calls and differs from an accepted one only by what the portrait does next.
  bool useSkillOnSelf() override {
    calls.push_back("skill on self");
    return skillCast;
  }
  void clearMouseOperation() override { calls.push_back("operation 0"); }
  void scriptOperationOnSelf(int32_t op) override {
    calls.push_back("script self " + std::to_string(op));
  }
  void scriptOperationOnPet(int32_t op) override {
    calls.push_back("script pet " + std::to_string(op));
  }
  void targetSelf() override { calls.push_back("target self"); }
  int32_t pendingItemSlot() override { return itemSlot; }
  // With 40 rooms the valid slots are 0 to 39. The click table uses slot 3 as an ordinary slot and
  // slot 40 as the first one outside.
  int32_t inventoryRoomCount() override { return 40; }
  int32_t pendingItemTargetSort() override { return targetSort; }
  int32_t pendingItemNeedOccasion() override { return needOccasion; }
  void openSkillBook() override { calls.push_back("skill book"); }
  void useItemOnSelf() override { calls.push_back("item on self"); }
  bool hasBattlePet() override { return battlePet; }
  bool petDialogShown() override { return petShown; }
  void togglePetDialog() override { calls.push_back("toggle pets"); }
  void applyToBattlePet() override { calls.push_back("to pet"); }

  std::vector<std::string> calls;
  int32_t classes = 2;
  int32_t hairPortrait = -1;
  int32_t operation = 0;
  bool skillCast = true;
  int32_t itemSlot = -1;
  int32_t targetSort = 0;
  int32_t needOccasion = 0;
  bool battlePet = false;
  bool petShown = false;
};

class PortraitUserTest : public HudDialogTest {
 public:
  // The world has to be installed before fresh() runs, because creating the dialog already asks it
  // for a model view. The picture table and the 3D switch outlive a single test, so both are put
  // back to a known state here.
  void SetUp() override {
    HudDialogTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, though TearDown still runs.
    ASSERT_TRUE(orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(PortraitStyles()));
    writeLayout("portraituser.xml", PortraitUserLayout());
    // Only the strings for pet styles 0 and 8 are written, the two ends of the valid range. The
    // text of each string is the name of the style that the emblem takes.
    writeData("stringres.xml",
              "<root><string id=\"PET_FRIFIX0_STYLE\" str=\"pet_calm\"/>"
              "<string id=\"PET_FRIFIX8_STYLE\" str=\"pet_wild\"/></root>");
    cvdata::StringRes::instance().load();
    client::hud::SetPortraitUserWorld(&world);
    client::hud::ForgetPortraitImages();
    client::hud::g_portrait3D = true;
  }
  void TearDown() override {
    // The dialog goes first, while the world it was created with is still installed. Only then is
    // the pointer to the fixture's world withdrawn, since that world dies with the fixture.
    CDlgPortraitUser::destroy();
    client::hud::SetPortraitUserWorld(nullptr);
    client::hud::ForgetPortraitImages();
    client::hud::g_portrait3D = true;
    orvix::test::RunGuiScript(
        "Global_Config = nil Effect_widget = nil Portraituser_Rightmenu = nil seen = nil");
    forgetCaptionScript();
    std::filesystem::remove(config() + "/stringres.xml");
    // The string table is a singleton shared by all tests in the process, so it is loaded again
    // once this fixture's file is gone.
    cvdata::StringRes::instance().load();
    HudDialogTest::TearDown();
  }
  // A fresh portrait (its bars at the layout's 100 of 100).
  CDlgPortraitUser* fresh() {
    CDlgPortraitUser::destroy();
    world.calls.clear();
    CDlgPortraitUser* dialog = CDlgPortraitUser::Instance();
    // Creation itself records an "attach" entry. Dropping it lets a test compare calls with
    // exactly what its own steps caused.
    world.calls.clear();
    return dialog;
  }
  // The kept caption function goes with the scripts' table.
  static void forgetCaptionScript() {
    orvix::test::RunGuiScript("Global_Config = nil");
    // Removing the table from the scripts is not enough, because the function object is also kept
    // on the C++ side under this name. An empty object there makes the next caption start without
    // a function.
    client::scripts::cachedFunction("Global_Config.getHPMPBarCaption") = luabind::object();
  }
  static void scripts(const std::string& chunk) {
    orvix::test::RunGuiScript(chunk);
    // This follows the chunk so that it works on the tables the chunk has just defined or removed.
    client::scripts::loadLuaConstValue();
  }
  // A missing control gives "(none)" instead of a crash, so a failed binding shows up as a
  // readable mismatch.
  static std::string style(const orvix::engine::Widget* widget) {
    return widget != nullptr ? widget->getImageName() : "(none)";
  }
  // Value, maximum and caption are folded into one string, such as 24 of 100 "24/100", so one
  // comparison covers all three. The bar must exist, as the pointer is not checked.
  static std::string bar(const GUI_progressbar* shown) {
    return std::to_string(shown->getValue()) + " of " + std::to_string(shown->getMax()) + " \"" +
           shown->getCaption() + "\"";
  }
  // data2 matters only for the right click, where it carries the packed mouse position; the left
  // clicks leave it at 0.
  static GUIEvent click(uint32_t type, orvix::engine::Widget* widget, uint32_t data2 = 0) {
    GUIEvent event;
    event.type = type;
    event.widget = widget;
    event.data2 = data2;
    return event;
  }

  RecordingPortraitWorld world;
  orvix::test::CaptureAppender log_;
};

// One setHP call on a fresh portrait. The last field is the text that bar() gives afterwards, or
// the marker "(unchanged)" for a call that must leave the bar alone.
struct HpCase {
  int32_t current, maximum;
  bool blood;
  const char* captionScript;  // the body of getHPMPBarCaption(n); empty: none
  const char* style;
  const char* shown;
};

TEST_F(PortraitUserTest, TheHpBarsStyleAndCaptionFollowTheFill) {
  // The style changes exactly at a quarter and at a half: 24 of 100 is below a quarter, 25 is not,
  // and 50 is no longer below half. Values above the maximum are cut to it, even when the maximum
  // is zero or negative, so 7 of 0 shows 0 of 0 and -3 of -7 shows -7 of -7. A script that returns
  // a bare number or raises an error ends in the plain digits.
  const HpCase cases[] = {
      {24, 100, true, "", "HPlessquarter_progressbar", "24 of 100 \"24/100\""},
      {25, 100, true, "", "HPlesshalf_progressbar", "25 of 100 \"25/100\""},
      {49, 100, true, "", "HPlesshalf_progressbar", "49 of 100 \"49/100\""},
      {50, 100, true, "", "HPmorehalf_progressbar", "50 of 100 \"50/100\""},
      {3, 3, true, "", "HPmorehalf_progressbar", "3 of 3 \"3/3\""},
      {150, 100, false, "", "HPlessquarter_progressbar", "(unchanged)"},
      {150, 90, true, "", "HPmorehalf_progressbar", "90 of 90 \"90/90\""},
      {7, 0, true, "", "HPmorehalf_progressbar", "0 of 0 \"0/0\""},
      {-3, -7, true, "", "HPlessquarter_progressbar", "-7 of -7 \"-7/-7\""},
      {24, 100, false, "", "HPlessquarter_progressbar", "24 of 100 \"\""},
      {1234, 5678, true, "return 'k' .. n", "HPlessquarter_progressbar",
       "1234 of 5678 \"k1234/k5678\""},
      {1234, 5678, true, "return n", "HPlessquarter_progressbar", "1234 of 5678 \"1234/5678\""},
      {1234, 5678, true, "error('no caption')", "HPlessquarter_progressbar",
       "1234 of 5678 \"1234/5678\""},
      {2000, 5678, false, "return 'k' .. n", "HPlesshalf_progressbar", "2000 of 5678 \"\""},
  };
  for (const HpCase& row : cases) {
    SCOPED_TRACE(std::to_string(row.current) + "/" + std::to_string(row.maximum) + " " +
                 row.captionScript);
    // The row's text becomes the body of the Lua function. A row without a script defines a
    // function returning nil for a moment, and the next statement removes it again, so such rows
    // run with no caption function at all.
    scripts(std::string("Global_Config = {getHPMPBarCaption = function(n) ") +
            (row.captionScript[0] != '\0' ? row.captionScript : "return nil") + " end}");
    if (row.captionScript[0] == '\0') forgetCaptionScript();
    // Each row gets its own portrait, since the result depends on what the bar held before: a pair
    // equal to the current one is skipped.
    CDlgPortraitUser* dialog = fresh();
    dialog->bloodDisplay = row.blood;
    // 150 of 100 is 100 of 100, what the fresh bar holds: nothing changes.
    if (std::string(row.shown) == "(unchanged)") {
      // A full bar would take HPmorehalf_progressbar, so this style is deliberately the wrong one.
      // If it survives, setHP stopped before it touched the style, and the caption stays "100/100"
      // although the blood display is off.
      dialog->hpBar()->setStyle(row.style);
      dialog->setHP(row.current, row.maximum);
      EXPECT_EQ(style(dialog->hpBar()), row.style);
      EXPECT_EQ(bar(dialog->hpBar()), "100 of 100 \"100/100\"");
      continue;
    }
    dialog->setHP(row.current, row.maximum);
    EXPECT_EQ(style(dialog->hpBar()), row.style);
    EXPECT_EQ(bar(dialog->hpBar()), row.shown);
  }
}

TEST_F(PortraitUserTest, TheSamePairTwiceChangesNothingNotEvenTheStyle) {
  CDlgPortraitUser* dialog = fresh();
  dialog->setHP(60, 100);
  EXPECT_EQ(style(dialog->hpBar()), "HPmorehalf_progressbar");
  dialog->hpBar()->setStyle("default");
  dialog->hpBar()->setCaption("kept");
  dialog->setHP(60, 100);
  // The value is cut from 150 to 60, the number the bar already holds, so only the maximum differs
  // from the earlier 60 of 100. That alone is enough to make it a change.
  dialog->setHP(150, 100 - 40);  // 60 of 60 is a change
  EXPECT_EQ(bar(dialog->hpBar()), "60 of 60 \"60/60\"");
  dialog->hpBar()->setCaption("kept");
  // The bar holds the clamped 60 of 60, not the 150 that was passed in. This call therefore
  // repeats the pair, and the caption set by hand stays.
  dialog->setHP(60, 60);
  EXPECT_EQ(dialog->hpBar()->getCaption(), "kept");
}

TEST_F(PortraitUserTest, MpAndEpWaitForTheClassAndRefreshWithoutBloodDisplayEmpty) {
  CDlgPortraitUser* dialog = fresh();
  EXPECT_FALSE(dialog->mpBar()->isShown());
  EXPECT_FALSE(dialog->epBar()->isShown());
  // While their flags are off both setters leave the bars alone, so the layout's numbers are still
  // there afterwards.
  dialog->setMP(30, 50);
  dialog->setEP(5, 10);
  EXPECT_EQ(bar(dialog->mpBar()), "100 of 100 \"100/100\"");
  EXPECT_EQ(bar(dialog->epBar()), "100 of 100 \"100/100\"");
  dialog->setShowMP(true);
  EXPECT_TRUE(dialog->mpBar()->isShown());
  dialog->setMP(30, 50);
  EXPECT_EQ(bar(dialog->mpBar()), "30 of 50 \"30/50\"");
  dialog->setShowEP(true);
  // The MP and EP bars clamp as the HP bar does: 80 of 10 becomes 10 of 10.
  dialog->setEP(80, 10);
  EXPECT_EQ(bar(dialog->epBar()), "10 of 10 \"10/10\"");
  dialog->setRage(4, 9);
  EXPECT_EQ(bar(dialog->rageBar()), "4 of 9 \"4/9\"");
  // Hidden by the class, shown again with the dialog only as their flags say.
  dialog->setShowEP(false);
  dialog->Show(true, false);
  EXPECT_TRUE(dialog->mpBar()->isShown());
  EXPECT_FALSE(dialog->epBar()->isShown());

  // Without the blood display the player's bars still take their new numbers and lose only the
  // caption. The pet's bars ignore the flag. Every pair below differs from the one its bar holds,
  // so none of these calls is a mere repeat.
  dialog->bloodDisplay = false;
  dialog->setMP(20, 50);
  dialog->setRage(5, 9);
  dialog->setPetHP(3, 7);
  dialog->setPetMP(2, 7);
  dialog->setPetExp(1, 3);
  EXPECT_EQ(bar(dialog->mpBar()), "20 of 50 \"\"");
  EXPECT_EQ(bar(dialog->rageBar()), "5 of 9 \"\"");
  EXPECT_EQ(bar(dialog->petHpBar()), "3 of 7 \"3/7\"");
  EXPECT_EQ(bar(dialog->petMpBar()), "2 of 7 \"2/7\"");
  // The fill is 1 * 10000 / 3 = 3333 with the fraction dropped, while the caption keeps the
  // original pair.
  EXPECT_EQ(bar(dialog->petExpBar()), "3333 of 10000 \"1/3\"");
}

TEST_F(PortraitUserTest, PetBarsClampKeepTheirPairAndShowExperienceInTenThousandths) {
  CDlgPortraitUser* dialog = fresh();
  // A maximum of zero must not lead to a division; the bar shows an empty fill on its usual scale
  // of 10000.
  dialog->setPetExp(0, 0);
  EXPECT_EQ(bar(dialog->petExpBar()), "0 of 10000 \"0/0\"");
  // The clamp comes before the scaling: 9 of 4 becomes 4 of 4, which gives 10000 and the caption
  // "4/4" rather than a fill beyond the scale.
  dialog->setPetExp(9, 4);
  EXPECT_EQ(bar(dialog->petExpBar()), "10000 of 10000 \"4/4\"");
  dialog->setPetExp(2, 3);
  EXPECT_EQ(bar(dialog->petExpBar()), "6666 of 10000 \"2/3\"");
  dialog->setPetHP(150, 100);
  EXPECT_EQ(bar(dialog->petHpBar()), "100 of 100 \"100/100\"");
  // This is where the pet bar differs from the player's HP bar, which keeps a caption set by hand
  // when the pair repeats.
  dialog->petHpBar()->setCaption("old");
  dialog->setPetHP(100, 100);  // the same pair: only the caption again
  EXPECT_EQ(bar(dialog->petHpBar()), "100 of 100 \"100/100\"");
}

TEST_F(PortraitUserTest, ThePetEmblemTakesTheStyleOfItsKeyBelowNine) {
  CDlgPortraitUser* dialog = fresh();
  dialog->setPetStyle(0);
  EXPECT_EQ(style(dialog->petEmblem()), "pet_calm");
  // 9 is the first number outside the range and leaves the emblem as it was. Style 8 follows to
  // show that the last valid number still replaces the picture.
  dialog->setPetStyle(9);
  EXPECT_EQ(style(dialog->petEmblem()), "pet_calm");
  dialog->setPetStyle(8);
  EXPECT_EQ(style(dialog->petEmblem()), "pet_wild");
}

TEST_F(PortraitUserTest, ThePetAreaShowsItsBarsAndTellsTheScripts) {
  // The table has to exist before the dialog does, because creating the portrait already reports a
  // hidden pet area. That is the first "false" in the list checked at the end.
  scripts("seen = {} Effect_widget = {Show = function(shown) seen[#seen + 1] = shown end}");
  CDlgPortraitUser* dialog = fresh();
  EXPECT_FALSE(dialog->petHpBar()->isShown());
  dialog->showPetPortrait(true);
  for (int32_t frame = 0; frame < 3; ++frame) EXPECT_TRUE(dialog->petFrame(frame)->isShown());
  EXPECT_TRUE(dialog->petExpBar()->isShown());
  // The emblem is enabled by hand so that the check after hiding proves that hidePetPortrait
  // disables it.
  dialog->petEmblem()->setEnable(true);
  dialog->hidePetPortrait();
  EXPECT_FALSE(dialog->petMpBar()->isShown());
  EXPECT_FALSE(dialog->petEmblem()->isEnabled());
  // Lua's table.concat accepts only strings and numbers, so the booleans go through tostring. A
  // call that never came would appear as "nil".
  EXPECT_EQ(orvix::test::GuiScriptValue("table.concat({tostring(seen[1]), tostring(seen[2]), "
                                        "tostring(seen[3])}, ',')"),
            "false,true,false");
}

TEST_F(PortraitUserTest, ControlsAreBoundWithTheirFlags) {
  CDlgPortraitUser* dialog = fresh();
  ASSERT_NE(dialog->getWindow(), nullptr);
  EXPECT_TRUE(dialog->getAlwaysShow());
  EXPECT_TRUE(dialog->picture3d()->isShown());
  EXPECT_FALSE(dialog->flatPicture()->isShown());
  EXPECT_FALSE(dialog->flatPicture()->isEnabled());
  EXPECT_TRUE(dialog->pictureButton()->isEnabled());
  EXPECT_EQ(dialog->petEmblem()->getClickSound(), 20);
  EXPECT_FALSE(dialog->levelLabel()->isEnabled());
  // The dialog is created without fresh(), which would throw away the very "attach" entry this
  // check is about.
  CDlgPortraitUser::destroy();
  world.calls.clear();
  CDlgPortraitUser::Instance();
  EXPECT_EQ(world.calls, std::vector<std::string>{"attach 2,2,60,60"});
  // A control of another kind counts as missing.
  writeLayout("portraituser.xml", PortraitUserLayout("portraituser.hp"));
  CDlgPortraitUser* without = fresh();
  EXPECT_EQ(without->hpBar(), nullptr);
  // There is no expectation here: the call passes by returning normally although the HP bar is
  // missing.
  without->setHP(10, 100);
}

TEST_F(PortraitUserTest, ThePictureIsLiveOrFlatAndTheEmblemFollowsTheClass) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the portrait looks for it. Its content is no real picture, as only the file name is compared.
  std::ofstream(config() + "/faces.png", std::ios::binary) << "png";
  writeData("portrait.xml",
            "<root><portrait id=\"7\" file=\"/data/config/faces.png\" left=\"40\" top=\"0\" "
            "width=\"40\" height=\"40\"/></root>");
  CDlgPortraitUser* dialog = fresh();
  dialog->refreshPortrait();
  EXPECT_EQ(world.calls, std::vector<std::string>{"reset"});
  EXPECT_EQ(style(dialog->classLabel()), "mage_label");
  // Class 3 leaves the emblem as it was, here with the label of class 2, whereas class 8 below
  // replaces it.
  world.classes = 3;
  dialog->refreshPortrait();
  EXPECT_EQ(style(dialog->classLabel()), "mage_label");
  world.classes = 8;
  dialog->refreshPortrait();
  EXPECT_EQ(style(dialog->classLabel()), "rogue_label");
  // The flat picture of the hair style's portrait id.
  client::hud::g_portrait3D = false;
  // This id matches the single entry of the portrait.xml written above, which leads to faces.png.
  world.hairPortrait = 7;
  world.calls.clear();
  dialog->refreshPortrait();
  EXPECT_TRUE(world.calls.empty());
  EXPECT_FALSE(dialog->picture3d()->isShown());
  EXPECT_TRUE(dialog->flatPicture()->isShown());
  EXPECT_EQ(dialog->flatPicture()->getImageName(), "/data/config/faces.png");
  // With the flat picture in use, the frame update must not reach the model view, so calls stays
  // empty.
  dialog->updateFrame();
  EXPECT_TRUE(world.calls.empty());
  // Back to the live picture.
  client::hud::g_portrait3D = true;
  dialog->refreshPortrait();
  dialog->updateFrame();
  EXPECT_EQ(world.calls, (std::vector<std::string>{"reset", "frame"}));
  EXPECT_TRUE(dialog->picture3d()->isShown());
  EXPECT_FALSE(dialog->flatPicture()->isShown());
}

TEST_F(PortraitUserTest, AnIdOutsideTheFileGivesTheDefaultImage) {
  // The file has neither a default nor an entry for 99, so the built-in picture and its 40 by 40
  // area at 0,0 are used.
  writeData("portrait.xml", "<root><portrait id=\"1\" file=\"a.png\"/></root>");
  const client::hud::PortraitImage& image = PortraitImageOf(99);
  EXPECT_EQ(image.file, "/data/image/icon/portrait/portrait.png");
  EXPECT_EQ(image.left, 0);
  EXPECT_EQ(image.top, 0);
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.height, 40);
}

TEST_F(PortraitUserTest, TheFilesDefaultAndEarlierEntriesFillMissingNumbers) {
  // Missing numbers come from the entry read before, whatever its id, and at the start from the
  // default element. The file name is not passed on in this way, and an entry without an id counts
  // as id 0.
  writeData("portrait.xml",
            "<root><default><image file=\"d.png\" left=\"1\" top=\"2\" width=\"30\" "
            "height=\"31\"/></default>"
            "<portrait id=\"5\" file=\"a.png\" left=\"10\"/>"
            "<portrait id=\"6\" top=\"20\"/>"
            "<portrait file=\"zero.png\"/>"
            "<portrait id=\"5\" file=\"b.png\" width=\"50\"/></root>");
  const client::hud::PortraitImage& unknown = PortraitImageOf(42);
  EXPECT_EQ(unknown.file, "d.png");
  EXPECT_EQ(unknown.left, 1);
  EXPECT_EQ(unknown.height, 31);
  // Entry 6 brings only its top of 20. The left of 10 comes from the first entry 5 and the width
  // of 30 from the default, while the file name stays empty.
  const client::hud::PortraitImage& six = PortraitImageOf(6);
  EXPECT_EQ(six.file, "");
  EXPECT_EQ(six.left, 10);
  EXPECT_EQ(six.top, 20);
  EXPECT_EQ(six.width, 30);
  EXPECT_EQ(PortraitImageOf(0).file, "zero.png");
  // The top of 20 was set by entry 6. The first entry 5 had the default top of 2, so the numbers
  // follow the file's order and not the id.
  const client::hud::PortraitImage& five = PortraitImageOf(5);
  EXPECT_EQ(five.file, "b.png");  // the later entry of the id
  EXPECT_EQ(five.left, 10);
  EXPECT_EQ(five.top, 20);
  EXPECT_EQ(five.width, 50);
}

TEST_F(PortraitUserTest, AMissingFileIsNamedAndReadOncePerRun) {
  // No portrait.xml exists yet, so the lookup falls back to the built-in width. The failed attempt
  // already counts as the one read, which is why the file written next has no effect until
  // ForgetPortraitImages is called.
  EXPECT_EQ(PortraitImageOf(3).width, 40);
  writeData("portrait.xml", "<root><portrait id=\"3\" width=\"64\"/></root>");
  EXPECT_EQ(PortraitImageOf(3).width, 40);  // not read again
  std::vector<std::string> lines;
  for (const std::string& line : log_.messages())
    if (line.find("GetPortraintIcon") != std::string::npos) lines.push_back(line);
  EXPECT_EQ(lines,
            std::vector<std::string>{"[CDlgPortraitUser::GetPortraintIcon]Create failed, open "
                                     "/data/config/portrait.xml failed\r\n"});
}

TEST_F(PortraitUserTest, ARootlessFileIsReadOncePerRun) {
  writeData("portrait.xml", "<portraits><portrait id=\"3\" width=\"64\"/></portraits>");
  // Two different ids are asked for, so a second attempt at reading would log the message twice.
  EXPECT_EQ(PortraitImageOf(3).width, 40);
  EXPECT_EQ(PortraitImageOf(4).width, 40);
  size_t lines = 0;
  for (const std::string& line : log_.messages())
    if (line.find("[CDlgPortraitUser::GetPortraintIcon]no root item.") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1u);
}

// One mouse operation with the state around it, and the calls expected from a click on each of the
// two controls. An empty list means the click must do nothing.
struct ClickCase {
  const char* name;
  int32_t operation;
  bool battlePet;
  int32_t itemSlot, targetSort, needOccasion;
  bool petShown;
  std::vector<std::string> picture;  // what a click on the picture does
  std::vector<std::string> pet;      // what a click on the pet emblem does
};

TEST_F(PortraitUserTest, ClicksActByTheMouseOperation) {
  // Operation 18 depends on the pending item. Target sort 256 with a valid slot opens the skill
  // book, but slot 40 falls back to using the item on the player. Script operations start above
  // 32, so 32 itself acts like no operation. A click on the pet emblem reaches the pet only when
  // there is a battle pet, and otherwise mostly toggles the pet dialog.
  const ClickCase cases[] = {
      {"none", 0, false, -1, 0, 0, false, {"target self"}, {"toggle pets"}},
      {"skill", 11, false, -1, 0, 0, false, {"skill on self", "operation 0"}, {"toggle pets"}},
      {"skill, pet", 11, true, -1, 0, 0, false, {"skill on self", "operation 0"}, {"to pet"}},
      {"skill book", 18, true, 3, 256, 1, false, {"skill book"}, {"to pet"}},
      {"item", 18, true, 3, 0, 0, false, {"item on self"}, {"toggle pets"}},
      {"item, pets shown", 18, true, 3, 0, 0, true, {"item on self"}, {}},
      {"item outside", 18, true, 40, 256, 1, false, {"item on self"}, {}},
      {"item, no pet", 18, false, 3, 0, 1, false, {"item on self"}, {"toggle pets"}},
      {"script", 40, true, -1, 0, 0, false, {"script self 40"}, {"script pet 40"}},
      {"script, no pet", 33, false, -1, 0, 0, false, {"script self 33"}, {"toggle pets"}},
      {"the count", 32, true, -1, 0, 0, false, {"target self"}, {"toggle pets"}},
  };
  CDlgPortraitUser* dialog = fresh();
  for (const ClickCase& row : cases) {
    SCOPED_TRACE(row.name);
    world.operation = row.operation;
    world.battlePet = row.battlePet;
    world.itemSlot = row.itemSlot;
    world.targetSort = row.targetSort;
    world.needOccasion = row.needOccasion;
    world.petShown = row.petShown;
    world.calls.clear();
    GUIEvent picture = click(orvix::engine::kEventClick, dialog->pictureButton());
    // The result is 2 for a click on either control, even in the rows where the pet click does
    // nothing. A click on another control gives 0.
    EXPECT_EQ(dialog->ProcessMsg(&picture), 2);
    EXPECT_EQ(world.calls, row.picture);
    world.calls.clear();
    GUIEvent pet = click(orvix::engine::kEventClick, dialog->petEmblem());
    EXPECT_EQ(dialog->ProcessMsg(&pet), 2);
    EXPECT_EQ(world.calls, row.pet);
  }
  // A skill the player refused keeps the operation.
  world.operation = 11;
  // In the table the accepted skill was followed by "operation 0". Here that entry has to be
  // missing, so the player can try again.
  world.skillCast = false;
  world.calls.clear();
  GUIEvent picture = click(orvix::engine::kEventClick, dialog->pictureButton());
  dialog->ProcessMsg(&picture);
  EXPECT_EQ(world.calls, std::vector<std::string>{"skill on self"});
  GUIEvent elsewhere = click(orvix::engine::kEventClick, dialog->hpBar());
  EXPECT_EQ(dialog->ProcessMsg(&elsewhere), 0);
}

TEST_F(PortraitUserTest, ARightClickOnThePictureOpensTheScriptsMenu) {
  scripts("Portraituser_Rightmenu = {showRightMenu = function(x, y) seen = x .. ',' .. y end}");
  CDlgPortraitUser* dialog = fresh();
  // The low 16 bits hold x and the high 16 bits y: 0x0123 is 291 and 0x0046 is 70. The result is 0
  // although the menu was opened.
  GUIEvent right = click(orvix::engine::kEventRightClick, dialog->pictureButton(), 0x00460123u);
  EXPECT_EQ(dialog->ProcessMsg(&right), 0);
  EXPECT_EQ(orvix::test::GuiScriptValue("seen"), "291,70");
  // Without the table the call is skipped.
  scripts("Portraituser_Rightmenu = nil seen = nil");
  // The script cleared seen beforehand, so "nil" shows that no function ran, and the result is the
  // same as with the table present.
  EXPECT_EQ(dialog->ProcessMsg(&right), 0);
  EXPECT_EQ(orvix::test::GuiScriptValue("seen"), "nil");
}

}  // namespace
}  // namespace hud_tests
