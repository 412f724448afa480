// The stand-in's pets-and-professions script through the real cv_clients
// on the sample world: after the map is loaded the user's two pets (194)
// and its mining and guns (392). The profession dialog takes the list, and
// the sample's script, asking the user's script object, finds mining and
// guns learnt and mining at 30 of 100. The pet dialog takes the pets and
// their extension list, which the sample notes; its set-up then calls the
// sample's pet manager, which finds both pets through the user's script
// object and no battle pet (127).
#include <gtest/gtest.h>

#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class PetsAndProfessionsRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(PetsAndProfessionsRoadOnScreen, TheUsersScriptSeesTwoPetsNoBattlePetAndMining) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::PetsAndProfessions}));
  EXPECT_EQ(awaitLogLines("pets_professions_road_professions",
                          {"[sample] professions: 101, 201; mining at 30 of 100: true"}),
            "");
  EXPECT_EQ(awaitLogLines("pets_professions_road_pets",
                          {"[sample] pet extensions: pet 0 star level 3",
                           "[sample] pets: 0 \"Sample Cat\" level 5 faith 950, 1 \"\" level 12 "
                           "faith 420; battle 127"}),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* unhandled : {"CDlgPet has no handler yet, message 194 ",
                                "CDlgProfession has no handler yet, message 392 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  // The sample's levels of the professions answer the dialog's bars.
  EXPECT_EQ(log.find("PROFESSION.exp2Level"), std::string::npos);
  EXPECT_EQ(log.find("PROFESSION.expUpper2Level"), std::string::npos);
  EXPECT_EQ(log.find("[CDlgPet::OnA2CPetList]"), std::string::npos);
  EXPECT_EQ(log.find("[CDlgPet::luaInitPetGUI]"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("pets_professions_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
