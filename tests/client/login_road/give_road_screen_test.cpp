// The give dialog through the real cv_clients on the sample world: with
// the stand-in's items and money given and the give script's role in
// view, the inventory's give button (B opens the inventory) starts the
// give mode, a click on the role (glowing under the pointer) opens the
// give dialog (gui/give.xml, at the screen's left) for it; OK with no item
// and no gold sends nothing and keeps it, and cancel closes it. Keys typed
// into its gold box go into the box, not to the game's hot keys: the
// inventory stays open, and OK sends the gold typed (351).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "client/game/messages/inventory_messages.h"
#include "support/sample_inventory_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// gui/item.xml: the give button at 68, 268 (48 x 24) of the window at
// 440, 100.
constexpr int kGiveButtonX = 440 + 68 + 24, kGiveButtonY = 100 + 268 + 12;
// gui/give.xml: the window at 16, 240, 200 x 152, OK at 24, 116 and cancel
// at 112, 116 (64 x 24 each) in it.
constexpr int kGiveX = 16, kGiveY = 240;
constexpr int kOkX = kGiveX + 24 + 32, kOkY = kGiveY + 116 + 12;
constexpr int kCancelX = kGiveX + 112 + 32, kCancelY = kOkY;
// The gold box at 72, 84 (116 x 18) in it: a point right of its text, where
// a click puts the caret after the text.
constexpr int kGoldBoxLeft = kGiveX + 72, kGoldBoxTop = kGiveY + 84;
constexpr int kGoldBoxX = kGoldBoxLeft + 100, kGoldBoxY = kGoldBoxTop + 9;
// A point of the window's body right of cancel, over the ground where the
// window does not show.
constexpr int kGiveBodyX = kGiveX + 190, kGiveBodyY = kGiveY + 146;
// The role's figure under the pointer, each channel 64 lighter (held at
// 255).
constexpr uint32_t kGlowingFigure = 0xFF7C7C;

// The middle row of the colour's rows in the column; -1 without one.
int MiddleRowIn(const PixelAt& pixel, int x, int height, uint32_t colour) {
  int top = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    if (NearColour(pixel(x, y), colour)) {
      if (top < 0) top = y;
      bottom = y;
    }
  return top < 0 ? -1 : (top + bottom) / 2;
}

// The gold box's pixels inside its border that differ from its ground
// (taken at its right end, where no text reaches): its text and, with the
// focus, the caret in either phase of its blinking.
int GoldBoxInk(const PixelAt& pixel) {
  const uint32_t ground = pixel(kGoldBoxLeft + 110, kGoldBoxTop + 9);
  int ink = 0;
  for (int y = kGoldBoxTop + 2; y < kGoldBoxTop + 16; ++y)
    for (int x = kGoldBoxLeft + 2; x < kGoldBoxLeft + 114; ++x)
      if (!NearColour(pixel(x, y), ground)) ++ink;
  return ink;
}

std::string GiveDialogMismatch(const PixelAt& pixel, bool shown) {
  const bool there = NearColour(pixel(kGiveBodyX, kGiveBodyY), orvix::test::kSampleWindowBody);
  if (there == shown) return std::string();
  return orvix::test::ColourAt(shown ? "no give dialog" : "the give dialog still shows", kGiveBodyX,
                               kGiveBodyY, pixel(kGiveBodyX, kGiveBodyY));
}

class GiveRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  GiveRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) { config.inventory = true; };
  }
  bool pressB() {
    if (!pointAt(320, 240) || !input.press(XK_b)) return false;
    parkPointer();
    return true;
  }
  // The record of the first request of the id, empty while none came.
  std::string recordOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) return line;
    return "";
  }
  // Into the world with the give script's role in view, the inventory open
  // (B), give mode (its give button) and a click on the role: the give
  // dialog shows.
  void openTheGiveDialog() {
    ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Give}));
    ASSERT_TRUE(awaitKeepAlives(2, "give_road_items_sent"));
    const int role = FigureColumn(kAppearAt[0], kAppearAt[2]);
    int middle = -1;
    ASSERT_EQ(awaitPicture("give_road_role", kScreenWithinMs,
                           [&](const PixelAt& pixel, int, int height) {
                             middle = MiddleRowIn(pixel, role, height, kFigureColour);
                             return RoleAppearedMismatch(pixel, height);
                           }),
              "");
    ASSERT_GE(middle, 0);
    ASSERT_TRUE(pressB());
    ASSERT_EQ(awaitPicture("give_road_inventory", kScreenWithinMs,
                           [](const PixelAt& pixel, int, int) {
                             return orvix::test::SampleInventoryMismatch(pixel, true);
                           }),
              "");
    ASSERT_TRUE(click(kGiveButtonX, kGiveButtonY));
    // The click goes to the character under the pointer: it glows first.
    ASSERT_TRUE(pointAt(role, middle));
    ASSERT_EQ(awaitPicture("give_road_role_glows", kScreenWithinMs,
                           [&](const PixelAt& pixel, int, int height) {
                             return FigureColumnMismatch(pixel, role, height, kGlowingFigure);
                           }),
              "");
    input.button(true);
    input.button(false);
    parkPointer();
    ASSERT_EQ(awaitPicture(
                  "give_road_dialog", kScreenWithinMs,
                  [](const PixelAt& pixel, int, int) { return GiveDialogMismatch(pixel, true); }),
              "");
  }
  void expectACleanRun() {
    const std::string log = runLog();
    for (const char* unhandled : {"[GameDialogPort] CDlgGive", "[CDlgGive"})
      EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
    EXPECT_EQ(TimesIn(log, "/gui/give.xml\"\r\n"), 1u) << "the give dialog made once";
    EXPECT_EQ(HandlerErrors(log), "");
  }
};

