#pragma once
// The hit effects over test tables: "texiao.xml", "magiceffect.xml" and
// "hit_modeleffect.xml" written into a temporary data folder, the effect
// table's manager recording its calls, the characters' attachment points
// answered by a small peer, and the hit tables and the effect table emptied
// before and after each test.
#include <map>
#include <string>
#include <vector>

#include "client/characters/effect_config_records.h"
#include "client/data/effect_res.h"
#include "kind_points_fixture.h"
#include "support/data_config_mount.h"
#include "support/recording_effects.h"
#include "support/temp_dir.h"

namespace cvchars::test {

// Every character's attachment point 2 resolves to bone "Bip01" of no
// link node; the other operations answer neutral values.
class HitEffectCharacters : public cvdata::EffectCharacters {
 public:
  using Node = orvix::engine::Node;
  using CClientCharBase = client::characters::CClientCharBase;
  bool getBone(CClientCharBase*, int32_t point, Node*& link, std::string& bone) override {
    if (point != 2) return false;
    link = nullptr;
    bone = "Bip01";
    return true;
  }
  orvix::engine::Character* animatedModel(CClientCharBase*) override { return nullptr; }
  cvdata::Vector3f position(CClientCharBase*) override { return {0, 0, 0}; }
  cvdata::Vector3f direction(CClientCharBase*) override { return {0, 0, 1}; }
  cvdata::Matrix44f worldMatrix(CClientCharBase*) override { return {}; }
  void lookScales(CClientCharBase*, float& first, float& second) override { first = second = 1.0f; }
  float modelExtent(CClientCharBase*) override { return 0.0f; }
  Node* transformNode(CClientCharBase*) override { return nullptr; }
  bool boneWorldMatrix(Node*, const std::string&, cvdata::Matrix44f&) override { return false; }
};

// The effect table's manager noting each placed effect by name into a
// list of lines ("effect <name> parent|root", "attach <name> <bone>").
class HitEffectRecorder : public cvdata::test::RecordingEffects {
 public:
  explicit HitEffectRecorder(std::vector<std::string>& lines) : lines_(lines) {}
  int32_t insertEffect(Node* node, const cvdata::Matrix44f& world, float life,
                       orvix::engine::Group* parent, Node* follow, float speed) override {
    lines_.push_back("effect " + nameOf(node).substr(7) + (parent ? " parent" : " root"));
    return RecordingEffects::insertEffect(node, world, life, parent, follow, speed);
  }
  int32_t AddAttach(Node* node, Node* link, const std::string& bone, float scale, float life,
                    const cvdata::Matrix44f* offset, bool attach, int32_t second) override {
    lines_.push_back("attach " + nameOf(node).substr(7) + " " + bone);
    return RecordingEffects::AddAttach(node, link, bone, scale, life, offset, attach, second);
  }

 private:
  std::vector<std::string>& lines_;
};

// The files of the data folder while the object lives; the effect names
// of "texiao.xml" are given alone.
class HitTables {
 public:
  HitTables(std::vector<std::string>& lines, const std::vector<std::string>& effectNames,
            const std::map<std::string, std::string>& files)
      : recorder_(lines) {
    empty();
    std::string texiao = "<root>";
    for (const std::string& name : effectNames) texiao += "<effect effectname=\"" + name + "\"/>";
    std::ofstream(folder_.path() / "texiao.xml") << texiao << "</root>";
    for (const auto& [name, text] : files) std::ofstream(folder_.path() / name) << text;
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.path().string());
    cvdata::SetEffectManager(&recorder_);
    cvdata::SetEffectCharacters(&characters_);
  }
  ~HitTables() {
    cvdata::SetEffectManager(nullptr);
    cvdata::SetEffectCharacters(nullptr);
    mount_.reset();
    empty();
  }
  HitTables(const HitTables&) = delete;
  HitTables& operator=(const HitTables&) = delete;
  bool mounted() const { return mount_ != nullptr && mount_->mounted(); }

 private:
  static void empty() {
    client::characters::resetEffectTablesForTest();
    cvdata::CEffectRes::instance() = cvdata::CEffectRes();
  }
  HitEffectRecorder recorder_;
  HitEffectCharacters characters_;
  orvix::test::TempDir folder_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

}  // namespace cvchars::test
