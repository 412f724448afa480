// A pass keeps the automatic-constant values made from the collector's
// lights while the collector's light stamps stay the same. Each operation
// that writes the light table or chooses a batch's lights (the point
// light's setters through its collect step, addLight, reset, the choice of
// each batch's lights and light A, applyEnvironment) must give new stamps:
// here every batch's draw sends the light values that a new copy of the
// pass sends for the lights the batch has then. Leaving out the stamps of
// the choice or of addLight fails it.
#include <string>
#include <vector>

#include "orvix/engine/npointlight.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/kernel/attrib_value.h"
#include "render_queue_draw_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::LightRecord;
using orvix::engine::Npointlight;
using orvix::engine::RenderCollector;
using orvix::kernel::AttribVec3;

// A program that is ready as it is.
class LightProgram : public orvix::glrender::GPUProgram2 {
 public:
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
};

// The constant calls in a device's record, which then starts anew.
std::vector<std::string> takeConstantCalls(RecordingDevice& device) {
  std::vector<std::string> out = device.callsStartingWith("SetShaderConstant");
  device.calls.clear();
  return out;
}

// Render data that, when drawn, note what the pass sent for them and what
// a new copy of the pass sends, on a device of its own, for the
// collector's lights at that moment.
class LightProbe : public LabelledDatas {
 public:
  LightProbe(std::string label, RecordingDevice* drawn, RecordingDevice* other,
             RenderCollector* collector, orvix::glrender::GPUProgram2* program)
      : LabelledDatas(std::move(label), nullptr),
        drawn_(drawn),
        other_(other),
        collector_(collector),
        program_(program) {}
  void renderRaw(orvix::glrender::IRenderDevice*, Pass2* pass) override {
    sent.push_back(takeConstantCalls(*drawn_));
    Pass2 fresh = *pass;
    fresh._device = other_;
    other_->calls.clear();
    fresh.bindAutomaticConstants(program_, collector_);
    fresh._device = nullptr;
    made.push_back(takeConstantCalls(*other_));
  }
  std::vector<std::vector<std::string>> sent;
  std::vector<std::vector<std::string>> made;

 private:
  RecordingDevice* drawn_;
  RecordingDevice* other_;
  RenderCollector* collector_;
  orvix::glrender::GPUProgram2* program_;
};

AttribVec3 vec3(float x, float y, float z) {
  AttribVec3 out;
  out.v[0] = x;
  out.v[1] = y;
  out.v[2] = z;
  return out;
}

// A directional light added in front of the collector's table, as the
// level's environment adds its sun.
void addFrontLight(RenderCollector& collector) {
  LightRecord* added = collector.addLight(true, 0.0f);
  added->type = orvix::glrender::LIGHT_DIRECTIONAL;
  added->diffuse[2] = 0.5f;
}

Matrix44f translation(float x, float y, float z) {
  Matrix44f m;
  m.MakeTranslation(x, y, z);
  return m;
}

