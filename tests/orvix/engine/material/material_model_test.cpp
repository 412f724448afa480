// Skin2 records: pass defaults, stage and pass look-ups, removal, the
// technique map, texture priorities, copies and assign, and passes that
// keep their addresses and outlive their technique.
#include <vector>

#include "material_fixture.h"
#include "orvix/engine/material/skin2_config.h"

namespace orvix::test {
namespace {

using orvix::engine::Pass2;
using orvix::engine::Skin2;
using orvix::engine::Technique2;

// Adds a maker of Skin2 objects to the material fixture; tests about passes alone build Pass2 or
// Technique2 on the stack instead.
class MaterialModelTest : public MaterialTest {
 protected:
  // Creation goes by class name, so the class has to be registered first. The cast gives null for
  // an object of another type, which leaves the returned reference empty.
  static Skin2::Ref newSkin() {
    // This runs for every skin a test makes, so registration must tolerate being repeated.
    Skin2::registerClass();
    return Skin2::Ref(dynamic_cast<Skin2*>(q5Kernel_CreateObject("Skin2").get()));
  }
};

TEST_F(MaterialModelTest, ANewPassHasTheDocumentedDefaults) {
  Pass2 pass;
  EXPECT_EQ(pass._nStageCount, 0);
  for (uint32_t i = 0; i < Pass2::kStages; ++i) {
    EXPECT_EQ(pass.getStage(i)->_OpColor._nOperate, 0);
    EXPECT_EQ(pass.getStage(i)->_OpAlpha._nScaler, 0);
    EXPECT_FALSE(pass.getTextureDef(i)->_bCompressed);
    EXPECT_FALSE(pass.getTextureDef(i)->_bEnableCubemapMatrixTracking);
  }
  EXPECT_TRUE(pass._bEnableZTest);
  EXPECT_TRUE(pass._bEnableZWrite);
  EXPECT_EQ(pass._nCullMode, 1);
  EXPECT_FLOAT_EQ(pass._fAlphaRef, 0.503f);
  EXPECT_EQ(pass._nAlphaFunc, 2);
  EXPECT_FALSE(pass._bEnableAlphaTest);
  EXPECT_EQ(pass._nSrcBlend, 4);
  EXPECT_EQ(pass._nDestBlend, 10);
  EXPECT_FALSE(pass._bEnableAlphaBlend);
  EXPECT_TRUE(pass._bEnableLight);
  EXPECT_TRUE(pass._bEnableFog);
  EXPECT_FALSE(pass._bOverrideFog);
  EXPECT_FLOAT_EQ(pass._fogColor[0], 1.0f);
  EXPECT_FLOAT_EQ(pass._fFogStart, 0.0f);
  EXPECT_FLOAT_EQ(pass._fFogEnd, 1.0f);
  EXPECT_FLOAT_EQ(pass._Material.diffuse[3], 1.0f);
  EXPECT_FLOAT_EQ(pass._Material.ambient[0], 1.0f);
  EXPECT_FLOAT_EQ(pass._Material.specular[0], 0.0f);
  EXPECT_FLOAT_EQ(pass.currentConstColor().w, 1.0f);
  // Index 8 gives null for both look-ups instead of reaching past the stages, so callers that
  // compute an index must check the result.
  EXPECT_EQ(pass.getStage(8), nullptr);
  EXPECT_EQ(pass.getTextureDef(8), nullptr);
  EXPECT_EQ(pass.getSkin(), nullptr);
}

// Indices outside the list, and removal from an empty technique, change nothing, while a negative
// index can count from the end.
TEST_F(MaterialModelTest, RemovePassFollowsItsIndexRules) {
  struct Case {
    int passes;
    int index;
    int removed;  // -1: nothing
  };
  // With three passes, -3 names the first one just as 0 does, and 3 is already one past the end,
  // so nothing goes.
  const Case cases[] = {{3, 0, 0}, {3, -3, 0}, {3, 2, 2}, {3, 3, -1}, {0, 0, -1}, {3, 1, 1}};
  for (const Case& c : cases) {
    Technique2 technique;
    std::vector<Pass2*> passes;
    for (int i = 0; i < c.passes; ++i) passes.push_back(technique.addPass());
    technique.removePass(c.index);
    const int expected = c.removed < 0 ? c.passes : c.passes - 1;
    ASSERT_EQ(technique.getPassCount(), expected) << c.index;
    // Walks the passes as they were added, while kept counts the survivors. With pass 1 of three
    // removed, pass 0 is expected at position 0 and pass 2 at position 1, so the order of the
    // others must hold.
    for (int i = 0, kept = 0; i < c.passes; ++i) {
      if (i == c.removed) continue;
      EXPECT_EQ(technique.getPass(kept++), passes[i]) << c.index;
    }
    EXPECT_EQ(technique.getPass(technique.getPassCount()), nullptr);
  }
}

TEST_F(MaterialModelTest, PassesKeepTheirAddressesWhileOthersAreAdded) {
  Technique2 technique;
  Pass2* first = technique.addPass();
  first->_nStageCount = 2;
  // Enough additions to make a growing array reallocate. Passes stored in it by value would move,
  // and the pointer taken above would dangle.
  for (int i = 0; i < 64; ++i) technique.addPass();
  // A factory that keeps its first pass while it adds more writes it safely.
  first->_nCullMode = 2;
  EXPECT_EQ(technique.getPass(0), first);
  EXPECT_EQ(technique.getPass(0)->_nCullMode, 2);
  EXPECT_EQ(first->_owner, &technique);
}

// A shared handle keeps a pass alive after its technique lets go of it. The technique must
// therefore clear the back pointer both in removePass and in its destructor, or getSkin would
// follow a pointer to a dead object.
TEST_F(MaterialModelTest, APassHeldBeyondItsTechniqueLosesItsOwner) {
  std::shared_ptr<Pass2> held;
  {
    Technique2 technique;
    technique.addPass();
    held = technique.passHandle(0);
    technique.addPass();
    held = technique.passHandle(1);
    technique.removePass(1);
    EXPECT_EQ(held->_owner, nullptr);
    // Pass 0 is still in the technique when the block ends, so this handle tests the destructor;
    // the one before it tested removal.
    held = technique.passHandle(0);
  }
  EXPECT_EQ(held->_owner, nullptr);
  EXPECT_EQ(held->getSkin(), nullptr);
}

TEST_F(MaterialModelTest, TechniquesAreFoundByInternedName) {
  Skin2::Ref skin = newSkin();
  ASSERT_TRUE(skin);
  Technique2* first = skin->addNewTech("default");
  // A separate buffer with the same characters shows that names match by content, not by the
  // address of the caller's string.
  std::string again = "default";
  EXPECT_EQ(skin->addNewTech(again.c_str()), first);
  EXPECT_EQ(skin->getTech("default"), first);
  EXPECT_EQ(skin->getTech("never_added"), nullptr);
  EXPECT_EQ(orvix::engine::Skin2Config::getInstance().findName("never_added"), nullptr)
      << "a look-up does not intern";
  // A null name stands for the default technique.
  EXPECT_EQ(skin->getTech(nullptr), first);
  EXPECT_EQ(skin->getTechCount(), 1u);
  EXPECT_EQ(first->getName(), orvix::engine::Skin2Config::getInstance().defaultName());
  EXPECT_EQ(first->_owner, skin.get());
}

// The priority is written to the passes that exist and also kept by their technique for passes
// added later. A technique made afterwards does not inherit it and starts from 0.
TEST_F(MaterialModelTest, TexturePriorityReachesExistingAndLaterPassesOnly) {
  Skin2::Ref skin = newSkin();
  Technique2* technique = skin->addNewTech("default");
  Pass2* before = technique->addPass();
  skin->setTexturePriority(5);
  Pass2* after = technique->addPass();
  for (uint32_t i = 0; i < Pass2::kStages; ++i) {
    EXPECT_EQ(before->getTextureDef(i)->_texturePriority, 5);
    EXPECT_EQ(after->getTextureDef(i)->_texturePriority, 5);
  }
  Technique2* later = skin->addNewTech("shadow");
  EXPECT_EQ(later->addPass()->getTextureDef(0)->_texturePriority, 0);
}

TEST_F(MaterialModelTest, CopiedTechniquesShareDeviceObjects) {
  AutoRef<StateTexture> texture = device_->add("$stone.dds");
  AutoRef<StateProgram> program = device_->addProgram("vs");
  Technique2 original;
  Pass2* pass = original.addPass();
  pass->_nStageCount = 1;
  pass->getTextureDef(0)->addFile("$stone.dds");
  pass->_sGPUProgram2VS = "vs";
  ASSERT_EQ(pass->loadToDevice(nullptr, nullptr), 3u);
  // Taken after loading, so the count already includes the original pass's own reference; whatever
  // the copy adds must be gone again after its block.
  const int32_t held = texture->getRefCount();
  {
    Technique2 copy(original);
    EXPECT_EQ(copy.getPass(0)->stageTexture(0).get(), texture.get());
    EXPECT_EQ(copy.getPass(0)->_vertexProgram.get(), program.get());
    EXPECT_EQ(copy.getPass(0)->_owner, &copy);
    EXPECT_GT(texture->getRefCount(), held);
  }
  EXPECT_EQ(texture->getRefCount(), held);
  EXPECT_EQ(pass->stageTexture(0).get(), texture.get());
  EXPECT_EQ(pass->_vertexProgram.get(), program.get());
}

// The source material's reference goes at the end of the inner block, so the checks run on what
// the target holds itself. Each copied pass must lead to the target's material and not to the one
// it came from.
TEST_F(MaterialModelTest, AssignedPassesBelongToTheAssigningMaterial) {
  Skin2::Ref mine = newSkin();
  Technique2* target = mine->addNewTech("default");
  {
    Skin2::Ref other = newSkin();
    Technique2* source = other->addNewTech("default");
    source->addPass();
    source->addPass();
    source->_bEnableCartoon = true;
    target->assign(*source);
  }
  ASSERT_EQ(target->getPassCount(), 2);
  EXPECT_TRUE(target->_bEnableCartoon);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(target->getPass(i)->getSkin(), mine.get());
  EXPECT_EQ(target->getName(), orvix::engine::Skin2Config::getInstance().defaultName());
}

}  // namespace
}  // namespace orvix::test
