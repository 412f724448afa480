// The chat log's tabs: 24 lines each with their link references, the main
// pane refilled on a switch, hidden channels, the tab colours, the reset,
// and the window's clicks, link clicks and scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chat_log_fixture.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace client::dialogs::test {
namespace {

// Drives the chat log through received lines, tab switches and window events, and checks what the
// tabs store, what the panes show and which link references stay held. A line goes through say
// into each tab that doesn't hide its channel, and the main pane shows the current tab's share of
// it. The fixture's links object counts the references per link number and records the calls made
// to it; take hands over the calls so far and starts afresh, so tests call it just before the step
// they measure. Window events answer 2 when handled and 0 when not.
std::string helpLine(int32_t number) { return "HELP line " + std::to_string(number); }

TEST_F(ChatLogTest, ATabKeeps24LinesAndReleasesThePushedOutReference) {
  for (int32_t number = 1; number <= 25; ++number)
    say(18, ("line " + std::to_string(number)).c_str(), "", number);
  for (int32_t tab = 0; tab < CDlgChatLog::kTabCount; ++tab) {
    ASSERT_EQ(log().tabLines(tab).size(), CDlgChatLog::kLinesPerTab) << tab;
    EXPECT_EQ(log().tabLines(tab).front().text(), helpLine(2));
    EXPECT_EQ(log().tabLines(tab).back().text(), helpLine(25));
  }
  EXPECT_EQ(links.refs[1], 0) << "the pushed-out line gave its reference back in every tab";
  // Each tab stores its own copy of the line with its own reference, so one link is held once per
  // tab.
  EXPECT_EQ(links.refs[2], CDlgChatLog::kTabCount);
  EXPECT_EQ(links.refs[25], CDlgChatLog::kTabCount);
  // Destroying the log must give back the references of the lines still stored, not only those of
  // lines pushed out earlier.
  CDlgChatLog::destroy();
  for (const auto& [index, refs] : links.refs) EXPECT_EQ(refs, 0) << index;
}

TEST_F(ChatLogTest, SwitchingAwayAndBackShowsTheTabsLines) {
  // The pairs are tab and channel: tab 1 hides channel 18, so its pane stays empty while tab 0
  // collects the lines.
  hidden = {{1, 18}};
  for (int32_t number = 1; number <= 30; ++number)
    say(18, ("line " + std::to_string(number)).c_str(), "", number);
  log().switchTab(1);
  EXPECT_TRUE(mainLines().empty());
  // Drops the calls made so far, so that only those of the switch back are counted.
  links.take();
  log().switchTab(0);
  const std::vector<std::string> shown = mainLines();
  ASSERT_EQ(shown.size(), CDlgChatLog::kLinesPerTab);
  EXPECT_EQ(shown.front(), helpLine(7));
  EXPECT_EQ(shown.back(), helpLine(30));
  const std::vector<std::string> calls = links.take();
  // One clean of the main pane's links, then two calls for each of the 24 refilled lines, 49 in
  // all. The clean comes first; after the refill it would take away the links just typed.
  ASSERT_EQ(calls.size(), 1 + 2 * CDlgChatLog::kLinesPerTab);
  EXPECT_EQ(calls[0], "clean 1");
  EXPECT_EQ(calls[1], "type 7 1");
  EXPECT_EQ(log().mainPane()->getAutoScroll(), true);
}

TEST_F(ChatLogTest, AHiddenWhisperIsStoredForItsTabsAndStillGivesTheReplyTarget) {
  hidden = {{0, 3}, {1, 3}};
  say(3, "psst", "Alice");
  EXPECT_TRUE(mainLines().empty());
  // Hiding works when the line is stored, not only when it is shown: tabs 0 and 1 never receive
  // it. The reply target is set regardless of that.
  EXPECT_TRUE(tabTexts(0).empty());
  EXPECT_TRUE(tabTexts(1).empty());
  EXPECT_EQ(tabTexts(3), std::vector<std::string>{"PLAYER FFFFFF|Alice|Alice|Alice|psst"});
  EXPECT_EQ(log().lastWhisperSender(), "Alice");
}

// A linked line that no pane shows (its channel hidden in the current
// tab, or its speaker blacklisted) still gets its link line typed, so that
// the line's links age out with the main pane's once nothing holds them.
TEST_F(ChatLogTest, ALinkedLineNoPaneShowsStillAgesItsLinks) {
  hidden = {{0, 3}};
  links.take();
  say(3, "psst", "Alice", 4);
  std::vector<std::string> calls = links.take();
  // Counted rather than compared as a whole, since other calls may stand beside it. For the
  // blacklisted speaker below, this call is the only one.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "type 4 1"), 1);
  runScript("BlackList = {IsInBlackList = function(n) return n == 'Bob' end}");
  say(0, "hi", "Bob", 6);
  calls = links.take();
  EXPECT_EQ(calls, std::vector<std::string>{"type 6 1"});
  EXPECT_TRUE(mainLines().empty());
}

TEST_F(ChatLogTest, ClearEmptiesEverythingAndTheTabsGrowFromEmpty) {
  for (int32_t tab = 0; tab < CDlgChatLog::kTabCount; ++tab) {
    // A new log starts with its tabs full of empty lines, which tabTexts leaves out. Code that
    // reads the stored lines must cope with empty ones.
    ASSERT_EQ(log().tabLines(tab).size(), CDlgChatLog::kLinesPerTab) << "24 empty lines at first";
    EXPECT_TRUE(tabTexts(tab).empty());
  }
  say(3, "psst", "Alice", 3);
  say(4, "world", "Bob");
  links.take();
  log().clear();
  EXPECT_TRUE(mainLines().empty());
  EXPECT_TRUE(publicLines().empty());
  // The main pane's links are cleaned first (1), then the public pane's (0).
  EXPECT_EQ(links.take(), (std::vector<std::string>{"clean 1", "clean 0"}));
  EXPECT_EQ(links.refs[3], 0);
  EXPECT_EQ(log().lastWhisperSender(), "");
  for (int32_t tab = 0; tab < CDlgChatLog::kTabCount; ++tab)
    EXPECT_TRUE(log().tabLines(tab).empty()) << tab;
  // After a clear a tab holds no lines at all, unlike the 24 empty ones at the start, so its size
  // can be anything from 0 to 24.
  say(18, "again", "");
  EXPECT_EQ(log().tabLines(0).size(), 1u);
}

TEST_F(ChatLogTest, TheCurrentTabButtonTakesTheCheckedColour) {
  EXPECT_EQ(log().checkedColour().red, 1);
  EXPECT_EQ(log().checkedColour().blue, 3);
  EXPECT_EQ(log().uncheckedColour().red, 9) << "the text gives red only";
  EXPECT_EQ(log().uncheckedColour().green, 255);
  log().switchTab(2);
  int32_t colour[4] = {};
  ASSERT_TRUE(control("chatlog.button.guild")->getTextColorSlot(0, colour));
  // Only red, green and blue are compared; the fourth value is the alpha, which follows the log's
  // fading.
  EXPECT_EQ(std::vector<int32_t>(colour, colour + 3), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_TRUE(control("chatlog.button.normal")->getTextColorSlot(0, colour));
  EXPECT_EQ(std::vector<int32_t>(colour, colour + 3), (std::vector<int32_t>{9, 255, 255}));
}

// The buttons' captions fade in and out with the log: at alpha 0 they are
// clear, once the log shows in full they are opaque.
TEST_F(ChatLogTest, TheTabCaptionsFollowTheLogsAlpha) {
  int32_t colour[4] = {};
  log().setAlpha(0);
  ASSERT_TRUE(control("chatlog.button.team")->getTextColorSlot(0, colour));
  EXPECT_EQ(colour[3], 0);
  ASSERT_TRUE(control("chatlog.button.chat_world")->getTextColorSlot(0, colour));
  EXPECT_EQ(colour[3], 0) << "the quick channels' captions fade too";
  log().setAlpha(255);
  ASSERT_TRUE(control("chatlog.button.team")->getTextColorSlot(0, colour));
  EXPECT_EQ(colour[3], 255);
  // The fade touches the alpha alone: the unchecked colour is the same as before it.
  EXPECT_EQ(std::vector<int32_t>(colour, colour + 3), (std::vector<int32_t>{9, 255, 255}));
  ASSERT_TRUE(control("chatlog.button.chat_world")->getTextColorSlot(0, colour));
  EXPECT_EQ(colour[3], 255);
}

TEST_F(ChatLogTest, TheSettingsButtonShowsOrClosesTheSettingsOnTheCurrentTab) {
  log().switchTab(3);
  // A tab switch passes the tab on only while the settings are open, so this one leaves no entry.
  EXPECT_TRUE(settingsTabs.empty()) << "the settings are not shown";
  EXPECT_EQ(click("chatlog.button.chat_set"), 2);
  EXPECT_TRUE(settingsShown);
  EXPECT_EQ(settingsTabs, std::vector<int32_t>{3});
  log().switchTab(1);
  EXPECT_EQ(settingsTabs, (std::vector<int32_t>{3, 1})) << "the shown settings follow the tab";
  EXPECT_EQ(click("chatlog.button.chat_set"), 2);
  EXPECT_FALSE(settingsShown);
}

TEST_F(ChatLogTest, TabAndQuickChannelButtons) {
  const char* tabs[] = {"normal", "team", "guild", "wisper", "battle"};
  // Counts down because the log starts on tab 0: a first click on "normal" would pass without
  // changing anything. It also ends on tab 0, which the out-of-range check below relies on.
  for (int32_t tab = 4; tab >= 0; --tab) {
    EXPECT_EQ(click(std::string("chatlog.button.") + tabs[tab]), 2);
    EXPECT_EQ(log().currentTab(), tab);
  }
  const std::vector<std::pair<const char*, int32_t>> quick = {{"chat_team", 1},
                                                              {"chat_guild", 2},
                                                              {"chat_world", 4},
                                                              {"chat_wisper", 3},
                                                              {"chat_normal", 0}};
  for (const auto& [name, channel] : quick) {
    EXPECT_EQ(click(std::string("chatlog.button.") + name), 2);
    EXPECT_EQ(CDlgChat::Instance()->chatType(), channel) << name;
  }
  // An index outside the tabs is logged and leaves the current tab as it was.
  log().switchTab(7);
  EXPECT_EQ(log().currentTab(), 0);
  EXPECT_EQ(logLines("[CDlgChatLog::switchTab] tab 7 out of range"), 1);
}

TEST_F(ChatLogTest, ALinkClickInAPaneGoesToTheLinkTexts) {
  for (const char* name : {"chatlog.edit.chatlog", "chatlog.edit.public_chatlog"}) {
    orvix::engine::Widget* pane = control(name);
    pane->setHyperText("12:7");
    orvix::engine::GUIEvent link = event(orvix::engine::kEventHyperLink, pane, 1);
    EXPECT_EQ(log().ProcessMsg(&link), 2);
    // The pane's hyper text reaches the link texts unchanged, followed by the event's type, 9, and
    // "plain" for a click without Ctrl.
    EXPECT_EQ(links.take().back(), "link 12:7 9 plain") << name;
  }
  // The same event from a control that is not one of the two panes is left unhandled.
  orvix::engine::GUIEvent elsewhere =
      event(orvix::engine::kEventHyperLink, control("chatlog.button.chat_set"), 1);
  EXPECT_EQ(log().ProcessMsg(&elsewhere), 0);
}

TEST_F(ChatLogTest, TheScrollBarAtItsEndTurnsAutoScrollOn) {
  orvix::engine::GUI_editlog* pane = log().mainPane();
  auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(pane->getScrollBar());
  ASSERT_NE(bar, nullptr);
  // Sets where the end is: position 4 is short of 10 and turns auto scroll off, position 10
  // reaches it and turns it on again.
  bar->setMax(10);
  orvix::engine::GUIEvent up = event(orvix::engine::kEventScroll, bar, 4, 10);
  EXPECT_EQ(log().ProcessMsg(&up), 2);
  EXPECT_FALSE(pane->getAutoScroll());
  orvix::engine::GUIEvent end = event(orvix::engine::kEventScroll, bar, 10, 4);
  EXPECT_EQ(log().ProcessMsg(&end), 2);
  EXPECT_TRUE(pane->getAutoScroll());
}

TEST_F(ChatLogTest, ALayoutWithoutPanesOrButtonsStillTakesLines) {
  // Takes both panes, one tab button and the hover region out of the layout, so each use of them
  // in the log has to cope with a missing control.
  writeLayout("chatlog.xml", ChatLogLayout({"chatlog.edit.chatlog", "chatlog.edit.public_chatlog",
                                            "chatlog.button.normal", "chatlog.window.mouseon"}));
  say(0, "hi");
  say(4, "world");
  EXPECT_EQ(tabTexts(0).size(), 1u);
  log().switchTab(1);
  pointAt(5, 100);
  log().update(1.0f);
  // With no hover region the pointer can't bring the log up, so it stays clear after a full
  // second.
  EXPECT_EQ(log().alpha(), 0);
  EXPECT_EQ(click("chatlog.button.team"), 2);
}

TEST_F(ChatLogTest, AStoredLineHoldsItsReferenceThroughCopiesAndMoves) {
  auto text = std::make_shared<const std::string>("line");
  {
    ChatLogLine line(4, text);
    EXPECT_EQ(links.refs[4], 1);
    ChatLogLine copy(line);
    EXPECT_EQ(links.refs[4], 2);
    // The moved-from copy must forget its link. If it kept it, its destructor would release the
    // same reference a second time and the count at the end would fall below 0.
    ChatLogLine moved(std::move(copy));
    EXPECT_EQ(links.refs[4], 2) << "a move hands the reference over";
    ChatLogLine other(6, text);
    // Assignment gives back the old link 6 and takes another reference to 4, which is now held by
    // line, moved and other.
    other = line;
    EXPECT_EQ(links.refs[6], 0);
    EXPECT_EQ(links.refs[4], 3);
    // Assigning a line without a link only releases: three holders become two.
    other = ChatLogLine(-1, text);
    EXPECT_EQ(links.refs[4], 2);
    ChatLogLine none(0, text);
    EXPECT_EQ(links.refs.count(0), 0u) << "index 0 is no link line";
  }
  // line and moved were the last two holders, and leaving the block released both.
  EXPECT_EQ(links.refs[4], 0);
}

// Only the link manager's decoded link texts act as links: a received
// line whose markup was made inert shows as text.
TEST_F(ChatLogTest, OnlyADecodedLinkTextIsALinkInThePane) {
  say(0, "look (#12:1]x (^h=12:7]y", "");
  say(0, "[^c=ff8000ff^h=12:7][sword][^]", "");
  std::vector<std::string> hyper;
  // Collects the link text of each segment that has one, so a link made from the first line would
  // show up as an extra entry.
  for (const orvix::engine::LogLine& line : log().mainPane()->lines())
    for (const orvix::engine::LogSegment& segment : line.segments)
      if (!segment.format.hyper().empty())
        hyper.push_back(orvix::engine::WideToInternal(segment.format.hyper().c_str()));
  EXPECT_EQ(hyper, std::vector<std::string>{"12:7"});
  EXPECT_EQ(mainLines()[0], "NORMAL_LUA look (#12:1]x (^h=12:7]y");
}

TEST_F(ChatLogTest, BothPanesAreDisabledSoTheyNeverHoldTheFocus) {
  EXPECT_EQ(log().mainPane()->getState(), orvix::engine::kStateDisabled);
  EXPECT_EQ(log().publicPane()->getState(), orvix::engine::kStateDisabled);
  EXPECT_TRUE(log().getAlwaysShow());
}

}  // namespace
}  // namespace client::dialogs::test
