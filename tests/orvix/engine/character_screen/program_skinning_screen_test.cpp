// The NPC of the character screen tests drawn through the vertex-program
// path on the OpenGL device: the material variant of the test data adds a
// technique "skinning" whose pass runs a hand-written HLSL skinning program
// (the skinned stream and "mPalette"), and the render configuration's
// technique for the character kinds picks it or the program-free one. At
// two animation times both paths draw the same picture: the lit pixels
// match within two pixels along edges and the colours inside are the
// skin's in both.
#include <iostream>

#include "gl_device/gl_gpu_program.h"
#include "npc_screen_fixture.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/technique2.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// One frame as both masks and colours.
struct NpcFrame {
  Mask lit;
  std::vector<uint8_t> colours;  // BGRA from the bottom left
};

// Whether two BGRA pixels differ by more than the tolerance in a channel.
bool ColourDiffers(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t pixel) {
  for (size_t c = 0; c < 3; ++c)
    if (std::abs(int{a[4 * pixel + c]} - int{b[4 * pixel + c]}) > 8) return true;
  return false;
}

class CharacterProgramScreen : public CharacterScreen {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CharacterScreen::SetUp());
    InstallGPUProgramScripts();
    Skin2Config& config = Skin2Config::getInstance();
    for (uint32_t kind : kCharacterKinds) saved_.push_back(config.GetTechName(kind));
    ASSERT_TRUE(LuaUtil::DoFile("/skin2/character/character_program_materials.lua"));
  }
  void TearDown() override {
    Skin2Config& config = Skin2Config::getInstance();
    for (size_t i = 0; i < saved_.size(); ++i) config.SetTechName(kCharacterKinds[i], saved_[i]);
    // The program-free factories again, for the suites after this one.
    EXPECT_TRUE(LuaUtil::DoFile("/skin2/character/character_materials.lua"));
    CharacterScreen::TearDown();
  }

  // A frame drawn with the technique, once it has settled, and whether
  // the batches drew through the path it asks for.
  NpcFrame frameThrough(const char* technique) {
    for (uint32_t kind : kCharacterKinds) Skin2Config::getInstance().SetTechName(kind, technique);
    // Settles twice: a switched technique loads its program on the first
    // frames, and drawing reads the palettes of the frame before.
    settled();
    NpcFrame drawn;
    drawn.lit = settled();
    drawn.colours = view_.colours;
    EXPECT_TRUE(drewThrough(std::string(technique) == "skinning")) << technique;
    return drawn;
  }
  // Whether every batch drew through the path asked for: the skinned
  // stream alone (no plain positions the fixed function could draw) with
  // palettes in the set that drawing reads and a linked program in the
  // technique's first pass, or the processor's positions and no program.
  ::testing::AssertionResult drewThrough(bool programPath) {
    auto* renderer = dynamic_cast<CharacterRenderCommon*>(npc_->getRenderer());
    if (renderer == nullptr || renderer->batches().empty())
      return ::testing::AssertionFailure() << "no batches";
    for (auto& [slot, batch] : renderer->batches()) {
      if (batch->usesSkinnedStream() != programPath)
        return ::testing::AssertionFailure()
               << "slot " << slot << " skinned stream " << batch->usesSkinnedStream();
      Technique2* technique = batch->getMaterial()->getChosenTechnique();
      Pass2* first = technique != nullptr ? technique->getPass(0) : nullptr;
      if (first == nullptr) return ::testing::AssertionFailure() << "slot " << slot << " no pass";
      auto* program = dynamic_cast<orvix::glrender::OGL_GPUProgram2*>(first->_vertexProgram.get());
      if (!programPath) {
        if (first->_vertexProgram)
          return ::testing::AssertionFailure() << "slot " << slot << " has a program";
        continue;
      }
      if (program == nullptr || program->GetProgramObject() == 0)
        return ::testing::AssertionFailure() << "slot " << slot << " no linked program";
      if (program->getConstant("mPalette") == nullptr)
        return ::testing::AssertionFailure() << "slot " << slot << " no palette constant";
      if (batch->patchCount() < 1 || batch->paletteCount(CharRenderDatas::drawSet()) < 1)
        return ::testing::AssertionFailure() << "slot " << slot << " no palettes drawn";
      if (batch->getVertexCount() == 0)
        return ::testing::AssertionFailure() << "slot " << slot << " no skinned vertices";
    }
    return ::testing::AssertionSuccess();
  }
  // Pixels lit in one frame and not in the other; each must lie within two
  // pixels of the processor frame's edge. Inside both, the colours agree.
  int compare(const NpcFrame& processor, const NpcFrame& program, const char* when) {
    int mismatched = 0, offEdge = 0, inside = 0, otherColour = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const size_t i = static_cast<size_t>(y * kSide + x);
        if (processor.lit[i] != program.lit[i]) {
          ++mismatched;
          if (!NearValue(processor.lit, x, y, 0) || !NearValue(processor.lit, x, y, 1)) ++offEdge;
          continue;
        }
        if (!processor.lit[i] || NearValue(processor.lit, x, y, 0)) continue;
        ++inside;
        if (ColourDiffers(processor.colours, program.colours, i)) ++otherColour;
      }
    std::cout << "[ figures  ] " << when << ": " << mismatched << " mismatching pixels of "
              << Count(processor.lit) << " lit, " << inside << " inner pixels compared\n";
    RecordProperty(std::string("mismatched_") + when, mismatched);
    EXPECT_EQ(offEdge, 0) << when;
    EXPECT_GT(inside, 30) << when;
    EXPECT_EQ(otherColour, 0) << when;
    return mismatched;
  }

  static constexpr uint32_t kCharacterKinds[2] = {6, 13};
  std::vector<const char*> saved_;
};

TEST_F(CharacterProgramScreen, TheSkinningProgramDrawsTheProcessorPathsPicture) {
  ASSERT_NO_FATAL_FAILURE(openScene());
  view_.updateScene(2, 0.05f);
  const NpcFrame restProcessor = frameThrough("default");
  const NpcFrame restProgram = frameThrough("skinning");
  const Mask restMask = CoverageMask(npc_->getModel());
  EXPECT_GT(Count(restMask), 200) << "the figure is on screen";
  EXPECT_LE(MaskMismatches(restProgram.lit, restMask), 0);
  EXPECT_LE(compare(restProcessor, restProgram, "time1"), 12);

  // A quarter of the swing: the program path first this time.
  view_.updateScene(3, 0.5f);
  const NpcFrame swungProgram = frameThrough("skinning");
  const NpcFrame swungProcessor = frameThrough("default");
  const Mask swungMask = CoverageMask(npc_->getModel());
  EXPECT_LE(MaskMismatches(swungProgram.lit, swungMask), 0);
  EXPECT_LE(compare(swungProcessor, swungProgram, "time2"), 12);
  // The arm moved between the times in the program's frames too.
  int changed = 0;
  for (size_t i = 0; i < restProgram.lit.size(); ++i)
    changed += restProgram.lit[i] != swungProgram.lit[i];
  EXPECT_GT(changed, 20);
}

}  // namespace
}  // namespace orvix::test