TEST_F(QueueDrawTest, KeptLightValuesFollowEveryWriterOfTheLightTable) {
  const orvix::glrender::RenderConfig saved = *orvix::glrender::GetRenderConfig();
  orvix::glrender::GetRenderConfig()->maxVertexConstants = 32;
  LightProgram program;  // outlives the material that holds it
  program.setState(3);
  // Colours, attenuation, spot values and positions by slot, light A's
  // slot, and the arrays.
  const struct {
    int32_t tag;
    const char* slot;
    int32_t registers;
  } codes[] = {{35, "0", 1}, {36, "1", 1}, {37, "0", 1}, {38, "1", 1}, {39, "0", 1},
               {35, "2", 1}, {39, "2", 1}, {42, "0", 1}, {47, "", 4},  {50, "", 3}};
  int reg = 0;
  for (const auto& code : codes) {
    program.addConstant(("c" + std::to_string(reg)).c_str(), code.tag);
    orvix::glrender::GPUProgramConstant& c = program.mutableConstants().back();
    c.defText = code.slot;
    c.registerIndex = reg;
    c.registerCount = code.registers;
    reg += code.registers;
  }
  Skin2::Ref skin = makeSkin2(3);
  Pass2* pass = skin->getChosenTechnique()->getPass(0);
  pass->_vertexProgram = &program;
  pass->_device = device;
  AutoRef<QueueDevice> other(q5Kernel_CreateObject("QueueDevice"));
  ASSERT_TRUE(other);

  // Two point lights near the batches (the near one first by its distance
  // from the camera), a backlit node, and two batches, the second one
  // lower.
  struct World {
    AutoRef<Npointlight> nearLight;
    AutoRef<Npointlight> farLight;
    AutoRef<orvix::engine::Group> node;
    float secondHeight = 0.0f;
    bool sun = false;
  };
  auto makeWorld = [] {
    World w;
    w.nearLight = create<Npointlight>("Npointlight");
    w.farLight = create<Npointlight>("Npointlight");
    w.node = create<orvix::engine::Group>("Group");
    EXPECT_TRUE(w.nearLight && w.farLight && w.node);
    w.nearLight->setMatrices(translation(0, 0, -5), translation(0, 0, 5), false);
    w.nearLight->setRange(50.0f);
    w.farLight->setMatrices(translation(0, 4, -5), translation(0, -4, 5), false);
    w.farLight->setRange(4.0f);
    w.farLight->setDiffuse(vec3(0.5f, 0.25f, 0.125f));
    w.node->setBacklighting(1);
    return w;
  };
  std::vector<LightProbe*> probes;
  // A frame as the camera makes it: the table collected, the batches
  // queued, the environment sent, the queue drawn.
  auto collect = [&](World& w) {
    collector->reset();
    w.nearLight->collectRenderDatas(device, collector.get());
    w.farLight->collectRenderDatas(device, collector.get());
    if (w.sun) addFrontLight(*collector);
    probes.clear();
    for (float height : {0.0f, w.secondHeight}) {
      data.push_back(
          std::make_unique<LightProbe>("probe", device, other.get(), collector.get(), &program));
      probes.push_back(static_cast<LightProbe*>(data.back().get()));
      collector->queueSkin2Batch(probes.back(), translation(0.0f, height, 0.0f), identity,
                                 skin.get(), w.node.get(), 1, 2, 5.0f, skin->_nShaderId, 0,
                                 orvix::engine::TextureRef());
    }
    collector->applyEnvironment(device);
    run();
  };
  // The same queue drawn again, without collecting.
  auto redraw = [&](World&) {
    for (LightProbe* probe : probes) probe->sent.clear(), probe->made.clear();
    run();
  };
  auto values = [&] {
    std::vector<std::vector<std::string>> out;
    for (LightProbe* probe : probes) {
      EXPECT_EQ(probe->sent.size(), 1u);
      EXPECT_EQ(probe->sent, probe->made);
      if (!probe->sent.empty()) out.push_back(probe->sent.back());
    }
    return out;
  };

  const struct {
    const char* change;
    void (*apply)(World&, RenderCollector&, QueueDevice&);
    bool collected;   // the next frame collects again; else the queue is drawn again
    bool lit = true;  // a pass without lighting leaves the lights as they were chosen
  } cases[] = {
      {"nothing", [](World&, RenderCollector&, QueueDevice&) {}, true},
      {"a point light's diffuse colour",
       [](World& w, RenderCollector&, QueueDevice&) { w.nearLight->setDiffuse(vec3(1, 0, 0)); },
       true},
      {"its specular colour",
       [](World& w, RenderCollector&, QueueDevice&) { w.farLight->setSpecular(vec3(0, 1, 0)); },
       true},
      {"its attenuation",
       [](World& w, RenderCollector&, QueueDevice&) {
         w.nearLight->setAttenuation(vec3(1, 0.5f, 0));
       },
       true},
      {"its range", [](World& w, RenderCollector&, QueueDevice&) { w.farLight->setRange(4.5f); },
       true},
      {"it moves",
       [](World& w, RenderCollector&, QueueDevice&) {
         w.nearLight->setMatrices(translation(1, 0, -5), translation(-1, 0, 5), false);
       },
       true},
      {"a sun in front of the table",
       [](World& w, RenderCollector&, QueueDevice&) { w.sun = true; }, true},
      {"the second batch leaves the far light's reach",
       [](World& w, RenderCollector&, QueueDevice&) { w.secondHeight = -3.0f; }, true},
      {"light A follows the second batch",
       [](World& w, RenderCollector&, QueueDevice&) { w.secondHeight = 0.5f; }, true},
      {"the batches are no longer backlit",
       [](World& w, RenderCollector&, QueueDevice&) { w.node->setBacklighting(0); }, true},
      {"light A's colour, sent with the environment",
       [](World&, RenderCollector& c, QueueDevice& d) {
         c._lightAColor[1] = 0.125f;
         c.applyEnvironment(&d);
       },
       false},
      {"a light added in front of the drawn table",
       [](World&, RenderCollector& c, QueueDevice&) { addFrontLight(c); }, false},
      {"a light added in front of the drawn table, for a pass without lighting",
       [](World&, RenderCollector& c, QueueDevice&) { addFrontLight(c); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    pass->_bEnableLight = c.lit;
    World w = makeWorld();
    collect(w);
    const std::vector<std::vector<std::string>> first = values();
    ASSERT_EQ(first.size(), 2u);
    collect(w);
    const std::vector<std::vector<std::string>> before = values();
    EXPECT_EQ(before, first) << "the same frame again";
    c.apply(w, *collector, *device);
    if (c.collected)
      collect(w);
    else
      redraw(w);
    const std::vector<std::vector<std::string>> after = values();
    if (std::string(c.change) == "nothing")
      EXPECT_EQ(after, before);
    else
      EXPECT_NE(after, before);
    collector->clear();
    data.clear();
    probes.clear();
  }
  *orvix::glrender::GetRenderConfig() = saved;
  pass->_bEnableLight = true;
  pass->_vertexProgram = nullptr;
}

}  // namespace
}  // namespace orvix::test
