// The pet page through the real cv_clients on the sample world, with the
// stand-in's pets-and-professions script: once the user's two pets came,
// U shows the page (the sample's pet.xml at 150, 20) with the cat's icon
// in the first row; a click on the battle box sends 203 for the selected
// pet (position 0, no lansquenet), and the stand-in's answers, the battle
// pet (204) and the pet shown beside the user (207), are taken without a
// handler's complaint, and the page then holds the cat as its shown pet.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "client/game/messages/pet_messages.h"

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// (Its own namespace: the directory builds its files as one.)
namespace pets_page_road {
namespace {

// The page's first row icon (32 x 32 at 8, 27 in the page) and its
// battle box (16 x 16 at 102, 278); the sample's cat icon colour.
constexpr int kPageX = 150, kPageY = 20;
constexpr int kIconX = kPageX + 8 + 16, kIconY = kPageY + 27 + 16;
constexpr int kBattleX = kPageX + 102 + 8, kBattleY = kPageY + 278 + 8;
constexpr uint32_t kCatIcon = 0xE07820;

class PetsPageRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(PetsPageRoadOnScreen, UShowsThePageAndTheBattleBoxSendsTheSelectedPet) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::PetsAndProfessions}));
  ASSERT_EQ(awaitLogLines("pets_page_road_pets", {"[sample] pets: 0 \"Sample Cat\""}), "");
  ASSERT_TRUE(pointAt(320, 240));
  ASSERT_TRUE(input.press(XK_u));
  parkPointer();
  ASSERT_EQ(awaitLogLines("pets_page_road_page", {"Create \"/data/gui/pet.xml\""}), "");
  ASSERT_EQ(awaitPicture("pets_page_road_icon", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return NearColour(pixel(kIconX, kIconY), kCatIcon)
                                      ? std::string()
                                      : std::string("no cat icon in the first row\n");
                         }),
            "");
  ASSERT_EQ(runLog().find("[sample] pet shown beside the user"), std::string::npos)
      << "a pet showed before the battle box was clicked";
  ASSERT_TRUE(click(kBattleX, kBattleY));
  ASSERT_TRUE(standIn->awaitCount(cvgame::msg::kPetJoinBattleRequest, 1, kScreenWithinMs));
  EXPECT_TRUE(recorded(cvgame::msg::kPetJoinBattleRequest, "\"index\":0,\"lansquenet\":0"));
  // The pet sent to battle shows beside the user (207): the page's shown
  // pet, which the sample notes.
  ASSERT_EQ(
      awaitLogLines("pets_page_road_shown", {"[sample] pet shown beside the user: \"Sample Cat\""}),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* unhandled : {"CDlgPet has no handler yet", "[CDlgPet::OnInitDlg]: no ",
                                "[CGame::OnA2CPlayerPetShow]", "bad length"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("pets_page_road_end");
}

}  // namespace
}  // namespace pets_page_road
}  // namespace world_scripts_screen
