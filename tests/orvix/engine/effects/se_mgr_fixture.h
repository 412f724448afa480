#pragma once
// The effects manager's test world: the kernel with the engine's classes
// (the effect cluster among them), an effect node class that records its
// resets, the arcs the manager hands the ribbons recorded on their way, test
// figures on the manager's character operations (named bones with set transforms, a loaded
// switch, recorded bind and unbind requests), a root group, a recording
// sound callback and the log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/character/character.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/effects/ntape.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"

namespace orvix::test {

using orvix::engine::Character;
using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::Nsebase;
using orvix::engine::Ntransdyna;
using orvix::engine::SEMgr;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::utils::AutoRef;

// An effect node that counts its resets.
class RecordingEffect : public Nsebase {
 public:
  int resets = 0;
  void reset(int32_t value) override {
    ++resets;
    Nsebase::reset(value);
  }
};

// The arcs the manager gave each ribbon: the last coefficients and how
// many, recorded on their way to the ribbon.
struct RecordedArc {
  float arc[3] = {-1.0f, -1.0f, -1.0f};
  int arcs = 0;
};
inline std::map<const Node*, RecordedArc>& recordedArcs() {
  static std::map<const Node*, RecordedArc> arcs;
  return arcs;
}

// A character with named bones whose model-space transforms the test sets.
class TestFigure : public Character {
 public:
  std::map<std::string, int32_t> boneIds;
  std::vector<Matrix44f> bones;
  bool modelLoaded = true;
  std::vector<std::string> requests;  // "bind <bone>", "unbind <bone>"

  int32_t addBone(const std::string& name, const Matrix44f& transform) {
    const auto id = static_cast<int32_t>(bones.size());
    boneIds[name] = id;
    bones.push_back(transform);
    return id;
  }
  orvix::engine::Action* findAction(int32_t, orvix::engine::ActionTable*) override {
    return nullptr;
  }
  void place(const Matrix44f& world) {
    Matrix44f inverse = world;
    inverse.invert();
    setMatrices(world, inverse, false);
  }
};

inline Matrix44f translation(float x, float y, float z) {
  Matrix44f m;
  m.MakeTranslation(x, y, z);
  return m;
}

class SEMgrTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    auto* effectTable = &Nsebase::Nsebase_ScriptInterface::instance();
    q5Kernel_RegisterObjectType("RecordingEffect",
                                &orvix::engine::createEngineObject<RecordingEffect>,
                                &orvix::engine::destroyEngineObject<RecordingEffect>, effectTable);
    q5Kernel_RegisterObjectType("TestFigure", &orvix::engine::createEngineObject<TestFigure>,
                                &orvix::engine::destroyEngineObject<TestFigure>,
                                &Node::Node_ScriptInterface::instance());
    orvix::engine::SEMgrCharacterOps ops;
    ops.boneId = [](Character* c, const std::string& bone) -> int32_t {
      auto* figure = dynamic_cast<TestFigure*>(c);
      if (figure == nullptr || !figure->modelLoaded) return -1;
      auto at = figure->boneIds.find(bone);
      return at != figure->boneIds.end() ? at->second : -1;
    };
    ops.boneTransform = [](Character* c, int32_t id, Matrix44f& out) {
      auto* figure = dynamic_cast<TestFigure*>(c);
      if (figure == nullptr || !figure->modelLoaded || id < 0 ||
          static_cast<size_t>(id) >= figure->bones.size())
        return false;
      out = figure->bones[static_cast<size_t>(id)];
      return true;
    };
    ops.attach = [](Character* c, const std::string& bone, Node* node) {
      auto* figure = dynamic_cast<TestFigure*>(c);
      if (figure == nullptr || node == nullptr || bone.empty()) return false;
      figure->requests.push_back("bind " + bone);
      return true;
    };
    ops.detach = [](Character* c, const std::string& bone, Node* node) {
      auto* figure = dynamic_cast<TestFigure*>(c);
      if (figure == nullptr || node == nullptr || bone.empty()) return false;
      figure->requests.push_back("unbind " + bone);
      return true;
    };
    ops.loaded = [](Character* c) {
      auto* figure = dynamic_cast<TestFigure*>(c);
      return figure != nullptr && figure->modelLoaded;
    };
    modelOps() = SEMgr::SetCharacterOps(ops);
    SEMgr::SetRibbonArc([](Node* ribbon, const float coefficients[3]) {
      RecordedArc& recorded = recordedArcs()[ribbon];
      std::copy_n(coefficients, 3, recorded.arc);
      ++recorded.arcs;
      if (auto* tape = dynamic_cast<orvix::engine::Ntape*>(ribbon))
        tape->setParabola(coefficients[0], coefficients[1], coefficients[2]);
    });
  }

  static void TearDownTestSuite() {
    SEMgr::SetCharacterOps(modelOps());
    orvix::engine::registerRibbon();
    recordedArcs().clear();
  }
  // The operations on the characters' models, held while the figures' are
  // in force.
  static orvix::engine::SEMgrCharacterOps& modelOps() {
    static orvix::engine::SEMgrCharacterOps held;
    return held;
  }

  void SetUp() override {
    recordedArcs().clear();
    root_ = make<Group>("Group");
    manager().SetRoot(root_.get());
    manager().SetSoundCallback([this](const char* name, const float at[3]) {
      sounds_.push_back(std::string(name) + " " + std::to_string(static_cast<int>(at[0])));
    });
  }
  void TearDown() override {
    manager().clear();
    manager().SetSoundCallback(nullptr);
    Node::clearUpdateLists();
  }

  static SEMgr& manager() { return SEMgr::instance(); }

  template <class T = Node>
  static AutoRef<T> make(const char* className) {
    AutoRef<T> node(q5Kernel_CreateObject(className));
    EXPECT_TRUE(node) << className;
    return node;
  }
  static bool alive(int32_t id) { return manager().find(id) != nullptr; }
  static bool fading(int32_t id) {
    const SEMgr::EffectRecord* record = manager().find(id);
    return record != nullptr && record->fading;
  }
  // A placed effect with a recording effect node under the root.
  int32_t placed(float lifetime, AutoRef<RecordingEffect>* effect = nullptr, Node* follow = nullptr,
                 float followSpeed = 0.0f) {
    auto node = make<RecordingEffect>("RecordingEffect");
    if (effect != nullptr) *effect = node;
    Matrix44f at = translation(7.0f, 0.0f, 0.0f);
    return manager().insertEffect(node.get(), &at, lifetime, nullptr, follow, followSpeed);
  }

  AutoRef<Group> root_;
  std::vector<std::string> sounds_;
  CaptureAppender log_;
};

}  // namespace orvix::test