TEST_F(GiveRoadOnScreen, AClickOnTheRoleInGiveModeOpensTheGiveDialogForIt) {
  ASSERT_NO_FATAL_FAILURE(openTheGiveDialog());
  // OK with the gold box's 0 and no item sends nothing and keeps the
  // dialog; cancel closes it.
  ASSERT_TRUE(click(kOkX, kOkY));
  ASSERT_TRUE(awaitKeepAlives(2, "give_road_after_ok"));
  EXPECT_EQ(standIn->countOf(cvgame::msg::kItemGiveRequest), 0u);
  EXPECT_EQ(
      awaitPicture("give_road_kept", 0,
                   [](const PixelAt& pixel, int, int) { return GiveDialogMismatch(pixel, true); }),
      "");
  ASSERT_TRUE(click(kCancelX, kCancelY));
  EXPECT_EQ(
      awaitPicture("give_road_gone", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return GiveDialogMismatch(pixel, false); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectACleanRun();
  if (HasFailure()) keep("give_road_end");
}

TEST_F(GiveRoadOnScreen, GoldTypedIntoTheGoldBoxGoesOutWithOk) {
  ASSERT_NO_FATAL_FAILURE(openTheGiveDialog());
  // The box has the keyboard after the click: the caret shows beside its
  // 0, and the window takes typing from then on. The keys go to the window under the pointer. B,
  // the inventory's hot key, goes into the box as a letter; BackSpace takes it and the 0 away
  // again.
  int unfocused = 0;
  ASSERT_EQ(awaitPicture("give_road_gold_box", 0,
                         [&](const PixelAt& pixel, int, int) {
                           unfocused = GoldBoxInk(pixel);
                           return std::string();
                         }),
            "");
  ASSERT_TRUE(click(kGoldBoxX, kGoldBoxY));
  ASSERT_EQ(awaitPicture("give_road_caret", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           return GoldBoxInk(pixel) > unfocused
                                      ? std::string()
                                      : std::string("no caret in the gold box\n");
                         }),
            "");
  ASSERT_TRUE(pointAt(kGoldBoxX, kGoldBoxY));
  ASSERT_TRUE(input.type("b"));
  ASSERT_TRUE(input.press(XK_BackSpace));
  ASSERT_TRUE(input.press(XK_BackSpace));
  ASSERT_TRUE(input.type("250"));
  ASSERT_TRUE(awaitKeepAlives(2, "give_road_typed"));
  EXPECT_EQ(awaitPicture("give_road_inventory_kept", 0,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleInventoryMismatch(pixel, true) +
                                  GiveDialogMismatch(pixel, true);
                         }),
            "");
  ASSERT_TRUE(click(kOkX, kOkY));
  if (!standIn->awaitCount(cvgame::msg::kItemGiveRequest, 1, kScreenWithinMs))
    keep("give_road_not_sent");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kItemGiveRequest), 1u);
  // The player kind, the role, no item, no count and the gold typed.
  EXPECT_NE(recordOf(cvgame::msg::kItemGiveRequest)
                .find("\"fields\":{\"kind\":0,\"target\":[43,1],\"slot\":255,\"count\":0,"
                      "\"gold\":250,\"tail\":0}"),
            std::string::npos)
      << recordOf(cvgame::msg::kItemGiveRequest);
  EXPECT_EQ(awaitPicture("give_road_sent", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return GiveDialogMismatch(pixel, false) +
                                  orvix::test::SampleInventoryMismatch(pixel, true);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectACleanRun();
  if (HasFailure()) keep("give_road_gold_end");
}

}  // namespace
}  // namespace world_scripts_screen
