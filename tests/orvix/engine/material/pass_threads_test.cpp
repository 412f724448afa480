// A pass drawn on the render thread while the main thread loads it again
// and the drawing node now gives another texture: the texture that a draw
// has taken stays alive until the draw ends, even when the load drops every
// other reference to it meanwhile.
#include <latch>
#include <thread>

#include "material_fixture.h"
#include "orvix/engine/material/pass2.h"

namespace orvix::test {
namespace {

using orvix::engine::Pass2;

class PassThreadsTest : public MaterialTest {};

TEST_F(PassThreadsTest, AStageTextureReplacedDuringADrawLivesUntilTheDrawEnds) {
  auto destroyed = std::make_shared<std::atomic<bool>>(false);
  orvix::glrender::ITexture* first = nullptr;
  {
    AutoRef<StateTexture> texture = device_->add("$tex");
    texture->destroyed = destroyed;
    first = texture.get();
  }
  TestMaterialSource node;
  node.textures["skin"] = first;
  Pass2 pass;
  pass._nStageCount = 1;
  pass.getTextureDef(0)->_nGetTextureMode = orvix::engine::GETTEXTURE_SOURCE_NODE;
  pass.getTextureDef(0)->addFile("skin");
  ASSERT_EQ(pass.loadToDevice(&node, nullptr), 3u);
  ASSERT_EQ(pass.stageTexture(0).get(), first);

  // The draw stops inside BindTexture with the old texture in hand until
  // the main thread has replaced it.
  std::latch drawHoldsTexture(1);
  std::latch replaced(1);
  bool aliveDuringBind = false;
  device_->onBind = [&](orvix::glrender::ITexture* texture) {
    if (texture != first) return;
    drawHoldsTexture.count_down();
    replaced.wait();
    aliveDuringBind = !*destroyed;
  };
  std::thread render([&] { pass.apply(nullptr); });

  drawHoldsTexture.wait();
  node.textures["skin"] = device_->add("$tex").get();  // the device's reference moves too
  EXPECT_EQ(pass.loadToDevice(&node, nullptr), 3u);
  EXPECT_EQ(pass.stageTexture(0).get(), node.textures["skin"]);
  replaced.count_down();
  render.join();
  device_->onBind = nullptr;

  EXPECT_TRUE(aliveDuringBind) << "the draw's texture was freed under it";
  EXPECT_TRUE(*destroyed) << "the replaced texture goes once the draw is done";
}

}  // namespace
}  // namespace orvix::test
