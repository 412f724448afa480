// The engine's entries of the census of registration points.
#include "orvix/engine/engine_points.h"

#include <array>
#include <cstddef>

#include "orvix/kernel/kernel_hooks.h"
#include "orvix/kernel/points.h"

namespace orvix::engine {
namespace {

using orvix::kernel::DeclarePoint;

using StepPoint = orvix::kernel::PointDeclaration;

// The rows must stand in the order of the TeardownStep enumerators, because stepName uses the
// enumerator's value as the index. The size comes from kCount, so a surplus row does not compile,
// while a forgotten one does and leaves an empty entry at the end.
constexpr std::array<StepPoint, static_cast<size_t>(TeardownStep::kCount)> kTeardownPoints{{
    {"TeardownStep.kIconImage", "the item icons' images"},
    {"TeardownStep.kEffects", "the scene effects"},
    {"TeardownStep.kCharacterCaches", "the characters' caches"},
    {"TeardownStep.kWater", "the water surfaces"},
    {"TeardownStep.kShadowEnvironmentVariants",
     "the dynamic shadows, the environment map and the material variants"},
    {"TeardownStep.kHighlightMaterials", "the highlight glow"},
    {"TeardownStep.kGuiManager", "the interface toolkit"},
    {"TeardownStep.kTextTextures", "the interface toolkit's text textures"},
    {"TeardownStep.kGlyphFonts", "the interface toolkit's glyph fonts"},
    {"TeardownStep.kTerrainPatches", "the terrain"},
    {"TeardownStep.kCharacterPools", "the characters' pools"},
    {"TeardownStep.kMusic", "the background music"},
    {"TeardownStep.kAudio", "the sound device"},
}};

// The same rule holds here for the order of EngineScriptStep. The names are what
// EngineScriptStepPointName returns, so a renamed row changes its result too.
constexpr std::array<StepPoint, static_cast<size_t>(EngineScriptStep::kCount)> kScriptStepPoints{{
    {"EngineScriptStep.kEffects", "the scene effects' script class"},
    {"EngineScriptStep.kWidget", "the interface toolkit's widget class"},
    {"EngineScriptStep.kDialogs", "the interface toolkit's dialog classes"},
    {"EngineScriptStep.kPopupMenu", "the popup menu's script class"},
    {"EngineScriptStep.kPostEffects", "the post effects' script functions"},
}};

// A frame step is filled while its member holds a function.
template <typename Member>
void declareFrameStep(const char* name, const char* feature, Member ViewFrameHooks::*member) {
  // Hands over the accessor and the member pointer instead of the hook's present value, so
  // declaring a step does not require it to be filled already. The template parameter lets steps
  // with different signatures, such as shadowCollect with a camera and shadowDraw without one,
  // share this function.
  orvix::kernel::DeclareMemberPoint(name, feature, &GetViewFrameHooks, member);
}

// The names are written by hand beside the member pointers, and the compiler does not compare the
// two; a renamed or added member needs its line changed here as well.
void declareFrameSteps() {
  declareFrameStep("ViewFrameHooks.effectsUpdate", "the scene effects",
                   &ViewFrameHooks::effectsUpdate);
  declareFrameStep("ViewFrameHooks.musicUpdate", "the background music",
                   &ViewFrameHooks::musicUpdate);
  declareFrameStep("ViewFrameHooks.audioUpdate", "the sound sources", &ViewFrameHooks::audioUpdate);
  declareFrameStep("ViewFrameHooks.waterClearVisible", "the water surfaces",
                   &ViewFrameHooks::waterClearVisible);
  // This step, shadowPrepare and shadowDraw are the three that InstallDynamicShadowMaps fills,
  // hence their common feature text.
  declareFrameStep("ViewFrameHooks.shadowCollect", "the dynamic shadows",
                   &ViewFrameHooks::shadowCollect);
  declareFrameStep("ViewFrameHooks.environmentCollect", "the environment map",
                   &ViewFrameHooks::environmentCollect);
  declareFrameStep("ViewFrameHooks.waterCollect", "the water surfaces",
                   &ViewFrameHooks::waterCollect);
  declareFrameStep("ViewFrameHooks.shadowPrepare", "the dynamic shadows",
                   &ViewFrameHooks::shadowPrepare);
  declareFrameStep("ViewFrameHooks.waterPrepare", "the water surfaces",
                   &ViewFrameHooks::waterPrepare);
  declareFrameStep("ViewFrameHooks.shadowDraw", "the dynamic shadows", &ViewFrameHooks::shadowDraw);
  declareFrameStep("ViewFrameHooks.environmentDraw", "the environment map",
                   &ViewFrameHooks::environmentDraw);
  declareFrameStep("ViewFrameHooks.waterDraw", "the water surfaces", &ViewFrameHooks::waterDraw);
  declareFrameStep("ViewFrameHooks.foggedOptimizeCheck", "the fogged materials' check",
                   &ViewFrameHooks::foggedOptimizeCheck);
  declareFrameStep("ViewFrameHooks.createGlowMaterials", "the highlight glow",
                   &ViewFrameHooks::createGlowMaterials);
}

// N is deduced from the table, so one function serves both tables and its bound follows their
// size.
template <size_t N>
const char* stepName(const std::array<StepPoint, N>& points, int index) {
  // The sign is tested before the cast to an unsigned type. kCount equals N and so gives the empty
  // string, as does any other value outside the table.
  return index >= 0 && static_cast<size_t>(index) < N ? points[index].name : "";
}

}  // namespace

// The result points to static text: the caller does not free it and may keep it.
const char* TeardownStepPointName(TeardownStep step) {
  return stepName(kTeardownPoints, static_cast<int>(step));
}

const char* EngineScriptStepPointName(EngineScriptStep step) {
  return stepName(kScriptStepPoints, static_cast<int>(step));
}

// Declares the points only and fills none of them.
void DeclareEnginePoints() {
  declareFrameSteps();
  orvix::kernel::DeclarePoints(kTeardownPoints);
  orvix::kernel::DeclarePoints(kScriptStepPoints);
  // The lambda asks for the sink when it is called, so a sink set after this declaration still
  // counts.
  DeclarePoint("ViewInputSink", "the interface toolkit's input",
               [] { return GetViewInputSink() != nullptr; });
  // Declared with a name and a feature only: unlike the points around them, the two report entries
  // bring no test of whether they are filled.
  DeclarePoint("ViewReportHooks.characters", "the characters' report");
  DeclarePoint("ViewReportHooks.gui", "the interface toolkit's report");
  // Tests the hook's pointer on each call, as the sink's test does, so the script runtime may fill
  // it later.
  DeclarePoint("KernelScriptHooks.allocScriptStateSlot", "the script runtime", [] {
    return orvix::kernel::GetKernelScriptHooks().allocScriptStateSlot != nullptr;
  });
  DeclarePoint("KernelScriptHooks.shutdownScriptManager", "the script runtime", [] {
    return orvix::kernel::GetKernelScriptHooks().shutdownScriptManager != nullptr;
  });
}

}  // namespace orvix::engine
