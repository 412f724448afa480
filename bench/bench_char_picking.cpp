// The game's pick of the character under the mouse against ODE's ray
// tests, measured in the same run: CGame::pickCharUnderMouse on a headless
// game with 300 NPCs standing on a level plane in bodies of two looks (the
// box of the model transform each NPC's actor script answers as
// "getTransform", the pick box), the ground's distance along the ray answered
// by that plane, against a dRay collided with 300 dBox geoms of the same
// sizes and places plus one dPlane, keeping the nearest hit in front of
// the ground (aim: at most 2 times). Both give the same answer, checked
// before timing. Google Benchmark measures each way; then ten alternating
// rounds of 2,000 picks each give medians and their ratio. Meaningful in a
// release build.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <lauxlib.h>
#include "alternating_rounds.h"

#include <luabind/luabind.hpp>

#include "client/characters/char_model_config.h"
#include "client/characters/display_figure.h"
#include "client/game/world/game_fakes.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/ntransform.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/math/matrix44f.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/object_script.h"
#include "support/char_look_writer.h"
#include "support/engine_simple_character.h"
#include "timing_reporter.h"
#include "zephrin/formula_manager.h"

namespace {

using orvix::math::Vector3f;

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr int kNpcs = kColumns * kRows;
constexpr float kSpacing = 2.0f;
constexpr int kPicksPerRound = 2000;

// The pointer's ray: low over the crowd along its middle column, through
// twelve NPCs' boxes (the first ones' tops pass under it) and on to the
// ground behind them.
Vector3f rayOrigin() { return {20.1f, 2.45f, -6.0f}; }
Vector3f rayDirection() {
  const Vector3f to(20.0f - 20.1f, 1.0f - 2.45f, 30.0f + 6.0f);
  const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
  return {to.x / length, to.y / length, to.z / length};
}

// The level ground y = 0 along the ray; the largest float when it is not met.
float groundAlong(const Vector3f& origin, const Vector3f& direction, float length) {
  if (!(direction.y < 0.0f)) return std::numeric_limits<float>::max();
  const float distance = -origin.y / direction.y;
  return distance <= length ? distance : std::numeric_limits<float>::max();
}

// The headless game with its 300 NPCs and the same boxes as ODE geoms.
struct Crowd {
  Crowd() {
    orvix::engine::startCollisionLibrary();
    // The view port's scene classes put a stand-in under "Ncharsimple".
    orvix::test::UseEngineSimpleCharacter();
    // Look 1 two high, look 2 of the default height on a scale of 1.5.
    client::characters::LoadCharModelConfigText(
        orvix::test::CharLookWriter()
            .look({{"id", "1"}, {"height", "2"}, {"file", "/data/char/one.charsimple"}})
            .look({{"id", "2"}, {"scale", "1.5"}, {"file", "/data/char/two.charsimple"}})
            .text());
    // A frame's tick other than the nodes' first: their boxes are worked
    // out once, as in the first frame of the running client.
    orvix::glrender::g_FrameTick = 1;
    // The actors' scripts answer their model transforms from a table.
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    orvix::script::regObjectScript(L);
    orvix::engine::registerNodeScripts(L);
    LuaManager::getInstance()->DoString("pickModels = {}");
    cvgame::world::GameServices services;
    services.view = &view;
    services.points = &points;
    services.formulas = &formulas;
    services.groundDistance = groundAlong;
    game = std::make_unique<cvgame::world::CGame>(services);
    view.rayGiven_ = true;
    view.rayOrigin_ = rayOrigin();
    view.rayDirection_ = rayDirection();
    ray = dCreateRay(nullptr, 300);
    plane = dCreatePlane(nullptr, 0, 1, 0, 0);
    for (int i = 0; i < kNpcs; ++i) addNpc(i);
  }
  void addNpc(int i) {
    auto* npc = new cvgame::world::test::NotedChar(
        recorder, "npc " + std::to_string(i),
        orvix::kernel::bxMPID{static_cast<uint32_t>(1000 + i), 2});
    npc->_vPosition = Vector3f(static_cast<float>(i % kColumns) * kSpacing, 0.0f,
                               static_cast<float>(i / kColumns) * kSpacing);
    game->addNPC(npc);
    game->showCharLook(npc, game->m_lpNodeNPC.get(), 1 + i % 2, nullptr);
    if (npc->_pModelConfig == nullptr || npc->_transform == nullptr) {
      std::fprintf(stderr, "bench_char_picking: NPC %d has no look\n", i);
      std::exit(1);
    }
    // The model's box: the look's height and the figure's width, scaled by
    // the look, standing on the NPC's feet.
    const client::characters::CharModelConfig& look = *npc->_pModelConfig;
    const float height =
        (look._fHeight > 0.0f ? look._fHeight : client::characters::kFigureDefaultHeight) *
        look._vScale3[1];
    const float width = client::characters::kFigureWidth * std::fabs(look._vScale3[0]);
    const float depth = client::characters::kFigureWidth * std::fabs(look._vScale3[2]);
    orvix::utils::AutoRef<orvix::engine::Ntransform> model(q5Kernel_CreateObject("Ntransform"));
    orvix::engine::Box& shape = model->box();
    shape.center[1] = height / 2;
    shape.extent[0] = width / 2;
    shape.extent[1] = height / 2;
    shape.extent[2] = depth / 2;
    model->setBoundsDirty(false);
    model->setMatrix(model->getMatrix());  // its box in its parent's space too
    npc->Append(model.get());
    // The NPC's place, and the world matrices the scene pass would hand
    // down from it (the headless game runs none).
    npc->_transform->setTranslation(npc->_vPosition);
    npc->_transform->setMatrix(npc->_transform->getMatrix());
    const orvix::math::Matrix44f identity;
    npc->_transform->setMatrices(identity, identity, false);
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    luabind::globals(L)["pickModels"][i + 1] = model.get();
    luaL_dostring(L, ("return {getTransform = function() return pickModels[" +
                      std::to_string(i + 1) + "] end}")
                         .c_str());
    npc->_objActor = luabind::object(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    models.push_back(model);
    dGeomID box = dCreateBox(nullptr, width, height,
                             client::characters::kFigureWidth * std::fabs(look._vScale3[2]));
    dGeomSetPosition(box, npc->_vPosition.x, npc->_vPosition.y + height / 2, npc->_vPosition.z);
    boxes.push_back(box);
    characters.push_back(npc);
  }

  cvgame::world::test::Recorder recorder;
  cvgame::world::test::RecordingViewPort view{recorder};
  cvgame::world::GamePoints points;
  zephrin::FormulaManager formulas;
  std::unique_ptr<cvgame::world::CGame> game;
  dGeomID ray = nullptr;
  dGeomID plane = nullptr;
  std::vector<dGeomID> boxes;
  std::vector<cvgame::world::CClientCharBase*> characters;
  std::vector<orvix::utils::AutoRef<orvix::engine::Ntransform>> models;
};

Crowd& crowd() {
  // Before the view port's members start the kernel.
  static const bool quiet = (orvix::bench::KeepKernelLogPrivate(), true);
  (void)quiet;
  static Crowd instance;
  return instance;
}

// The anchor's nearest box in front of the ground; -1 for none.
int odeNearest(float* distance = nullptr) {
  Crowd& c = crowd();
  const Vector3f origin = rayOrigin(), direction = rayDirection();
  dGeomRaySet(c.ray, origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
  dContactGeom contact;
  float ground = std::numeric_limits<float>::max();
  if (dCollide(c.ray, c.plane, 1, &contact, sizeof(dContactGeom)) == 1)
    ground = static_cast<float>(contact.depth);
  int nearest = -1;
  float nearestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < c.boxes.size(); ++i) {
    if (dCollide(c.ray, c.boxes[i], 1, &contact, sizeof(dContactGeom)) != 1) continue;
    if (contact.depth < nearestDistance) {
      nearest = static_cast<int>(i);
      nearestDistance = static_cast<float>(contact.depth);
    }
  }
  if (nearest < 0 || !(nearestDistance < ground)) return -1;
  if (distance != nullptr) *distance = nearestDistance;
  return nearest;
}

cvgame::world::CClientCharBase* gamePick() { return crowd().game->pickCharUnderMouse(); }

// Fails loudly unless the game picks the anchor's nearest box.
void checkSameAnswer() {
  float distance = 0;
  const int nearest = odeNearest(&distance);
  cvgame::world::CClientCharBase* picked = gamePick();
  if (nearest < 0 || picked != crowd().characters[static_cast<size_t>(nearest)]) {
    std::fprintf(stderr, "bench_char_picking: the game picks %s, ODE's nearest box is %d\n",
                 picked != nullptr ? picked->Name.c_str() : "nobody", nearest);
    std::exit(1);
  }
  int met = 0;
  dContactGeom contact;
  for (dGeomID box : crowd().boxes)
    met += dCollide(crowd().ray, box, 1, &contact, sizeof(dContactGeom));
  std::printf("Both pick %s at %.3f along the ray, which meets %d boxes.\n", picked->Name.c_str(),
              distance, met);
}

size_t gameRound() {
  size_t met = 0;
  for (int i = 0; i < kPicksPerRound; ++i) met += gamePick() != nullptr ? 1 : 0;
  return met;
}

size_t odeRound() {
  size_t met = 0;
  for (int i = 0; i < kPicksPerRound; ++i) met += odeNearest() >= 0 ? 1 : 0;
  return met;
}

void GamePick(benchmark::State& state) {
  crowd();
  for (auto _ : state) benchmark::DoNotOptimize(gamePick());
}

void OdeRayBoxes(benchmark::State& state) {
  crowd();
  for (auto _ : state) benchmark::DoNotOptimize(odeNearest());
}

BENCHMARK(GamePick)->Unit(benchmark::kMicrosecond);
BENCHMARK(OdeRayBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  checkSameAnswer();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times:\n");
  reporter.printRatio("pickCharUnderMouse / ODE", "GamePick", "OdeRayBoxes");
  std::printf("\nTen alternating rounds of %d picks among %d NPCs:\n", kPicksPerRound, kNpcs);
  orvix::bench::AlternatingRounds("pickCharUnderMouse / ODE ray tests", gameRound, odeRound);
  benchmark::Shutdown();
  return 0;
}
