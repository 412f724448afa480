// The stand-in's titles script through the real cv_clients on the sample
// world: the user gains titles 3 and 5 (430 each), which the sample's
// title list takes with their names, and wears title 3 (389): the sample's
// title table notes the attribute it adds and the buff bar
// (gui/buffer.xml) shows the title's buff icon in its first cell. The C
// key then opens the character panel (gui/equip.xml), whose name, ID and
// title labels show the user's name, its number and the worn title's name.
#include <X11/keysym.h>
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
// gui/equip.xml: the panel at 16, 100; its name, ID and title labels.
constexpr int kPanelX = 16, kPanelY = 100;
struct PanelLabel {
  const char* what;
  int x, y;
};
constexpr PanelLabel kPanelLabels[] = {
    {"the name", 52, 204}, {"the ID", 52, 236}, {"the worn title", 166, 236}};
constexpr int kLabelWidth = 110, kLabelHeight = 14;
// A label that shows its text has at least this many light pixels.
constexpr int kLeastLabelInk = 6;
// The character view's window in the panel, and the least of the figure's
// pixels it shows.
constexpr int kViewX = 52, kViewY = 28, kViewWidth = 226, kViewHeight = 150;
constexpr int kLeastFigurePixels = 40;

class TitlesRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(TitlesRoadOnScreen, TheGainedTitlesAreListedTheWornOnesIconShowsAndThePanelNamesIt) {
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
  // The panel opens on the C key with its labels filled.
  ASSERT_TRUE(pointAt(320, 240));
  ASSERT_TRUE(input.key(XK_c, true));
  ASSERT_TRUE(input.key(XK_c, false));
  parkPointer();
  EXPECT_EQ(awaitPicture("titles_road_panel", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           std::string wrong;
                           for (const PanelLabel& label : kPanelLabels) {
                             const int ink = orvix::test::SampleLightInk(pixel, kPanelX + label.x,
                                                                         kPanelY + label.y,
                                                                         kLabelWidth, kLabelHeight);
                             if (ink < kLeastLabelInk)
                               wrong += std::string(label.what) + " shows " + std::to_string(ink) +
                                        " ink pixels\n";
                           }
                           return wrong;
                         }),
            "");
  // The panel's view draws the user's figure.
  EXPECT_EQ(awaitPicture("titles_road_panel_view", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           int figure = 0;
                           for (int y = kPanelY + kViewY; y < kPanelY + kViewY + kViewHeight; ++y)
                             for (int x = kPanelX + kViewX; x < kPanelX + kViewX + kViewWidth; ++x)
                               figure += NearColour(pixel(x, y), kFigureColour) ? 1 : 0;
                           return figure >= kLeastFigurePixels
                                      ? std::string()
                                      : "the view shows " + std::to_string(figure) +
                                            " pixels of the figure\n";
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* line : {"[sample] titles: 3 Wanderer; worn 255",
                           "[sample] titles: 3 Wanderer, 5 Pathfinder; worn 255",
                           "[sample] title 3 adds to attribute (1, 2) by 5"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  for (const char* unhandled :
       {"[CDlgEquip] message 430 ", "[CDlgEquip] message 389 ", "CDlgEquip is not there yet: show"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(log.find("[CDlgEquip::addTitle]invalid title index"), std::string::npos);
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("titles_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
