// The sample's mailbox and item mall pictures read back: the mall's three
// badge icons and the three mail icons the string table names are rows of
// icon.xml whose pictures the set serves, each picture of a colour no other
// of the six has.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "mounted_config.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/rwops.h"

namespace orvix::sample {
namespace {

class SampleMailMallIconsTest : public test::SampleIconsTest {
 protected:
  void SetUp() override {
    SampleIconsTest::SetUp();
    if (HasFatalFailure()) return;
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
  }

  // The colour in the middle of the icon's rectangle, 0xRRGGBBAA; 0 when
  // the picture does not decode or the rectangle leaves it.
  uint32_t middleColour(int32_t id) {
    const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(id);
    std::string bytes = tree_.served(entry.file);
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!image.Init(&source, orvix::basic::IMAGE_PNG) || image.getData() == nullptr) {
      ADD_FAILURE() << entry.file << " does not decode";
      return 0;
    }
    const int32_t x = entry.left + entry.width / 2;
    const int32_t y = entry.top + entry.height / 2;
    EXPECT_LE(entry.left + entry.width, image.getWidth()) << entry.file;
    EXPECT_LE(entry.top + entry.height, image.getHeight()) << entry.file;
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return 0;
    const uint8_t* p =
        image.getData() + (static_cast<size_t>(y) * static_cast<size_t>(image.getWidth()) + x) * 4;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
  }
};

TEST_F(SampleMailMallIconsTest, TheBadgesAndMailIconsAreServedPicturesOfTheirOwnColours) {
  auto strings = std::make_unique<cvdata::StringRes>();
  strings->load();
  std::vector<int32_t> ids;
  for (uint32_t badge : client::dialogs::CItemMall::kBadgeIcons)
    ids.push_back(static_cast<int32_t>(badge));
  for (const char* key : {"MAIL_NORMAL_ICON", "MAIL_MONEY_ICON", "MAIL_ITEM_ICON"}) {
    ASSERT_NE(strings->findEntry(key), nullptr) << key;
    char* end = nullptr;
    const char* text = strings->getString(key);
    const long id = std::strtol(text, &end, 10);
    EXPECT_TRUE(end != text && *end == '\0' && id > 0) << key << " = \"" << text << "\"";
    ids.push_back(static_cast<int32_t>(id));
  }
  std::map<uint32_t, int32_t> byColour;
  for (int32_t id : ids) {
    ASSERT_NO_FATAL_FAILURE(expectIconOfTheSet(id));
    const uint32_t colour = middleColour(id);
    EXPECT_EQ(colour & 0xFFu, 0xFFu) << id << " is see-through";
    const auto [at, fresh] = byColour.emplace(colour, id);
    EXPECT_TRUE(fresh) << id << " has the colour of " << at->second;
  }
  EXPECT_EQ(byColour.size(), 6u);
}

}  // namespace
}  // namespace orvix::sample
