// Entering the sample world, measured in the same run against a plain way
// of reading the same files: from the world entry (29) received by the game
// object to the map-loaded request (33) handed to the connection, with no
// minimum loading time, the level's scene read by the engine's scene reader
// into nodes whose models load with it (loads are synchronous here; the
// skins' textures go to a recording device), against TinyXML's parse of
// the same scene plus plain reads of the models, skins, texture maps,
// textures and pictures it reaches (aim: at most 4 times). The files are
// the generated sample set's. Google Benchmark measures each way; then ten
// alternating rounds give medians and their ratio. Meaningful in a release
// build; BENCH_LOG set shows the kernel's log.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/characters/actor_lua_script.h"
#include "client/characters/actor_move.h"
#include "client/characters/character_script.h"
#include "client/data/data_files.h"
#include "client/game/messages/login_messages.h"
#include "client/game/world/game_fakes.h"
#include "client/scripts/load_const_values.h"
#include "client_sample.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/scene_startup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/scene_io.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/ability_cache.h"
#include "zephrin/formula_manager.h"

namespace {

namespace fs = std::filesystem;
using cvgame::world::test::Recorder;

// The sample's two world maps, entered in turn so that every entry loads a
// level: map 1, the field, and map 3, the meadow.
struct SampleMap {
  int32_t id;
  const char* scene;
  const char* folder;
  std::vector<const char*> models;
};
const SampleMap kMaps[2] = {{1, "/data/level/field/field.3sg", "level/field", {"ground", "box"}},
                            {3, "/data/level/meadow/meadow.3sg", "level/meadow", {"ground"}}};

// The generated sample set, its data folder mounted at /data.
struct SampleData {
  SampleData() {
    if (std::getenv("BENCH_LOG") == nullptr) orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::sample::ClientSampleOptions options;
    options.templates = ORVIX_CLIENT_SAMPLE_TEMPLATES;
    options.out = dir.file("out");
    orvix::sample::ClientSampleResult result;
    std::string error;
    if (!orvix::sample::GenerateClientSample(options, result, error)) {
      std::fprintf(stderr, "the sample set was not written: %s\n", error.c_str());
      std::exit(1);
    }
    data = fs::path(options.out) / "pv_1.0.0.1" / "data";
    q5Kernel_CreateDirectory("/data");
    q5Kernel_MountVFS("/data", orvix::kernel::VFS_TYPE_PHYSICS, data.string().c_str());
    cvdata::SetDataDirectory("/data/config/");
    // The scene's classes, as the client's start-up registers them.
    orvix::glrender::RegisterRenderClasses();
    orvix::engine::installSceneStartHooks();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    // Each map's scene and the files its models reach, for the plain reads.
    for (size_t m = 0; m < 2; ++m) {
      scenes[m] = (data / (std::string(kMaps[m].scene).substr(6))).string();
      for (const char* model : kMaps[m].models)
        for (const char* kind : {".kfm", ".skin", ".texmap", ".texture", ".png"})
          named[m].push_back((data / kMaps[m].folder / (std::string(model) + kind)).string());
    }
  }
  orvix::test::TempDir dir;
  fs::path data;
  std::string scenes[2];
  std::vector<std::string> named[2];
};

SampleData& sample() {
  static SampleData instance;
  return instance;
}

// The game object on a recording view port, connection and loading
// dialog, whose level table has the sample's map 1 and whose scene load
// is the engine's scene reader.
struct Entry {
  Entry() {
    sample();
    // The script classes of the game and of its characters, the ability
    // cache's functions, and the sample's client script with the actor
    // table, whose functions the characters take from the script values.
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    cvgame::world::registerGameScript(L);
    orvix::script::regObjectScript(L);
    orvix::script::regMathTypes(L);
    orvix::engine::registerNodeScripts(L);
    orvix::engine::RegisterCharacterScripts(L);
    orvix::engine::RegisterCharacterNodeScripts(L);
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    client::characters::regActorMoveLua(L);
    zephrin::regAbilityLua();
    const std::string script = std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/script/entry.lua";
    if (luaL_dofile(L, script.c_str()) != 0) {
      std::fprintf(stderr, "the sample's client script did not run: %s\n", lua_tostring(L, -1));
      std::exit(1);
    }
    client::scripts::loadLuaConstValue();
    cvgame::world::GameServices services;
    services.view = &view;
    services.points = &points;
    services.formulas = &formulas;
    services.connection = &connection;
    services.loading = &loading;
    services.levelOf = [](int32_t mapId) -> std::optional<cvgame::world::LevelInfo> {
      for (const SampleMap& map : kMaps)
        if (map.id == mapId) return cvgame::world::LevelInfo{map.scene, true, 0.0f};
      return std::nullopt;
    };
    services.loadScene = [this](const std::string& file, orvix::engine::Node* level,
                                const std::function<void(int32_t)>&) {
      auto* group = dynamic_cast<orvix::engine::Group*>(level);
      return group != nullptr &&
             orvix::engine::SceneIO::instance().loadScene(&device, file.c_str(), group);
    };
    game = std::make_unique<cvgame::world::CGame>(services);
    view.game = game.get();
    info.handle = orvix::kernel::bxMPID{77, 88};
    for (size_t m = 0; m < 2; ++m) messages[m] = entryMessage(kMaps[m].id);
  }
  // A full entry to the map at the sample's spawn point.
  static cvgame::msg::Bytes entryMessage(int32_t mapId) {
    cvgame::msg::PlayerLogin login;
    login.user = {{5, 6}};
    login.role = {{7, 8}};
    login.setRecordU32(19, 4242);
    cvgame::msg::setFieldText(reinterpret_cast<char*>(login.record) + 6, 31, "Sample");
    login.setRecordU8(56, 1);
    login.setRecordU8(57, 1);
    login.setRecordU16(228, static_cast<uint16_t>(mapId));
    login.setRecordF32(234, 10.0f);
    login.setRecordF32(242, 10.0f);
    login.setRecordU32(294, 1);
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(login, bytes);
    return bytes;
  }
  // The entry to the next map, until 33 is handed to the connection; the
  // requests sent.
  size_t enter() {
    const cvgame::msg::Bytes& message = messages[next];
    next = 1 - next;
    connection.sent.clear();
    game->handleMessage(static_cast<uint16_t>(message[0] | message[1] << 8), &info, message.data(),
                        static_cast<uint32_t>(message.size()));
    return connection.sent.size();
  }
  Recorder recorder;
  orvix::test::RecordingDevice device;
  cvgame::world::test::RecordingViewPort view{recorder};
  cvgame::world::test::RecordingConnection connection{recorder};
  cvgame::world::test::RecordingLoading loading{recorder};
  cvgame::world::GamePoints points;
  zephrin::FormulaManager formulas;
  orvix::netio::NetInfo info;
  cvgame::msg::Bytes messages[2];
  size_t next = 0;
  std::unique_ptr<cvgame::world::CGame> game;
};

Entry& entry() {
  static Entry instance;
  return instance;
}

size_t enterTheWorld() { return entry().enter(); }

std::string readWhole(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

// The same maps in the same turn as the entries.
size_t parseAndRead() {
  static size_t next = 0;
  const size_t m = next;
  next = 1 - next;
  TiXmlDocument document;
  const std::string scene = readWhole(sample().scenes[m]);
  document.Parse(scene.c_str());
  size_t total = document.FirstChildElement("node") != nullptr ? 1 : 0;
  for (const std::string& name : sample().named[m]) total += readWhole(name).size();
  return total;
}

void run(benchmark::State& state, size_t (*work)()) {
  sample();
  entry();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, EnterTheWorld, enterTheWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, TinyXmlAndReads, parseAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The entries work before they are timed: each hands 33 to the
  // connection, and the level holds its scene's nodes (the field's level
  // configuration, ground, three boxes and landscape; the meadow's
  // configuration and ground).
  for (const size_t expected : {size_t{6}, size_t{2}, size_t{6}}) {
    if (entry().enter() != 1) {
      std::fprintf(stderr, "an entry did not hand 33 to the connection\n");
      return 1;
    }
    const auto* level = dynamic_cast<orvix::engine::Group*>(entry().view.level_);
    const size_t nodes = level != nullptr ? level->children().size() : 0;
    if (nodes != expected) {
      std::fprintf(stderr, "the level holds %zu nodes, not %zu\n", nodes, expected);
      return 1;
    }
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times:\n");
  reporter.printRatio("world entry / TinyXML + reads", "run/EnterTheWorld", "run/TinyXmlAndReads");
  std::printf("\nTen alternating rounds:\n");
  orvix::bench::AlternatingRounds("world entry / TinyXML + reads", enterTheWorld, parseAndRead);
  benchmark::Shutdown();
  return 0;
}
