// Crafting and the recipe teacher through the real cv_clients on the
// sample world, with the stand-in's crafting script: gunsmithing (201)
// with the bullets and the musket learnt, a work bench (NPC type 201) and
// a recipe teacher (type 22) beside the user, ten of each material. Y
// shows the manufacture window with the two recipes in the sample
// formula's colours (the bullets, one level above the user's reach, in
// yellow first, the musket in green); make all runs five makes of the
// chosen bullets, each 408, 410, 409 and 407 again until the count is
// spent. Then a right click on the teacher brings its offer (258): the
// known recipe in grey, the learnable one in green (the profession's
// experience answered by the client's own records) and the far one in
// red; choosing the learnable row and learning sends 259 with its index 1.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/npc_messages.h"
#include "crafting_items.h"
#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// (Its own namespace: the directory builds its files as one.)
namespace crafting_road {
namespace {

using login_road_figures::HeldCameraRow;

// The sample's manufacture window (gui/manufacture.xml) at 20, 20: its
// recipe list at 12, 94 (280 x 332), its make-all button at 416, 404
// (100 x 22); a point of its body between the materials and the list.
constexpr int kWindowX = 20, kWindowY = 20;
constexpr int kListLeft = kWindowX + 12 + 3, kListRight = kWindowX + 12 + 280 - 3;
constexpr int kListTop = kWindowY + 94 + 2, kListBottom = kWindowY + 94 + 332 - 2;
constexpr int kMakeAllX = kWindowX + 416 + 50, kMakeAllY = kWindowY + 404 + 11;
constexpr int kManufactureBodyX = kWindowX + 298, kManufactureBodyY = kWindowY + 380;

// The sample recipe teacher (gui/soce_teachrecipes.xml) at 80, 40: its
// list at 12, 52 (200 x 306), its learn button at 224, 366 (80 x 22).
constexpr int kTeacherX = 80, kTeacherY = 40;
constexpr int kTeachListLeft = kTeacherX + 12 + 3, kTeachListRight = kTeacherX + 12 + 200 - 3;
constexpr int kTeachListTop = kTeacherY + 52 + 2, kTeachListBottom = kTeacherY + 52 + 306 - 2;
constexpr int kLearnX = kTeacherX + 224 + 40, kLearnY = kTeacherY + 366 + 11;

// The row colours: the sample formula's for the recipes one and two
// levels within the user's reach, and the teacher's.
constexpr uint32_t kOneLevelYellow = 0xF8F13F, kTwoLevelsGreen = 0x599800;
constexpr uint32_t kLearnt = 0x808080, kLearnable = 0x599800, kNotYet = 0xC80000;

std::string Hex(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", colour);
  return text;
}

// The first row (from the top) in the columns where a pixel of the
// colour shows; -1 for none.
int FirstRowOf(const PixelAt& pixel, uint32_t colour, int left, int right, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (NearColour(pixel(x, y), colour, 24)) return y;
  return -1;
}

// What differs from rows of these colours, in this order from the top.
std::string RowsInOrder(const PixelAt& pixel, const std::vector<uint32_t>& colours, int left,
                        int right, int top, int bottom, std::vector<int>* rows = nullptr) {
  int above = -1;
  std::string wrong;
  for (const uint32_t colour : colours) {
    const int row = FirstRowOf(pixel, colour, left, right, top, bottom);
    if (row < 0) {
      wrong += "no row in " + Hex(colour) + "\n";
    } else if (row <= above) {
      wrong += Hex(colour) + " is not below the row before it\n";
    }
    above = row;
    if (rows != nullptr) rows->push_back(row);
  }
  return wrong;
}

class CraftingRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  void expectACleanRun() {
    const std::string log = runLog();
    for (const char* unhandled :
         {"CDlgManufacture has no handler yet", "[GameDialogPort] CDlgManufacture",
          "[GameDialogPort] CDlgTeach", "is not wired in yet", "bad length",
          "[CDlgManufacture::calcRecipeList] nRecipeID", "[CDlgManufacture::updateRecipe]",
          "[CDlgTeachRecipes::compositor]"})
      EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
    EXPECT_EQ(TimesIn(log, "/gui/manufacture.xml\"\r\n"), 1u) << "the window made once";
    EXPECT_EQ(HandlerErrors(log), "");
  }
};

TEST_F(CraftingRoadOnScreen, MakeAllRunsTheCycleAndTheTeacherLearnsTheGreenRow) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Crafting}));
  // The profession's list came (392): Y opens the window on it.
  ASSERT_TRUE(standIn->awaitCount(cvgame::msg::kMapLoaded, 1, kScreenWithinMs));
  ASSERT_EQ(awaitLogLines("crafting_road_professions", {"[sample] professions: "}), "");
  ASSERT_TRUE(pointAt(320, 240));
  ASSERT_TRUE(input.press(XK_y));
  parkPointer();
  ASSERT_EQ(awaitLogLines("crafting_road_window", {"/gui/manufacture.xml\""}), "");
  std::vector<int> rows;
  ASSERT_EQ(awaitPicture("crafting_road_recipes", kScreenWithinMs,
                         [&rows](const PixelAt& pixel, int, int) {
                           rows.clear();
                           return RowsInOrder(pixel, {kOneLevelYellow, kTwoLevelsGreen}, kListLeft,
                                              kListRight, kListTop, kListBottom, &rows);
                         }),
            "");
  // The bullets' row, then make all: five makes of two ore each from ten.
  ASSERT_TRUE(click((kListLeft + kListRight) / 2, rows[0] + 4));
  ASSERT_TRUE(click(kMakeAllX, kMakeAllY));
  constexpr size_t kMakes = orvix::testpeer::kMaterialCount / orvix::testpeer::kMaterialsPerMake;
  const bool made = standIn->awaitCount(cvgame::msg::kMakeEnd, kMakes, 4 * kScreenWithinMs);
  if (!made) keep("crafting_road_makes");
  ASSERT_TRUE(made) << "not every make ended";
  EXPECT_EQ(standIn->countOf(cvgame::msg::kMakeBegin), kMakes) << "one start per make";
  // Each end took the two ore from the first material slot.
  size_t ends = 0;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":409,") != std::string::npos) {
      ++ends;
      EXPECT_NE(record.find("\"materials\":[[10,2]]"), std::string::npos) << record;
    }
  EXPECT_EQ(ends, kMakes);

  // The last make's result (407) takes the bar away; until then Escape
  // would be the bar's, which cancels the make. The stand-in answers the
  // end at once: keep-alives sent after it mean the client has read it.
  ASSERT_TRUE(awaitKeepAlives(2, "crafting_road_result"));
  ASSERT_EQ(
      awaitPicture("crafting_road_bar_gone", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WaitBarMismatch(pixel, false); }),
      "");
  // The window closes with Escape; the teacher stands left of the user.
  ASSERT_TRUE(escape());
  ASSERT_EQ(awaitPicture("crafting_road_closed", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return NearColour(pixel(kManufactureBodyX, kManufactureBodyY),
                                             orvix::test::kSampleWindowBody)
                                      ? std::string("the manufacture window still shows\n")
                                      : std::string();
                         }),
            "");
  const float teacher[3] = {10 + orvix::testpeer::kRecipeTeacherOffset[0], 0,
                            10 + orvix::testpeer::kRecipeTeacherOffset[2]};
  ASSERT_TRUE(pointAt(FigureColumn(teacher[0], teacher[2]), HeldCameraRow(teacher[0], 0.9)));
  ASSERT_TRUE(awaitKeepAlives(3, "crafting_road_hover"));
  input.button(3, true);
  input.button(3, false);
  parkPointer();
  ASSERT_EQ(awaitLogLines("crafting_road_teacher", {"/gui/soce_teachrecipes.xml\""}), "");
  std::vector<int> offer;
  ASSERT_EQ(awaitPicture("crafting_road_offer", kScreenWithinMs,
                         [&offer](const PixelAt& pixel, int, int) {
                           offer.clear();
                           // The first row is the chosen one; the others
                           // show their states.
                           return RowsInOrder(pixel, {kLearnable, kNotYet}, kTeachListLeft,
                                              kTeachListRight, kTeachListTop, kTeachListBottom,
                                              &offer);
                         }),
            "");
  ASSERT_TRUE(click((kTeachListLeft + kTeachListRight) / 2, offer[0] + 4));
  ASSERT_EQ(awaitPicture("crafting_road_chosen", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return RowsInOrder(pixel, {kLearnt, kOneLevelYellow, kNotYet},
                                              kTeachListLeft, kTeachListRight, kTeachListTop,
                                              kTeachListBottom);
                         }),
            "");
  ASSERT_TRUE(click(kLearnX, kLearnY));
  const bool learnt = standIn->awaitCount(cvgame::msg::kTeachLearnRecipe, 1, kScreenWithinMs);
  if (!learnt) keep("crafting_road_no_learn");
  ASSERT_TRUE(learnt) << "no learn request 259";
  bool indexOne = false;
  for (const std::string& record : standIn->records())
    indexOne = indexOne || (record.find("\"inner\":259,") != std::string::npos &&
                            record.find("\"fields\":{\"index\":1}") != std::string::npos);
  EXPECT_TRUE(indexOne) << "259 does not name the offer's index 1";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectACleanRun();
  if (HasFailure()) keep("crafting_road_end");
}

}  // namespace
}  // namespace crafting_road
}  // namespace world_scripts_screen
