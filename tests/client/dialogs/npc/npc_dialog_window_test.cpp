// The NPC dialog's window: its title, portrait, content with the script
// notice, the close paths and the controls a layout may lack.
#include <fstream>

#include "client/characters/char_model_config.h"
#include "client/dialogs/character/quest_log.h"
#include "npc_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

using NpcWindowTest = NpcDialogTest;

TEST_F(NpcWindowTest, TheTitleNamesTheNpcAsWritten) {
  shown().setNpcName("keeper");
  EXPECT_EQ(dialog().title()->getCaption(), "Talk with keeper");
  // A name with format marks must reach the title unchanged. Used as a format string, "%n%s" would
  // read arguments that were not passed.
  dialog().setNpcName("%n%s");
  EXPECT_EQ(dialog().title()->getCaption(), "Talk with %n%s");
}

TEST_F(NpcWindowTest, ShowingHidesTheQuestLogFirst) {
  // The quest log gets a bare window of its own, enough for it to be shown.
  orvix::test::LayoutControl window{"window", "questmanage", {0, 0, 300, 300}};
  writeLayout("questmanage.xml", orvix::test::WriteAttributeLayout({window}));
  CQuestManage::Instance()->Show(true, false);
  // Without this the later check that the log is hidden would also pass for a log that had not
  // opened at all.
  ASSERT_TRUE(CQuestManage::isShow());
  shown();
  EXPECT_FALSE(CQuestManage::isShow());
  EXPECT_TRUE(CDlgNPC::isShow());
  CQuestManage::destroy();
}

// A greeting's task link ("|s<value>|text|") reaches the log as a link
// segment with the value as its link text, the rest plain.
TEST_F(NpcWindowTest, AGreetingsTaskLinkIsALinkSegmentOfTheContent) {
  // The marks are removed and the link splits the line in two: "A Sword" carries 655370, while " -
  // well met" keeps its leading space and has an empty link text.
  shown().SetDlgContent("|s655370|A Sword| - well met");
  std::vector<std::pair<std::u16string, std::u16string>> segments;
  for (const auto& line : dialog().content()->lines())
    for (const auto& segment : line.segments)
      segments.emplace_back(segment.text, segment.format.hyper());
  const std::vector<std::pair<std::u16string, std::u16string>> expected{{u"A Sword", u"655370"},
                                                                        {u" - well met", u""}};
  EXPECT_EQ(segments, expected);
}

TEST_F(NpcWindowTest, TheContentIsTheFirstPageKeptAndToldToTheGuide) {
  // The mark "|o0|" ends the first page, so "later" is in neither the content nor the kept text.
  shown().SetDlgContent("Welcome|o0|later");
  EXPECT_EQ(dialog().lastContent(), u"Welcome");
  EXPECT_EQ(takeSeen(), std::vector<std::string>{"guide"});
  ASSERT_FALSE(dialog().content()->lines().empty());
  // Emptying the control by hand leaves the kept text alone, so the lines that come back must be
  // rebuilt from it.
  dialog().content()->setCaption(u"");
  EXPECT_TRUE(dialog().content()->lines().empty());
  dialog().restoreContent();
  EXPECT_FALSE(dialog().content()->lines().empty());
  // The table exists but lacks the function, which must give one logged error and not a failed
  // call.
  runScript("BeginnersGuide = {}");
  dialog().SetDlgContent("again");
  EXPECT_EQ(errorLines("[CDlgNPC::SetDlgContent] - BeginnersGuide.onDlgNPCContentChange"), 1u);
}

TEST_F(NpcWindowTest, ClosePathsEndTheContact) {
  contactNpc(13);
  struct Path {
    const char* what;
    uint32_t type;
    bool child;
  };
  const Path paths[] = {{"right click on the portrait", orvix::engine::kEventRightClick, true},
                        {"right click on the window", orvix::engine::kEventRightClick, false}};
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    // The previous path ended the contact and hid the dialog, so both are renewed for this one.
    contactNpc(13);
    shown();
    connection_.requests.clear();
    orvix::engine::Widget* target = p.child ? dialog().portrait() : dialog().getWindow();
    // ProcessMsg-style results: 2 means that the dialog took the event, 0 that it left it alone,
    // as the next test shows.
    EXPECT_EQ(send(p.type, target), 2);
    EXPECT_FALSE(CDlgNPC::isShow());
    EXPECT_EQ(sentRequests(), std::vector<std::string>{"254 0 77 0 0 0 2 0 0 0"});
  }
  contactNpc(13);
  shown();
  // Ending the contact and hiding are separate steps. This hook sends the same request as the
  // right clicks but leaves the window up.
  dialog().OnDismiss();
  EXPECT_EQ(sentRequests(), std::vector<std::string>{"254 0 77 0 0 0 2 0 0 0"});
  EXPECT_TRUE(CDlgNPC::isShow()) << "the dismiss hook hides nothing";
}

