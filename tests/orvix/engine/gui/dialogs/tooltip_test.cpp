// Tooltips: the delay counted by the frame update, the placement above or
// below the anchor with the screen clamps, the hover route through the
// dialog manager with a script dialog's OnPrompt, the comparison tooltip,
// the refresh through promptDirty and the hiding rules.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_tooltip.h"
#include "script_fixture.h"

namespace tooltip_tests {

using orvix::engine::CDlgMgr;
using orvix::engine::CDlgPrompt;
using orvix::engine::CDlgPromptSub;
using orvix::engine::GUIEvent;
using orvix::engine::SuPrompt;
using orvix::engine::Widget;

class Tooltips : public orvix::test::FontDialogTest {
 public:
  // The tooltip's size for one line of text: the laid-out lines plus a
  // margin of 10 on every side.
  std::vector<int32_t> sizeOf(CDlgPrompt* tooltip) {
    Widget* window = tooltip->getWindow();
    return {window->getWidth(), window->getHeight()};
  }
  std::vector<int32_t> placeOf(CDlgPrompt* tooltip) {
    Widget* window = tooltip->getWindow();
    return {window->getX(), window->getY()};
  }
  SuPrompt content(std::vector<int32_t> anchor, const char* text = "Tip text") {
    SuPrompt prompt;
    for (int i = 0; i < 4; ++i) prompt.rect[i] = anchor[i];
    prompt.addString(text);
    return prompt;
  }
};

TEST_F(Tooltips, PlacedAboveTheAnchorInsideTheScreen) {
  CDlgPrompt::showPrompt(content({100, 300, 50, 20}), 0.0f);
  EXPECT_FALSE(CDlgPrompt::isShown()) << "nothing shows before the next frame";
  CDlgPrompt::update(0.0f);
  ASSERT_TRUE(CDlgPrompt::isShown());
  CDlgPrompt* tooltip = CDlgPrompt::instance();
  const std::vector<int32_t> size = sizeOf(tooltip);
  EXPECT_EQ(size[0], textWidth(u"Tip text") + 20);
  const int32_t W = size[0], H = size[1];
  EXPECT_GT(H, 20);
  EXPECT_FALSE(tooltip->getWindow()->isEnabled());
  EXPECT_FALSE(tooltip->isKeyInput());

  struct Case {
    std::vector<int32_t> anchor;
    int32_t x, y;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{100, 300, 50, 20}, 100 + (50 - W) / 2, 300 - H - 5, "centred, 5 above"},
      {{100, 0, 50, 20}, 100 + (50 - W) / 2, 0 + 20 + 5, "at the top: 5 below"},
      {{790, 300, 10, 10}, 800 - W, 300 - H - 5, "past the right edge: touches it"},
      {{0, 300, 4, 10}, 0, 300 - H - 5, "past the left edge: starts at 0"},
      {{100, 10, 50, 590}, 100 + (50 - W) / 2, 600 - H, "below runs past the bottom"},
  };
  for (const Case& c : cases) {
    CDlgPrompt::showPrompt(content(c.anchor), 0.0f);
    CDlgPrompt::update(0.0f);
    EXPECT_EQ(placeOf(tooltip), (std::vector<int32_t>{c.x, c.y})) << c.what;
  }
  CDlgPrompt::hidePrompt();
  EXPECT_FALSE(CDlgPrompt::isShown());
}

TEST_F(Tooltips, LinesKeepTheirColours) {
  SuPrompt prompt = content({100, 300, 50, 20}, "white");
  prompt.setColor(0xFF00FF00u);
  prompt.addString("green");
  CDlgPrompt::showPrompt(prompt, 0.0f);
  CDlgPrompt::update(0.0f);
  const auto& lines = CDlgPrompt::instance()->editLog()->lines();
  ASSERT_EQ(lines.size(), 2u);
  const orvix::engine::LogFormat& green = lines.back().segments[0].format;
  EXPECT_EQ(std::vector<int32_t>(green.color, green.color + 4),
            (std::vector<int32_t>{0, 255, 0, 255}));
  // Text past 511 bytes is refused with the log line.
  log_.clear();
  prompt.AddLine("%s", std::string(511, 'a').c_str());
  EXPECT_EQ(prompt.lines.size(), 3u);
  prompt.AddLine("%s", std::string(512, 'a').c_str());
  EXPECT_EQ(prompt.lines.size(), 3u);
  EXPECT_TRUE(log_.contains("[SuPrompt::AddLine]Not enough buffer."));
  prompt.clear();
  EXPECT_EQ(prompt.colour, 0xFFFFFFFFu);
}

