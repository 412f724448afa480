// The quest log on a real window under Xvfb: two rows in the colours the
// scripts gave them (red and green), the tracked row's tail after its
// text, the count label "2 / 20"; an XTest click on the track button
// tracks the selected task and draws the tail on its line. A failed check
// keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/game/messages/quest_messages.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace quest_log_screen {
namespace {

using client::dialogs::CQuestManage;
using orvix::test::Rgba;

constexpr const char* kFolder = "/questscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};

// The list's two lines of 16 pixels from its top left, the count label
// under it and the track button at the bottom.
constexpr int kListLeft = 10, kListTop = 30, kListWidth = 200, kLine = 16;
constexpr int kCountLeft = 10, kCountTop = 190, kCountWidth = 80, kCountHeight = 16;
constexpr int kTrackLeft = 150, kTrackTop = 190, kTrackWidth = 60, kTrackHeight = 20;

std::string QuestLogScreenLayout() {
  orvix::test::LayoutControl window{"window", "questmanage", {0, 0, 300, 230}, {}, "", "default"};
  window.children.push_back(
      {"listbox", "questmanage.listbox.quest", {kListLeft, kListTop, kListWidth, 150}});
  window.children.push_back(
      {"label", "questmange.statictext.count", {kCountLeft, kCountTop, kCountWidth, kCountHeight}});
  window.children.push_back({"button",
                             "questmanage.btn.tracktask",
                             {kTrackLeft, kTrackTop, kTrackWidth, kTrackHeight},
                             {},
                             "",
                             "default"});
  return orvix::test::WriteAttributeLayout({window});
}

class QuestLogOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "quest log screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kButtonYellow, kLockMagenta});
  }
  // The window and the cells, and yellow buttons.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    folder_.write("questmanage.xml", QuestLogScreenLayout());
    folder_.write("stringres.xml",
                  "<root><string id=\"STRING_QUEST_LISTTAIL_INTRACK\" str=\" [tracked]\"/>"
                  "<string id=\"QUEST_TRACK_TASK\" str=\"Track\"/>"
                  "<string id=\"QUEST_UNTRACK_TASK\" str=\"Untrack\"/></root>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    client::dialogs::QuestServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      requests_.emplace_back(bytes, bytes + length);
    };
    services.refreshNpcQuestMarks = [] {};
    services.showHint = [](const char*, const std::string&) {};
    services.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
    services.autoTrack = [] { return false; };
    client::dialogs::SetQuestServices(std::move(services));
    CQuestManage* log = CQuestManage::Instance();
    ASSERT_NE(log, nullptr);
    cvgame::msg::QuestTaskList list;
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      cvgame::msg::TaskRecordBytes record{};
      record[0] = static_cast<uint8_t>(id);
      list.records.push_back(record);
    }
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(list, bytes);
    ASSERT_TRUE(log->OnA2CGetTaskListMsg(bytes.data(), static_cast<uint32_t>(bytes.size())));
    log->Show(true, false);
    // The rows as the scripts' sort would make them, task 1 tracked.
    log->listAdd(0, 0, 0, "MMMM", 255, 0, 0);
    log->listAdd(0, 1, 0, "MMMM", 0, 255, 0);
    log->addTrack(1, false);
    log->showList();
    log->selectList(1, true);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CQuestManage::destroy();
    client::dialogs::SetQuestServices({});
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Pixels of a line near the colour, and the rightmost column of ink.
  int colourCount(int line, const Rgba& colour) {
    int found = 0;
    for (int y = kListTop + line * kLine; y < kListTop + (line + 1) * kLine; ++y)
      for (int x = kListLeft; x < kListLeft + kListWidth; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 60);
    return found;
  }
  int inkRight(int line) {
    int right = -1;
    for (int y = kListTop + line * kLine; y < kListTop + (line + 1) * kLine; ++y)
      for (int x = kListLeft; x < kListLeft + kListWidth; ++x)
        if (!dialog_screen::NearColour(pixelAt(x, y), kWindowNavy, 60) && x > right) right = x;
    return right;
  }
  int ink(int left, int top, int width, int height, const Rgba& under) {
    int found = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        found += !dialog_screen::NearColour(pixelAt(x, y), under, 96);
    return found;
  }

  std::unique_ptr<dialog_screen::ClientFolders> folders_;
  std::vector<cvgame::msg::Bytes> requests_;
};

TEST_F(QuestLogOnScreen, TheRowsTheirColoursTheTrackedTailAndTheCountAreDrawn) {
  drawFrame("questmanage");
  EXPECT_GT(colourCount(0, {255, 0, 0, 255}), 8) << "the first row in red";
  EXPECT_EQ(colourCount(0, {0, 255, 0, 255}), 0);
  EXPECT_GT(colourCount(1, {0, 255, 0, 255}), 8) << "the second row in green";
  // The same text on both lines: the tracked one runs on with its tail.
  EXPECT_GT(inkRight(0), inkRight(1) + 20) << "the tail of the tracked task";
  EXPECT_GT(ink(kCountLeft, kCountTop, kCountWidth, kCountHeight, kWindowNavy), 4);
  EXPECT_EQ(CQuestManage::Instance()->findCtrl("questmange.statictext.count")->getCaption(),
            "2 / 20");
}

TEST_F(QuestLogOnScreen, AClickOnTheTrackButtonTracksTheSelectedTask) {
  drawFrame("questmanage");
  const int before = inkRight(1);
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(kTrackLeft + kTrackWidth / 2, kTrackTop + kTrackHeight / 2));
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0], (cvgame::msg::Bytes{0xdb, 0x04, 2, 0}));
  EXPECT_EQ(CQuestManage::Instance()->findCtrl("questmanage.btn.tracktask")->getCaption(),
            "Untrack");
  drawFrame("questmanage");
  EXPECT_GT(inkRight(1), before + 20) << "the tail drawn on the selected line";
}

}  // namespace
}  // namespace quest_log_screen
