#pragma once
// The queue drawing tests' world: render data that write "draw <label>"
// into the device's record when they draw (with the name of the pass they
// were drawn with, when the test named it), a callback that records its
// begin and end, and helpers that queue labelled batches and run the
// frame's sort and draw.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/occlusion_frame.h"
#include "orvix/engine/render_callback.h"
#include "orvix/glrender/render_config.h"
#include "render_queue_fixture.h"

namespace orvix::test {

using orvix::engine::Color4;
using orvix::engine::Node;
using orvix::engine::Pass2;
using orvix::engine::RenderCallback;

class LabelledDatas : public RenderDatas {
 public:
  LabelledDatas(std::string text, std::map<const Pass2*, std::string>* names)
      : label(std::move(text)), passNames(names) {
    setBoundingBox({0.0f, 0.0f, -5.0f}, {0.5f, 0.5f, 0.5f});
  }
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override {
    note(device, pass);
  }
  void render(orvix::glrender::IRenderDevice* device) override { note(device, nullptr); }

  std::string label;
  std::map<const Pass2*, std::string>* passNames;
  // The device's camera, world and projection transforms at the last draw.
  Matrix44f seenCamera, seenWorld, seenProjection;

 private:
  void note(orvix::glrender::IRenderDevice* device, const Pass2* pass) {
    if (auto* queueDevice = dynamic_cast<QueueDevice*>(device)) {
      seenCamera = queueDevice->transforms[orvix::glrender::TRANSFORM_CAMERA];
      seenWorld = queueDevice->transforms[orvix::glrender::TRANSFORM_WORLD];
      seenProjection = queueDevice->transforms[orvix::glrender::TRANSFORM_PROJECTION];
    }
    auto* recording = dynamic_cast<RecordingDevice*>(device);
    if (recording == nullptr) return;
    std::string text = "draw " + label;
    if (pass != nullptr && passNames != nullptr) {
      auto found = passNames->find(pass);
      if (found != passNames->end()) text += " " + found->second;
    }
    recording->record(text);
  }
};

// Records "begin <name>" and "end <name>" with the entry's render data.
class ProbeCallback : public RenderCallback {
 public:
  explicit ProbeCallback(std::string text) : text_(std::move(text)) {}
  const char* name() const override { return text_.c_str(); }
  void begin(orvix::glrender::IRenderDevice* device, RenderQueueEntry* entry, const Pass2*,
             orvix::engine::PassDrawStates*, RenderQueue*) override {
    note(device, "begin ");
    if (entry != nullptr) seenNodes.push_back(entry->sourceNode.get());
  }
  void end(orvix::glrender::IRenderDevice* device, RenderQueueEntry*, const Pass2*,
           orvix::engine::PassDrawStates*, RenderQueue*) override {
    note(device, "end ");
  }
  std::vector<orvix::engine::Node*> seenNodes;

 private:
  void note(orvix::glrender::IRenderDevice* device, const char* what) {
    if (auto* recording = dynamic_cast<RecordingDevice*>(device)) recording->record(what + text_);
  }
  std::string text_;
};

class QueueDrawTest : public RenderQueueTest {
 protected:
  void SetUp() override {
    RenderQueueTest::SetUp();
    savedMerge_ = orvix::engine::g_bMergeHUD.load();
    savedOcclusion_ = orvix::engine::g_bEnableOccludeCulling.load();
    orvix::engine::g_bEnableOccludeCulling = false;
    orvix::engine::g_OcclusionNewFrame = false;
  }
  void TearDown() override {
    collector->clear();
    orvix::engine::g_bMergeHUD = savedMerge_;
    orvix::engine::g_bEnableOccludeCulling = savedOcclusion_;
    orvix::engine::g_OcclusionNewFrame = false;
    orvix::glrender::GetRenderConfig()->depthBiasMovesPolygons = 0;
    data.clear();
    RenderQueueTest::TearDown();
  }

  LabelledDatas* makeData(const std::string& label) {
    data.push_back(std::make_unique<LabelledDatas>(label, &passNames));
    return data.back().get();
  }
  // A Skin2 batch queued at the height given (the collector's world moves
  // there for it), with the key's material id.
  LabelledDatas* queueSkin2(const std::string& label, int bucket, int sort, Skin2* skin,
                            Node* node = nullptr, float distance = 5.0f, float height = 0.0f,
                            uint32_t flags = 0) {
    LabelledDatas* batch = makeData(label);
    collector->_world.MakeTranslation(0.0f, height, 0.0f);
    collector->queueSkin2Batch(batch, identity, identity, skin, node, bucket, sort, distance,
                               skin != nullptr ? skin->_nShaderId : 0, flags,
                               orvix::engine::TextureRef());
    collector->_world.identity();
    return batch;
  }
  LabelledDatas* queueShader(const std::string& label, int bucket, int sort,
                             orvix::glrender::IShader* shader, Node* node = nullptr) {
    LabelledDatas* batch = makeData(label);
    collector->queueShaderBatch(device, batch, identity, identity, shader, TexMapGroupList(),
                                bucket, sort, node, nullptr, 5.0f, shader->GetId());
    return batch;
  }
  // Sorts and draws the queue with a fresh record.
  void run() {
    device->calls.clear();
    collector->sortQueue();
    collector->draw(device);
  }
  // The recorded calls that begin with one of the prefixes, in order.
  std::vector<std::string> only(std::initializer_list<const char*> prefixes) const {
    std::vector<std::string> out;
    for (const std::string& call : device->calls)
      for (const char* prefix : prefixes)
        if (call.rfind(prefix, 0) == 0) {
          out.push_back(call);
          break;
        }
    return out;
  }
  std::vector<std::string> draws() const { return only({"draw "}); }
  static std::vector<std::string> drawn(std::initializer_list<const char*> labels) {
    std::vector<std::string> out;
    for (const char* label : labels) out.push_back(std::string("draw ") + label);
    return out;
  }

  std::vector<std::unique_ptr<LabelledDatas>> data;
  std::map<const Pass2*, std::string> passNames;

 private:
  bool savedMerge_ = true;
  bool savedOcclusion_ = false;
};

}  // namespace orvix::test
