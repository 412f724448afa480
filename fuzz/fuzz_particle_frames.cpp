// Attribute texts of the particle emitter ("key=text" lines, read as a
// scene file's node element reads them), then a fixed run of frames of
// 0.02, 0.5 and 1/60 s with a collection after each on a recording
// collector. Invariants: the streams never hold more than six vertices for
// each of the most particles a node may hold; each queued batch draws two
// triangles per particle written, which is at most the capacity and the
// particles alive; with every float attribute finite and within ±1e6 no
// vertex written is infinite or not a number.
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine_fuzz_world.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/resource.h"
#include "support/recording_collector.h"

namespace {

using orvix::engine::Nparticlesys;
using orvix::kernel::AttribValue;

constexpr float kTame = 1e6f;

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "particle frame invariant broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// Every float the attributes hold is finite and within ±kTame.
bool tame(Nparticlesys& node) {
  const int32_t count = q5Kernel_GetAttribCount("Nparticlesys");
  for (int32_t i = 0; i < count; ++i) {
    AttribValue value;
    const char* key = q5Kernel_GetAttribName("Nparticlesys", i);
    if (key == nullptr || !q5Kernel_GetObjectAttrib(&node, key, value)) continue;
    if (const float* f = value.get<float>(); f != nullptr && !(std::fabs(*f) <= kTame))
      return false;
    const uint32_t code = value.type();
    const int floats = code == orvix::kernel::ATTRIB_VEC2   ? 2
                       : code == orvix::kernel::ATTRIB_VEC3 ? 3
                       : code == orvix::kernel::ATTRIB_VEC4 ? 4
                                                            : 0;
    const auto* data = reinterpret_cast<const float*>(value.argumentPointer());
    for (int k = 0; k < floats; ++k)
      if (!(std::fabs(data[k]) <= kTame)) return false;
    if (const auto* pairs = value.get<std::vector<orvix::kernel::AttribVec2>>())
      for (const auto& pair : *pairs)
        if (!(std::fabs(pair.v[0]) <= kTame) || !(std::fabs(pair.v[1]) <= kTame)) return false;
  }
  return std::fabs(node.getDuration()) <= kTame && std::fabs(node.getStartTime()) <= kTame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orvix::engine::Skin::Ref skin = [] {
    startEngineClassesForFuzzing();
    orvix::glrender::RegisterTexMapClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::engine::Skin::Ref made(q5Kernel_CreateObject("Skin", "/fuzz/particle.skin"));
    made->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    return made;
  }();
  orvix::kernel::CSeedRand(1);
  orvix::engine::g_fEffectDensity = 1.0f;
  orvix::utils::AutoRef<Nparticlesys> node(q5Kernel_CreateObject("Nparticlesys"));
  node->setUpdateEnabled(true);

  // "key=text" lines; an array key takes its items after further '=' signs.
  TiXmlElement element("node");
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    const std::string key(line.substr(0, equals));
    // Keys as files hold them: letters, digits and '_' (the reader's element
    // takes no other names).
    if (!std::all_of(key.begin(), key.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; }))
      continue;
    std::string_view value = line.substr(equals + 1);
    value = value.substr(0, value.find('\0'));
    if (key == "AlphaValues") {
      for (int n = 0; n < 16 && !value.empty(); ++n) {
        const size_t cut = value.find('=');
        TiXmlElement item(key.c_str());
        item.SetAttribute("value", std::string(value.substr(0, cut)).c_str());
        element.InsertEndChild(item);
        value = cut == std::string_view::npos ? std::string_view() : value.substr(cut + 1);
      }
    } else if (key != "Skin" && key != "Skin2") {
      element.SetAttribute(key.c_str(), std::string(value).c_str());
    }
  }
  node->loadAttribute(&element);
  node->setSkin("/fuzz/particle.skin");
  const bool finiteAttributes = tame(*node);

  const float frames[] = {0.02f, 0.5f, 1.0f / 60.0f, 0.02f, 0.5f, 1.0f / 60.0f};
  const size_t streamLimit = 6u * Nparticlesys::kMaxCapacity;
  for (float dt : frames) {
    node->update(0, dt);
    orvix::test::RecordingCollector collector;
    node->collectRenderDatas(nullptr, &collector);
    if (node->_positions.size() > streamLimit || node->_colors.size() > streamLimit ||
        node->_texCoords2[0].size() > streamLimit)
      fail("a stream beyond the cap", std::to_string(node->_positions.size()));
    if (collector.batches.empty()) continue;
    const auto& batch = collector.batches.back();
    const uint32_t drawn = std::min<uint32_t>(static_cast<uint32_t>(node->particles().size()),
                                              static_cast<uint32_t>(node->capacity()));
    if (batch.triangles != 2 * drawn)
      fail("not two triangles per particle drawn", std::to_string(batch.triangles));
    if (!finiteAttributes) continue;
    for (uint32_t v = 0; v < 6 * drawn; ++v) {
      const auto& p = batch.positions[v];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        fail("a vertex not finite from finite attributes", std::to_string(v));
    }
  }
  orvix::engine::SEMgr::instance().clear();
  return 0;
}