TEST_F(Tooltips, HoverShowsTheScriptsContentAfterTheDelay) {
  run("hover = CreateDlgLua('hoverWin', '', 'own tip', 300, 300, 100, 60, 0, 0, 8, 8, 3, false, "
      "false) hover:Show(true, false) answer = true "
      "hover:SetOnPrompt(function(widget, d1, d2, prompt) "
      "  prompt:add('about ' .. widget:GetName() .. ' ' .. d1) return answer end)");
  Widget* window = named("hoverWin");
  ASSERT_NE(window, nullptr);
  GUIEvent enter = event(orvix::engine::kEventMouseEnter, window, 4, 0);
  CDlgMgr::instance().onGUIEvent(&enter);
  CDlgPrompt* tooltip = CDlgPrompt::instance();
  EXPECT_TRUE(tooltip->isPending());
  CDlgPrompt::update(0.2f);
  EXPECT_FALSE(CDlgPrompt::isShown());
  CDlgPrompt::update(0.05f);
  ASSERT_TRUE(CDlgPrompt::isShown());
  EXPECT_EQ(tooltip->trackedWidget(), window);
  ASSERT_EQ(tooltip->content().lines.size(), 1u);
  EXPECT_EQ(tooltip->content().lines[0].text, u"about hoverWin 4");
  const std::vector<int32_t> size = sizeOf(tooltip);
  EXPECT_EQ(placeOf(tooltip), (std::vector<int32_t>{300 + (100 - size[0]) / 2, 300 - size[1] - 5}));
  EXPECT_TRUE(CDlgMgr::instance().findDialogByName("hoverWin")->isPromptShown());

  // A refresh asks the dialog again; when the script says no, the
  // control's own tooltip text shows instead.
  run("answer = false hover:setPromptDirty(true)");
  CDlgPrompt::update(0.0f);
  ASSERT_TRUE(CDlgPrompt::isShown());
  ASSERT_EQ(tooltip->content().lines.size(), 2u);  // what the script added, then the text
  EXPECT_EQ(tooltip->content().lines[1].text, u"own tip");
  EXPECT_FALSE(CDlgMgr::instance().findDialogByName("hoverWin")->isPromptDirty());
  CDlgPrompt::hidePrompt();

  // Leaving before the delay cancels the tooltip.
  run("answer = true");
  CDlgMgr::instance().onGUIEvent(&enter);
  GUIEvent leave = event(orvix::engine::kEventMouseLeave, window);
  CDlgMgr::instance().onGUIEvent(&leave);
  CDlgPrompt::update(1.0f);
  EXPECT_FALSE(CDlgPrompt::isShown());

  // A shown tooltip hides on the frame after its control is hidden.
  CDlgMgr::instance().onGUIEvent(&enter);
  CDlgPrompt::update(0.25f);
  ASSERT_TRUE(CDlgPrompt::isShown());
  window->setVisible(false);
  CDlgPrompt::update(0.0f);
  EXPECT_FALSE(CDlgPrompt::isShown());
  EXPECT_EQ(tooltip->trackedWidget(), nullptr);

  // A dialog destroyed while its tooltip waits: the tooltip lets go of the
  // control, which goes with its dialog.
  window->setVisible(true);
  CDlgMgr::instance().onGUIEvent(&enter);
  ASSERT_EQ(tooltip->trackedWidget(), window);
  run("DestroyDlg('hoverWin') hover = nil");
  EXPECT_FALSE(tooltip->isPending());
  EXPECT_EQ(tooltip->trackedWidget(), nullptr);
  enter.widget.reset();  // the test's own event records let go too
  leave.widget.reset();
  EXPECT_EQ(named("hoverWin"), nullptr);
  CDlgPrompt::update(1.0f);
  EXPECT_FALSE(CDlgPrompt::isShown());
}

TEST_F(Tooltips, ComparisonTooltipSitsLeftOrPushesTheMainOneRight) {
  CDlgPrompt::showPrompt(content({400, 300, 50, 20}, "main"), 0.0f);
  CDlgPrompt::beginSubPrompt();
  CDlgPrompt::subPromptContent().addString("equipped item");
  CDlgPrompt::update(0.0f);
  CDlgPrompt* main = CDlgPrompt::instance();
  CDlgPromptSub* sub = CDlgPromptSub::instance();
  ASSERT_TRUE(main->isShow());
  ASSERT_TRUE(sub->isShow());
  const std::vector<int32_t> mainPlace = placeOf(main);
  EXPECT_EQ(placeOf(sub), (std::vector<int32_t>{mainPlace[0] - sizeOf(sub)[0] - 1, mainPlace[1]}));

  // Near the left edge the main tooltip moves right of the comparison one.
  CDlgPrompt::showPrompt(content({0, 300, 10, 20}, "main"), 0.0f);
  CDlgPrompt::beginSubPrompt();
  CDlgPrompt::subPromptContent().addString("a rather long comparison line");
  CDlgPrompt::update(0.0f);
  EXPECT_EQ(placeOf(sub)[0], 0);
  EXPECT_EQ(placeOf(main)[0], sizeOf(sub)[0] + 1);
  EXPECT_EQ(placeOf(sub)[1], placeOf(main)[1]);
  // Hiding the main tooltip hides the comparison tooltip with it.
  CDlgPrompt::hidePrompt();
  EXPECT_FALSE(sub->isShow());
}

}  // namespace tooltip_tests
