// The background loads' status window: shown only inside a batch that has
// finished more than ten loads, the percentage and bar of the batch, hidden
// when the loader catches up, and the loader asked at most every 0.1 s.
#include <gtest/gtest.h>

#include <string>

#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace hud_tests {
namespace {

using client::hud::DlgResLoadStatus;

class ResLoadStatusTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("resloadstatus.xml", ResLoadStatusLayout());
    status = DlgResLoadStatus::Instance();
    label = status->findCtrl("resloadstatus.label");
    bar = dynamic_cast<orvix::engine::GUI_progressbar*>(status->findCtrl("resloadstatus.process"));
  }

  DlgResLoadStatus* status = nullptr;
  orvix::engine::Widget* label = nullptr;
  orvix::engine::GUI_progressbar* bar = nullptr;
};

TEST_F(ResLoadStatusTest, ABatchShowsPastItsTenthFinishedLoadAndHidesWhenTheLoaderCatchesUp) {
  ASSERT_NE(label, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(status->getAlwaysShow());
  EXPECT_FALSE(status->isShow());
  // Two batches one after the other: the second counts from the first's
  // end. shownFrom 0: the window never shows.
  const struct {
    uint32_t loads;
    uint32_t shownFrom;
    const char* percentAtShow;
  } batches[] = {{5, 0, ""}, {50, 11, "22%"}, {12, 11, "91%"}, {11, 11, "100%"}};
  uint32_t base = 0;
  for (const auto& batch : batches) {
    requestedLoads = base + batch.loads;
    for (uint32_t done = 1; done <= batch.loads; ++done) {
      finishedLoads = base + done;
      status->update(0.1f);
      const bool last = done == batch.loads;
      const bool shown = batch.shownFrom != 0 && done >= batch.shownFrom && !last;
      EXPECT_EQ(status->isShow(), shown) << batch.loads << " loads, " << done << " done";
      if (batch.shownFrom != 0 && done == batch.shownFrom && !last)
        EXPECT_EQ(label->getCaption(), batch.percentAtShow) << batch.loads;
      EXPECT_EQ(bar->getMax(), static_cast<int32_t>(batch.loads));
      EXPECT_EQ(bar->getValue(), static_cast<int32_t>(done));
      uint32_t finished = 0, requested = 0;
      status->getCounts(finished, requested);
      EXPECT_EQ(finished, base + done);
      EXPECT_EQ(requested, base + batch.loads);
    }
    EXPECT_EQ(label->getCaption(), "100%");
    EXPECT_EQ(status->batchBase(), base + batch.loads);
    base += batch.loads;
  }
}

TEST_F(ResLoadStatusTest, ShortFramesAddUpToOneLookAtTheLoaderAndUnchangedCountersTouchNothing) {
  requestedLoads = 40;
  finishedLoads = 20;
  // 0.04 + 0.04 is below 0.1: the loader is not asked; the third frame
  // reaches it.
  status->update(0.04f);
  status->update(0.04f);
  EXPECT_EQ(countReads, 0);
  status->update(0.04f);
  EXPECT_EQ(countReads, 1);
  EXPECT_EQ(label->getCaption(), "50%");
  EXPECT_TRUE(status->isShow());
  // The same counters again: the label keeps what it shows even when it
  // was changed meanwhile.
  label->setCaption("x");
  status->update(0.2f);
  EXPECT_EQ(countReads, 2);
  EXPECT_EQ(label->getCaption(), "x");
  // A window without its layout still counts (the loading screen asks it).
  orvix::engine::CDlgMgr::instance().destroyDialog(status);
  std::filesystem::remove(gui() + "/resloadstatus.xml");
  DlgResLoadStatus* bare = DlgResLoadStatus::Instance();
  EXPECT_EQ(bare->getWindow(), nullptr);
  finishedLoads = 40;
  bare->update(0.1f);
  uint32_t finished = 0, requested = 0;
  bare->getCounts(finished, requested);
  EXPECT_EQ(finished, 40u);
  EXPECT_EQ(requested, 40u);
}

}  // namespace
}  // namespace hud_tests
