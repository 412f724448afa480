// The quest log's description panel on a real window under Xvfb: the
// selected task's description, then its reward text with the three reward
// sections (to choose, given, the pet) stacked under it, each drawn: the
// reward window starts below the description's last row, the first
// section below the reward text, each next one below the one before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/game/messages/quest_messages.h"
#include "quest_screen_fixture.h"

namespace quest_doc_screen {
namespace {

using namespace quest_screen;

using client::dialogs::CQuestManage;

constexpr const char* kFolder = "/questdocscreen";

// Task 1, taken: a description of several rows, a reward text of one, and
// all three kinds of prizes.
constexpr const char* kTasks = R"lua(
questScreenTask({_nID = 1, _sName = 'Sword', _bPrizeShow_Browse = true, _nAcceptID = 1,
                 _nAcceptTaskID = 1, _widgets = {
  [1] = {_sDesc = 'Bring the smith\nhis sword.', _nTimeType = 0, _nTimeLimit = 0,
         _tDBList = {}},
  [2] = {_sDesc_Need = '', _sDesc_Reward = 'Gold and glory',
         _tGetSelectItem = {_tArg = {1001, 5}},
         _tGetPrizeItem = {_tArg = {1004, 1}},
         _tGetPrizePet = {_tArg = {900, 1}}}}})
)lua";

// The list on the left; on the right the description's window holding
// its text and, below it, the reward window holding the reward text and
// the three sections.
std::string QuestDocScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "questmanage", {0, 0, 320, 240}, {}, "", "default"};
  window.children.push_back({"listbox", "questmanage.listbox.quest", {4, 24, 80, 150}});
  LayoutControl doc{"window", "questmanage.window.doc", {110, 4, 206, 232}};
  doc.children.push_back({"editlog", "questmanage.editlog.doc", {0, 0, 206, 100}});
  LayoutControl encourage{"window", "questmanager.window.encourage", {0, 100, 206, 16}};
  encourage.children.push_back({"editlog", "questmanager.editlog.encourageinfo", {0, 0, 206, 16}});
  const struct {
    const char* window;
    const char* cell;
    int32_t slots;
  } sections[] = {{"questmanager.window.choose", "questmanage.cell.choose", 4},
                  {"questmanager.window.get", "questmanage.cell.get", 4},
                  {"questmanager.window.pet", "questmanage.cell.pet", 1}};
  int32_t y = 16;
  for (const auto& s : sections) {
    LayoutControl section{"window", s.window, {0, y, 206, kCell + 8}};
    section.children.push_back(RewardCell(s.cell, {4, 4, s.slots * kCell, kCell}));
    encourage.children.push_back(section);
    y += kCell + 8;
  }
  doc.children.push_back(encourage);
  window.children.push_back(doc);
  return orvix::test::WriteAttributeLayout({window});
}

constexpr const char* kStrings =
    "<root><string id=\"STRING_QUEST_NEEDINFO_TITLE\" str=\"Needs:&#10;\"/>"
    "<string id=\"QUEST_TRACK_TASK\" str=\"Track\"/></root>";

class QuestDocOnScreen : public QuestScreenTest {
 protected:
  const char* title() const override { return "quest log description screen test"; }
  const char* mountFolder() const override { return kFolder; }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(
        startQuestScreen("questmanage.xml", QuestDocScreenLayout(), kStrings, kTasks));
    client::dialogs::QuestServices services;
    services.send = [](const uint8_t*, uint32_t) {};
    services.refreshNpcQuestMarks = [] {};
    services.showHint = [](const char*, const std::string&) {};
    services.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
    services.autoTrack = [] { return false; };
    services.monsterIcon = [](uint32_t) { return kPetIcon; };
    client::dialogs::SetQuestServices(std::move(services));
    CQuestManage* log = CQuestManage::Instance();
    ASSERT_NE(log, nullptr);
    cvgame::msg::QuestTaskList list;
    cvgame::msg::TaskRecordBytes record{};
    record[0] = 1;
    list.records.push_back(record);
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(list, bytes);
    ASSERT_TRUE(log->OnA2CGetTaskListMsg(bytes.data(), static_cast<uint32_t>(bytes.size())));
    log->Show(true, false);
    log->listAdd(0, 0, 0, "Sword", 255, 255, 255);
    log->showList();
    log->selectList(0, true);
  }

  void TearDown() override {
    CQuestManage::destroy();
    client::dialogs::SetQuestServices({});
    QuestScreenTest::TearDown();
  }

  orvix::engine::Widget* control(const char* name) {
    return CQuestManage::Instance()->findCtrl(name);
  }
};

TEST_F(QuestDocOnScreen, TheRewardSectionsStackUnderTheTextsEachDrawn) {
  drawFrame("questmanage");
  drawFrame("questmanage");
  CQuestManage* log = CQuestManage::Instance();
  ASSERT_EQ(log->rewardSections(), 3);
  orvix::engine::Widget* doc = control("questmanage.editlog.doc");
  orvix::engine::Widget* reward = control("questmanager.editlog.encourageinfo");
  // The description's rows, the smith's line among them, drawn.
  const std::vector<ScreenRect> smith = pieces(doc, u"Bring the smith");
  ASSERT_EQ(smith.size(), 1u);
  EXPECT_GT(ink(smith[0], kWindowNavy), 20) << "the description's letters";
  const int32_t docBottom = textBottom(doc);
  ASSERT_GT(docBottom, smith[0][1]) << "the description's last row";

  // The reward window starts below the description, its text first.
  const ScreenRect encourage = screenRect(control("questmanager.window.encourage"));
  EXPECT_GE(encourage[1], docBottom);
  const std::vector<ScreenRect> gold = pieces(reward, u"Gold and glory");
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_GE(gold[0][1], docBottom) << "the reward text under the description";
  EXPECT_GT(ink(gold[0], kWindowNavy), 20) << "the reward text's letters";
  int32_t below = textBottom(reward);

  // The sections in order, each under the one before, each drawn with its
  // item's icon.
  const struct {
    const char* window;
    const char* cell;
    Rgba icon;
  } sections[] = {{"questmanager.window.choose", "questmanage.cell.choose", kRed},
                  {"questmanager.window.get", "questmanage.cell.get", kGreen},
                  {"questmanager.window.pet", "questmanage.cell.pet", kBlue}};
  for (const auto& s : sections) {
    SCOPED_TRACE(s.window);
    ASSERT_TRUE(control(s.window)->isVisible());
    const ScreenRect section = screenRect(control(s.window));
    EXPECT_GE(section[1], below);
    const ScreenRect slot = slotRect(control(s.cell), 0);
    EXPECT_GE(slot[1], section[1]);
    expectPixel(iconX(slot), iconY(slot), s.icon, "the section's first reward");
    below = section[1] + section[3];
  }
  EXPECT_LE(below, 240) << "every section on the screen";
}

}  // namespace
}  // namespace quest_doc_screen
