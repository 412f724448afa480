// The skill book through the real cv_clients on the sample world: P, the
// keyboard's skill-book key, opens the book. Its page lists the sample
// race's skills (1 and 2) and the skills of the stand-in's list (220: 1,
// 2 and 3), which the sample's scripts have the local player report once
// the list came (luaExtDataOK); the skill that the Skills script teaches
// three seconds after its list (386) joins them on screen. The row of a
// learned skill that is not passive shows its icon in the cell of the
// sample's gui/skill.xml.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The book's window at 150, 60 of the 640 x 480 interface; the icon cells
// of its first column 32 x 32 at 12, 32 + 38 row. The sample's skill icons
// (3001-3004) draw a shape of their skill's colour round the middle.
constexpr int kBookX = 150, kBookY = 60;
constexpr uint32_t kSkillOneIcon = 0xF07020, kSkillTwoIcon = 0x70C8F0, kSkillThreeIcon = 0x50C050,
                   kSkillFourIcon = 0xC060F0;

int CellMiddleX() { return kBookX + 12 + 16; }
int CellMiddleY(int row) { return kBookY + 32 + 38 * row + 16; }

struct RowIcon {
  int row;
  uint32_t icon;
  const char* skill;
};

std::string RowsMismatch(const PixelAt& pixel, const std::vector<RowIcon>& rows) {
  std::string wrong;
  for (const RowIcon& row : rows)
    if (!NearColour(pixel(CellMiddleX(), CellMiddleY(row.row)), row.icon, 8))
      wrong += "row " + std::to_string(row.row) + " lacks " + row.skill + "'s icon\n";
  return wrong;
}

class SkillBookRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  // What the book's rows still lack once the screen showed them, or
  // waiting ended.
  std::string awaitRows(const char* picture, std::vector<RowIcon> rows) {
    return awaitPicture(picture, kScreenWithinMs, [&rows](const PixelAt& pixel, int, int) {
      return RowsMismatch(pixel, rows);
    });
  }
};

TEST_F(SkillBookRoadOnScreen, POpensTheBookWithTheListedSkillsAndTheLearnedOneJoins) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Skills}));
  // The keys go to the window under the pointer.
  ASSERT_TRUE(pointAt(320, 440));
  ASSERT_TRUE(input.press(XK_p));
  parkPointer();
  // The list's skills 1, 2 and 3 stand in the first three rows.
  EXPECT_EQ(awaitRows("skill_book_listed", {{0, kSkillOneIcon, "skill 1"},
                                            {1, kSkillTwoIcon, "skill 2"},
                                            {2, kSkillThreeIcon, "skill 3"}}),
            "");
  // The second 386 adds skill 4 in the fourth row.
  EXPECT_EQ(awaitRows("skill_book_learned", {{0, kSkillOneIcon, "skill 1"},
                                             {2, kSkillThreeIcon, "skill 3"},
                                             {3, kSkillFourIcon, "skill 4"}}),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("CDlgSkill is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("CDlgSkillBook is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("luaExtDataOK is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("[CClientCharUser::luaExtDataOK]"), std::string::npos);
  EXPECT_NE(log.find("/gui/skill.xml\""), std::string::npos) << "the book made from its layout";
  if (HasFailure()) keep("skill_book_end");
}

}  // namespace
}  // namespace world_scripts_screen
