// The stand-in's titles script through the real cv_clients on the sample
// world: the user gains titles 3 and 5 (430 each), which the sample's
// title list takes with their names, and wears title 3 (389): the sample's
// title table notes the attribute it adds and the buff bar
// (gui/buffer.xml) shows the title's buff icon in its first cell.
#include <gtest/gtest.h>

#include <string>

#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The buff bar's first cell (at the right edge of the road's 640-wide
// frame) and the colour of title 3's icon (manifest-titles.txt's
// buff_title3.png).
const int kCellX = orvix::test::SampleBuffCellMiddleX(640),
          kCellY = orvix::test::SampleBuffCellMiddleY(0);
constexpr uint32_t kWandererIcon = 0x4080d0;

class TitlesRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(TitlesRoadOnScreen, TheGainedTitlesAreListedAndTheWornOnesIconShows) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Titles}));
  EXPECT_EQ(awaitPicture("titles_road_buff", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           if (NearColour(pixel(kCellX, kCellY), kWandererIcon))
                             return std::string();
                           char text[96];
                           std::snprintf(text, sizeof text, "the buff cell shows %06x\n",
                                         pixel(kCellX, kCellY) & 0xFFFFFF);
                           return std::string(text);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* line : {"[sample] titles: 3 Wanderer; worn 255",
                           "[sample] titles: 3 Wanderer, 5 Pathfinder; worn 255",
                           "[sample] title 3 adds to attribute (1, 2) by 5"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  for (const char* unhandled : {"[CDlgEquip] message 430 ", "[CDlgEquip] message 389 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(log.find("[CDlgEquip::addTitle]invalid title index"), std::string::npos);
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("titles_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
