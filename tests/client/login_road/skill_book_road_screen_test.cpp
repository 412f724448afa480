// The skill book through the real cv_clients on the sample world: P, the
// keyboard's skill-book key, opens the book, and the skills that the
// stand-in's Skills script teaches (386, three seconds after its list)
// stand on its page with their icons, the levelled skill before the new
// one. The row of a learned skill that is not passive shows its icon in
// the cell of the sample's gui/skill.xml.
#include <gtest/gtest.h>

#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The book's window at 150, 60 of the 640 x 480 interface; the icon cells
// of its first column 32 x 32 at 12, 32 + 38 row. The sample's skill icons
// (3001-3004) draw a shape of their skill's colour round the middle.
constexpr int kBookX = 150, kBookY = 60;
constexpr uint32_t kSkillTwoIcon = 0x70C8F0, kSkillFourIcon = 0xC060F0;

int CellMiddleX() { return kBookX + 12 + 16; }
int CellMiddleY(int row) { return kBookY + 32 + 38 * row + 16; }

std::string PageMismatch(const PixelAt& pixel) {
  std::string wrong;
  if (!NearColour(pixel(CellMiddleX(), CellMiddleY(0)), kSkillTwoIcon, 8))
    wrong += "the first row lacks skill 2's icon\n";
  if (!NearColour(pixel(CellMiddleX(), CellMiddleY(1)), kSkillFourIcon, 8))
    wrong += "the second row lacks skill 4's icon\n";
  return wrong;
}

class SkillBookRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(SkillBookRoadOnScreen, POpensTheBookAndTheLearnedSkillsStandOnItsPage) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Skills}));
  // The keys go to the window under the pointer.
  ASSERT_TRUE(pointAt(320, 440));
  ASSERT_TRUE(input.press(XK_p));
  parkPointer();
  EXPECT_EQ(awaitPicture("skill_book_page", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return PageMismatch(pixel); }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("CDlgSkill is not there yet"), std::string::npos);
  EXPECT_NE(log.find("/gui/skill.xml\""), std::string::npos) << "the book made from its layout";
  if (HasFailure()) keep("skill_book_end");
}

}  // namespace
}  // namespace world_scripts_screen
