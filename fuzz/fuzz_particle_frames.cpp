// Attribute texts of the particle emitter, the particle ring, the fire ring,
// the background image, the ribbon or the vertex emitter (the first byte
// picks the class, 'p' to 'u' in that order; then "key=text" lines, read
// as a scene file's node element reads them), then a fixed run of frames of
// 0.02, 0.5 and 1/60 s with a collection after each on a recording
// collector. The vertex emitter's polygon soup, whatever its "file", is a
// stand-in that serves a few fixed vertices (some normals too short to
// turn into a direction) through the vertex-source table. Invariants: the
// streams never hold more than six vertices for each of the most particles
// a node may hold (2N + 2 for the most segments of a ring or ribbon, four
// for the image); each queued batch draws two triangles per particle
// written, which is at most the capacity and the particles alive (2N for a
// fire ring or ribbon, two for the image); with every float attribute
// finite and within ±1e6 no vertex queued is infinite or not a number.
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
#include "orvix/engine/effects/nbgimage.h"
#include "orvix/engine/effects/nfirering.h"
#include "orvix/engine/effects/nparticlering.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/nparticlevertexsys.h"
#include "orvix/engine/effects/ntape.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/vertex_source.h"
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

// The vertex emitter's soup: fixed vertices, registered as it is made.
class FixedSoup : public orvix::engine::Node, public orvix::engine::VertexSource {
 public:
  FixedSoup() {
    data_._positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, -1}, {3, 3, 3}};
    data_._normals = {{0, 0, 1}, {1e-7f, 0, 0}, {3, 4, 0}, {0, 0, 0}};
    orvix::engine::registerVertexSource(this, this);
  }
  ~FixedSoup() override { orvix::engine::unregisterVertexSource(this); }
  size_t vertexDataCount() override { return 1; }
  orvix::engine::RenderDatas* vertexData(size_t index) override {
    return index == 0 ? &data_ : nullptr;
  }

 private:
  orvix::engine::RenderDatas data_;
};

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "particle frame invariant broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

bool within(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!(std::fabs(values[i]) <= kTame)) return false;
  return true;
}

// Every float the attributes hold is finite and within ±kTame.
bool tame(orvix::engine::Node& node, const char* className) {
  const int32_t count = q5Kernel_GetAttribCount(className);
  for (int32_t i = 0; i < count; ++i) {
    AttribValue value;
    const char* key = q5Kernel_GetAttribName(className, i);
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
    if (const auto* items = value.get<std::vector<orvix::kernel::AttribVec2>>())
      for (const auto& item : *items)
        if (!within(item.v, 2)) return false;
    if (const auto* items = value.get<std::vector<orvix::kernel::AttribVec4>>())
      for (const auto& item : *items)
        if (!within(item.v, 4)) return false;
    if (const auto* items = value.get<std::vector<float>>())
      if (!within(items->data(), items->size())) return false;
  }
  return true;
}

// What one class draws: its stream cap, and the triangles and vertices a
// batch must hold after a collection.
struct Drawn {
  size_t streamLimit;
  uint32_t triangles;
  uint32_t vertices;
};

template <class T>
Drawn squaresOf(const T& node) {
  const uint32_t drawn = std::min<uint32_t>(static_cast<uint32_t>(node.particles().size()),
                                            static_cast<uint32_t>(node.capacity()));
  return {6u * Nparticlesys::kMaxCapacity, 2 * drawn, 6 * drawn};
}

Drawn drawnBy(orvix::engine::Node& node) {
  if (auto* emitter = dynamic_cast<Nparticlesys*>(&node)) return squaresOf(*emitter);
  if (auto* ring = dynamic_cast<orvix::engine::Nparticlering*>(&node)) return squaresOf(*ring);
  if (auto* vertices = dynamic_cast<orvix::engine::Nparticlevertexsys*>(&node))
    return squaresOf(*vertices);
  if (auto* tape = dynamic_cast<orvix::engine::Ntape*>(&node)) {
    const uint32_t n = static_cast<uint32_t>(tape->segments());
    return {2u * orvix::engine::Ntape::kMaxSegments + 2u, 2 * n, 2 * n + 2};
  }
  if (auto* fire = dynamic_cast<orvix::engine::Nfirering*>(&node)) {
    const uint32_t n = static_cast<uint32_t>(fire->segments());
    return {2u * orvix::engine::Nfirering::kMaxSegments + 2u, 2 * n, 2 * n + 2};
  }
  return {4, 2, 4};
}

const orvix::engine::RenderDatas& streamsOf(orvix::engine::Node& node) {
  if (auto* image = dynamic_cast<orvix::engine::NBGImage*>(&node)) return image->quad();
  return dynamic_cast<orvix::engine::RenderDatas&>(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static orvix::engine::Skin::Ref skin = [] {
    startEngineClassesForFuzzing();
    orvix::glrender::RegisterTexMapClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    q5Kernel_RegisterObjectType("Npolygonsoup", &orvix::engine::createEngineObject<FixedSoup>,
                                &orvix::engine::destroyEngineObject<FixedSoup>,
                                &orvix::engine::Node::Node_ScriptInterface::instance());
    orvix::engine::Skin::Ref made(q5Kernel_CreateObject("Skin", "/fuzz/particle.skin"));
    made->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    return made;
  }();
  orvix::kernel::CSeedRand(1);
  orvix::engine::g_fEffectDensity = 1.0f;
  if (size == 0) return 0;
  static const char* const kClasses[] = {"Nparticlesys", "Nparticlering", "Nfirering",
                                         "NBGImage",     "Ntape",         "Nparticlevertexsys"};
  const char* className = kClasses[static_cast<uint8_t>(data[0] - 'p') % 6];
  orvix::utils::AutoRef<orvix::engine::Node> node(q5Kernel_CreateObject(className));
  if (!node) fail("no node", className);
  node->setUpdateEnabled(true);
  ++data;
  --size;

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
    orvix::kernel::AttribAccessorBase* entry = q5Kernel_GetAttribAccessor(className, key.c_str());
    if (entry != nullptr && orvix::kernel::IsAttribArray(entry->typeCode())) {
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
  q5Kernel_SetObjectAttrib(node.get(), "Skin", AttribValue("/fuzz/particle.skin"));
  const bool finiteAttributes = tame(*node, className);

  const float frames[] = {0.02f, 0.5f, 1.0f / 60.0f, 0.02f, 0.5f, 1.0f / 60.0f};
  for (float dt : frames) {
    node->update(0, dt);
    orvix::test::RecordingCollector collector;
    node->collectRenderDatas(nullptr, &collector);
    const orvix::engine::RenderDatas& streams = streamsOf(*node);
    const Drawn expected = drawnBy(*node);
    if (streams._positions.size() > expected.streamLimit ||
        streams._colors.size() > expected.streamLimit ||
        streams._texCoords2[0].size() > expected.streamLimit)
      fail("a stream beyond the cap", std::to_string(streams._positions.size()));
    if (collector.batches.empty()) continue;
    const auto& batch = collector.batches.back();
    if (batch.triangles != expected.triangles)
      fail("not the triangles of what was drawn",
           std::string(className) + " " + std::to_string(batch.triangles));
    if (!finiteAttributes) continue;
    if (batch.positions.size() < expected.vertices) fail("fewer vertices than drawn", className);
    for (uint32_t v = 0; v < expected.vertices; ++v) {
      const auto& p = batch.positions[v];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        fail("a vertex not finite from finite attributes", std::to_string(v));
    }
  }
  orvix::engine::SEMgr::instance().clear();
  return 0;
}
