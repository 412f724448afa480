// Material script files read in the background: a file still on its way
// keeps the material failed, one that arrives is run at the next load, and
// one that fails is dropped once.
#include "orvix/kernel/vfs/file_stream.h"
#include "script_fixture.h"
#include "support/late_fs.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin2;

class Skin2FileTest : public MaterialScriptTest {
 protected:
  void SetUp() override {
    MaterialScriptTest::SetUp();
    mount_ = std::make_unique<LateMount>("/skin2late");
    ASSERT_NE(mount_->fs(), nullptr);
    run("createSkin2_NoTex = nil");
  }
  void TearDown() override {
    mount_.reset();
    MaterialScriptTest::TearDown();
  }
  std::unique_ptr<LateMount> mount_;
};

TEST_F(Skin2FileTest, ALateFileIsRunOnceItArrives) {
  ASSERT_TRUE(
      mount_->fs()->put("/water.lua", "orvix_load.skin2:addNewTech('from_file'):addPass()"));
  Skin2::Ref skin = create(nullptr);
  skin->loadFromFile("/skin2late/water.lua");
  ASSERT_NE(skin->_pendingScript, nullptr);
  EXPECT_EQ(skin->loadToDevice(nullptr), 4u) << "still on its way";
  EXPECT_EQ(skin->getTechCount(), 0u);
  mount_->fs()->arrive();
  EXPECT_EQ(skin->loadToDevice(nullptr), 3u);
  EXPECT_EQ(skin->_pendingScript, nullptr);
  EXPECT_NE(skin->getTech("from_file"), nullptr);
}

TEST_F(Skin2FileTest, AFileThatFailsIsDroppedAndTheMaterialStaysEmpty) {
  ASSERT_TRUE(mount_->fs()->put("/broken.lua", "orvix_load.skin2:addNewTech('never')"));
  Skin2::Ref skin = create(nullptr);
  skin->loadFromFile("/skin2late/broken.lua");
  ASSERT_EQ(mount_->fs()->held.size(), 1u);
  mount_->fs()->held[0]->setState(orvix::kernel::STREAM_FAILED);
  EXPECT_EQ(skin->loadToDevice(nullptr), 4u);
  EXPECT_EQ(skin->_pendingScript, nullptr);
  EXPECT_EQ(skin->loadToDevice(nullptr), 4u) << "no technique";
  EXPECT_EQ(skin->getTechCount(), 0u);
}

}  // namespace
}  // namespace orvix::test