TEST_F(NpcWindowTest, PressesOnTheContentAreTakenOtherClicksAreNot) {
  contactNpc(13);
  shown();
  EXPECT_EQ(send(orvix::engine::kEventLeftDown, dialog().content()), 2);
  EXPECT_EQ(send(orvix::engine::kEventLeftDown, dialog().portrait()), 0);
  EXPECT_EQ(send(orvix::engine::kEventClick, dialog().portrait()), 0);
  // Link value 0 hides the dialog when it is followed, so this also proves that a link event from
  // a control other than the content is not followed.
  EXPECT_EQ(send(orvix::engine::kEventHyperLink, dialog().portrait(), "0"), 0);
  EXPECT_TRUE(sentRequests().empty());
  EXPECT_TRUE(CDlgNPC::isShow());
}

TEST_F(NpcWindowTest, TheNpcPortraitShowsItsPictureOrSaysWhy) {
  // The file holds a word and no image data, as the portrait's check needs the file to exist and
  // not to decode.
  writeLayout("keeper.png", "picture");
  client::characters::CharModelConfig record;
  record._strPortrait = "/data/gui/keeper.png";
  const int32_t rect[4] = {1, 2, 30, 40};
  std::copy(rect, rect + 4, record._aPortraitRect);
  client::characters::CClientCharNPC* npc = contactNpc(13);
  // The NPC borrows a pointer to a local record, which is why it is set back to null at the end,
  // before the record goes out of scope.
  npc->_pModelConfig = &record;
  shown().SetPortrait(npc);
  EXPECT_TRUE(dialog().portrait()->isVisible());
  EXPECT_EQ(dialog().portrait()->getImageName(), "/data/gui/keeper.png");
  EXPECT_EQ(dialog().portrait()->getImageRect(0)[2], 30.0f);

  record._strPortrait = "/data/gui/nobody.png";
  dialog().SetPortrait(npc);
  EXPECT_FALSE(dialog().portrait()->isVisible());
  EXPECT_EQ(errorLines("[CDlgNPC::SetPortrait(pNPC)]: Pic(/data/gui/nobody.png) not find!"), 1u);

  // Made visible again by hand, and the log emptied, so that the hiding and the silence below come
  // from the empty picture name and not from the missing file before it.
  dialog().portrait()->setVisible(true);
  record._strPortrait.clear();
  log_.clear();
  dialog().SetPortrait(npc);
  EXPECT_FALSE(dialog().portrait()->isVisible());
  EXPECT_TRUE(log_.errorMessages().empty());

  // A null NPC is logged and otherwise ignored.
  dialog().SetPortrait(nullptr);
  EXPECT_EQ(errorLines("[CDlgNPC::SetPortrait]: !pNPC"), 1u);
  npc->_pModelConfig = nullptr;
}

// The names passed to NpcDialogLayout are the controls left out, so each call below meets null
// where it expects a control.
TEST_F(NpcWindowTest, ALayoutWithoutItsControlsStillRunsEveryPath) {
  writeLayout("npcdialog.xml",
              NpcDialogLayout({"npcdialog.label.image", "npcdialog.label.title",
                               "npcdialog.edit.content", "npcdialog.edit.guildNameInput"}));
  contactNpc(20);
  shown();
  EXPECT_EQ(dialog().content(), nullptr);
  dialog().setNpcName("keeper");
  dialog().SetDlgContent("text");
  dialog().restoreContent();
  dialog().SetPortrait(npc_);
  dialog().onLinkValue(312);
  dialog().onLinkValue(381);
  // With no input to read, 381 passes an empty guild name. The createGuild call is listed before
  // the guide calls although it happens last, so this list is not in order of time.
  EXPECT_EQ(takeSeen(), (std::vector<std::string>{"createGuild ''", "guide, guide"}));
  dialog().onLinkValue(0);
  EXPECT_FALSE(CDlgNPC::isShow());
}

}  // namespace
}  // namespace client::dialogs::test
