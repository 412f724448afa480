#pragma once
// The effect node of the tests: an Nsebase that records its updateTime,
// load, reset and collect calls (with the play state each time), counts the
// collects made while playing, and, given a drawing step, hands it the
// collector while playing. Registered by class name (several names may
// share the class) with Nsebase's attribute table, so that scene and
// effect files create it and set its "StartTime", "Duration", "Pause" and
// box keys.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::test {

class TestEffectNode : public orvix::engine::Nsebase {
 public:
  // What the node queues while playing; none by default.
  using DrawStep = std::function<void(TestEffectNode& node, orvix::glrender::IRenderDevice* device,
                                      orvix::engine::RenderCollector* collector)>;

  // "updateTime 0.5 1" (step, state after), "load -", "reset 1",
  // "collect 1" (state).
  std::vector<std::string> calls;
  int playingCollects = 0;
  DrawStep draw;

  void updateTime(uint32_t tick, float dt) override {
    Nsebase::updateTime(tick, dt);
    record("updateTime " + number(dt) + " " + std::to_string(playState()));
  }
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override {
    record(std::string("load ") + (directory != nullptr ? directory : "-"));
    return Nsebase::load(device, directory);
  }
  void reset(int32_t value) override {
    record("reset " + std::to_string(value));
    Nsebase::reset(value);
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          orvix::engine::RenderCollector* collector) override {
    record("collect " + std::to_string(playState()));
    if (playState() != kPlaying) return;
    ++playingCollects;
    if (draw) draw(*this, device, collector);
  }

  // Calls beginning with the text.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  static std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  void record(std::string call) { calls.push_back(std::move(call)); }
};

// Registers T (TestEffectNode or a class derived from it) under the name;
// registering a name again keeps the first.
template <class T = TestEffectNode>
void registerTestEffectNode(const char* name) {
  q5Kernel_RegisterObjectType(name, &orvix::engine::createEngineObject<T>,
                              &orvix::engine::destroyEngineObject<T>,
                              &orvix::engine::Nsebase::Nsebase_ScriptInterface::instance());
}

}  // namespace orvix::test
