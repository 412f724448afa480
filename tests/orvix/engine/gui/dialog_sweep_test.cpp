// The dialog visibility sweep over a fake registry: shown dialogs are
// hidden through their own Show and recorded in the mask, exempt, hidden
// and empty slots are left alone with their bits 0, the mask is cleared to
// the registry's length and never written past the length it comes with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog_sweep.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using orvix::engine::hideAllShownDialogs;

class SweepFakeDialog : public orvix::engine::SweepDialog {
 public:
  SweepFakeDialog(bool shown, int32_t keep) : shown_(shown), keep_(keep) {}
  int32_t keepShown() const override { return keep_; }
  bool isWindowShown() const override { return shown_; }
  void Show(bool show, int32_t flag) override {
    calls.push_back(std::string(show ? "show " : "hide ") + std::to_string(flag));
    shown_ = show;
  }
  std::vector<std::string> calls;

 private:
  bool shown_;
  int32_t keep_;
};

class SweepFakeRegistry : public orvix::engine::SweepRegistry {
 public:
  size_t slotCount() const override { return slots.size(); }
  orvix::engine::SweepDialog* slotDialog(size_t slot) const override { return slots[slot].get(); }
  // shown / kept / hidden / empty slots by letter: 's', 'k', 'h', '-'.
  explicit SweepFakeRegistry(const std::string& layout) {
    for (char c : layout)
      slots.push_back(c == '-' ? nullptr
                               : std::make_unique<SweepFakeDialog>(c == 's' || c == 'k', c == 'k'));
  }
  SweepFakeDialog* at(size_t i) const { return slots[i].get(); }
  std::vector<std::unique_ptr<SweepFakeDialog>> slots;
};

TEST(DialogSweep, HidesShownDialogsAndRecordsTheirSlots) {
  SweepFakeRegistry registry("skh-s--hs");  // 9 slots: shown at 0, 4 and 8
  uint8_t mask[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  hideAllShownDialogs(registry, mask, sizeof(mask));
  EXPECT_EQ(mask[0], 0x11);
  EXPECT_EQ(mask[1], 0x01);
  EXPECT_EQ(mask[2], 0xFF);  // only ceil(9 / 8) = 2 bytes are the sweep's
  EXPECT_EQ(registry.at(0)->calls, std::vector<std::string>{"hide 0"});
  EXPECT_TRUE(registry.at(1)->calls.empty());  // kept shown
  EXPECT_TRUE(registry.at(1)->isWindowShown());
  EXPECT_TRUE(registry.at(2)->calls.empty());  // already hidden
  EXPECT_TRUE(registry.at(7)->calls.empty());
  EXPECT_EQ(registry.at(8)->calls, std::vector<std::string>{"hide 0"});
}

TEST(DialogSweep, ClearsExactlyTheBytesTheRegistryNeeds) {
  struct Case {
    std::string layout;
    int cleared;
  };
  const Case cases[] = {{"--------", 1}, {"---------", 2}, {"", 0}, {"h", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.size());
    SweepFakeRegistry registry(c.layout);
    uint8_t mask[3] = {0xAA, 0xAA, 0xAA};
    hideAllShownDialogs(registry, mask, sizeof(mask));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mask[i], i < c.cleared ? 0 : 0xAA) << i;
  }
}

TEST(DialogSweep, WithoutAMaskItOnlyHides) {
  SweepFakeRegistry registry("ss");
  hideAllShownDialogs(registry, nullptr, 0);
  EXPECT_FALSE(registry.at(0)->isWindowShown());
  EXPECT_FALSE(registry.at(1)->isWindowShown());
}

// A mask shorter than the registry is written only within its length; the
// dialogs beyond it are still hidden, and the loss of their record is said.
TEST(DialogSweep, AShortMaskIsNeverWrittenPast) {
  SweepFakeRegistry registry("--------s-s");
  uint8_t buffer[3] = {0x55, 0x77, 0x99};
  CaptureAppender log;
  hideAllShownDialogs(registry, buffer, 1);
  EXPECT_EQ(buffer[0], 0x00);
  EXPECT_EQ(buffer[1], 0x77);
  EXPECT_EQ(buffer[2], 0x99);
  EXPECT_FALSE(registry.at(8)->isWindowShown());
  EXPECT_FALSE(registry.at(10)->isWindowShown());
  EXPECT_TRUE(log.contains("are not recorded"));
}

}  // namespace
}  // namespace orvix::test
