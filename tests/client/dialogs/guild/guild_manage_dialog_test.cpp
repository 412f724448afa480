// The guild management window: the rank-name and announcement requests
// with their limits, the filter and the empty texts, the buttons' events,
// and the guild window filling it and hiding it with itself.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/guild/guild_window_fixture.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs::guild_window_test {
namespace {

// The window is a single shared instance, so texts and visibility carry over from step to step. A
// click is handed straight to ProcessMsg, and its result tells how it was taken: 2 from the ok and
// cancel buttons, 0 from a rank button.
class GuildManageTest : public GuildWindowTest {
 protected:
  CDlgGuildManage& manage() { return *CDlgGuildManage::Instance(); }
  int32_t clickManage(const std::string& name) {
    orvix::engine::GUIEvent record =
        event(orvix::engine::kEventClick, manage().control(name.c_str()));
    return manage().ProcessMsg(&record);
  }
};

TEST_F(GuildManageTest, RankNamesAreSentUpTo21BytesAndRefusedEmptyLongOrFiltered) {
  // Five bytes come before the text: 21 give 26 and one gives 6. The limit of 21 leaves room for a
  // terminator in the 22-byte name field.
  const struct {
    const char* name;
    int32_t rank;
    std::string text;
    size_t length;  // 0: refused
    const char* line;
  } cases[] = {
      {"21 bytes", 3, std::string(21, 'r'), 26, nullptr},
      {"one byte", 0, "x", 6, nullptr},
      {"22 bytes", 3, std::string(22, 'r'), 0, "hint GUILD_ERROR_RANKNAMETOOLONG|21"},
      {"empty", 2, "", 0, "hint GUILD_ERROR_RANKNAMEEMPTY"},
      {"filtered", 1, "badword", 0, "filter names badword"},
  };
  // The filter's word is set once for all the cases, since clear does not take it away.
  port.refused = "badword";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    EXPECT_EQ(manage().sendRankName(c.rank, c.text), c.length != 0);
    if (c.length == 0) {
      EXPECT_TRUE(port.sent.empty());
      ASSERT_FALSE(port.calls.empty());
      EXPECT_EQ(port.calls.back(), c.line);
      continue;
    }
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].size(), c.length);
    msg::GuildRankNameRequest request;
    ASSERT_GE(msg::decode(port.sent[0].data(), port.sent[0].size(), request), 0);
    EXPECT_EQ(request.rank, c.rank);
    EXPECT_EQ(request.name, c.text);
  }
}

TEST_F(GuildManageTest, TheAnnouncementIsSentUpTo512BytesFromItsBoxAndCancelEmptiesIt) {
  // Four bytes come before the text, so 512 give 516. Unlike a rank name, an empty announcement is
  // sent, as 4 bytes.
  const struct {
    const char* name;
    std::string text;
    size_t length;  // 0: refused
  } cases[] = {
      {"512 bytes", std::string(512, 'a'), 516},
      {"empty", "", 4},
      {"513 bytes", std::string(513, 'a'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    manage().setAnnounceText(c.text);
    EXPECT_EQ(clickManage("guildmanage.button.ok"), 2);
    if (c.length == 0) {
      EXPECT_TRUE(port.sent.empty());
      EXPECT_EQ(port.calls.back(), "hint GUILD_ANNOUNCE_TOOLONG|512");
    } else {
      ASSERT_EQ(port.sent.size(), 1u);
      EXPECT_EQ(port.sent[0].size(), c.length);
      EXPECT_EQ(port.sent[0][0] | port.sent[0][1] << 8, msg::kGuildAnnounceRequest);
    }
  }
  clear();
  port.refused = "spam";
  manage().setAnnounceText("spam");
  EXPECT_FALSE(manage().sendAnnounce());
  // The announcement asks the plain filter, while rank names ask the one for names; a filtered
  // text brings no hint here.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"filter spam"}));
  manage().setAnnounceText("Keep this");
  EXPECT_EQ(clickManage("guildmanage.button.cancel"), 2);
  EXPECT_EQ(manage().announceText(), "");
  EXPECT_TRUE(port.sent.empty()) << "cancel sends nothing";
}

TEST_F(GuildManageTest, ARankButtonSendsItsOwnBoxAndReportsTheClickAsNotHandled) {
  // Each box gets a different text, so a button reading the wrong box would send the wrong name.
  for (int32_t rank = 0; rank < CDlgGuildManage::kRanks; ++rank)
    manage().setRankNameText(rank, "name" + std::to_string(rank));
  // The request goes out although the result is 0, so 0 must not be taken as a sign that nothing
  // happened.
  EXPECT_EQ(clickManage("guildmanage.button.rankname4"), 0);
  ASSERT_EQ(port.sent.size(), 1u);
  msg::GuildRankNameRequest request;
  ASSERT_GE(msg::decode(port.sent[0].data(), port.sent[0].size(), request), 0);
  EXPECT_EQ(request.rank, 4);
  EXPECT_EQ(request.name, "name4");
  manage().Show(true, false);
  orvix::engine::GUIEvent close =
      event(orvix::engine::kEventClick, manage().getWindow()->getCloseButton().get());
  EXPECT_EQ(manage().ProcessMsg(&close), 2);
  EXPECT_FALSE(CDlgGuildManage::isShow());
  // A null name has to be accepted; the next call then shows that the caption can still be set.
  manage().setGuildNameText(nullptr);
  manage().setGuildNameText("Elm");
  EXPECT_EQ(manage().control("guildmanage.static.guildnametext")->getCaption(), "Elm");
}

TEST_F(GuildManageTest, TheManageButtonFillsTheWindowOrHidesItAndHidingTheGuildHidesIt) {
  joinWith({{1, "Me", 5}, {2, "Ash", 4}});
  EXPECT_TRUE(enabled("guild.button.manage"));
  // The same button fills and shows the window when it is hidden and hides it when it is shown, so
  // the order of the clicks matters here.
  EXPECT_EQ(click("guild.button.manage"), 2);
  ASSERT_TRUE(CDlgGuildManage::isShow());
  EXPECT_EQ(manage().control("guildmanage.static.guildnametext")->getCaption(), "Oak");
  EXPECT_EQ(manage().announceText(), "Meet at noon");
  EXPECT_EQ(manage().rankNameText(5), "GUILD_RANK_MASTER");
  EXPECT_EQ(manage().rankNameText(0), "GUILD_RANK_NORMEM");
  EXPECT_EQ(click("guild.button.manage"), 2);
  EXPECT_FALSE(CDlgGuildManage::isShow());
  click("guild.button.manage");
  // The guild window is shown first so that the next line really hides it, and the management
  // window opened by the third click has to go with it.
  dialog().Show(true, false);
  dialog().Show(false, false);
  EXPECT_FALSE(CDlgGuildManage::isShow());
}

}  // namespace
}  // namespace client::dialogs::guild_window_test
