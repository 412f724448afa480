#pragma once
// Peers of the effect table for the hits of characters: an effects manager
// that notes each placed effect by name into a list of lines, and
// characters whose attachment point 2 resolves. emptyHitEffectTables
// empties the hit tables and the effect table, so that each test reads its
// own files.
#include <string>
#include <vector>

#include "client/characters/effect_config_records.h"
#include "client/data/effect_res.h"
#include "support/recording_effects.h"

namespace cvdata::test {

// Every character's attachment point 2 resolves to bone "Bip01" of no
// link node; the other operations answer neutral values.
class HitEffectCharacters : public EffectCharacters {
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
  Vector3f position(CClientCharBase*) override { return {0, 0, 0}; }
  Vector3f direction(CClientCharBase*) override { return {0, 0, 1}; }
  Matrix44f worldMatrix(CClientCharBase*) override { return {}; }
  void lookScales(CClientCharBase*, float& first, float& second) override { first = second = 1.0f; }
  float modelExtent(CClientCharBase*) override { return 0.0f; }
  Node* transformNode(CClientCharBase*) override { return nullptr; }
  bool boneWorldMatrix(Node*, const std::string&, Matrix44f&) override { return false; }
};

// The effect table's manager noting each placed effect by name into a
// list of lines ("effect <name> parent|root", "attach <name> <bone>").
class HitEffectRecorder : public RecordingEffects {
 public:
  explicit HitEffectRecorder(std::vector<std::string>& lines) : lines_(lines) {}
  int32_t insertEffect(Node* node, const Matrix44f& world, float life, orvix::engine::Group* parent,
                       Node* follow, float speed) override {
    lines_.push_back("effect " + nameOf(node).substr(7) + (parent ? " parent" : " root"));
    return RecordingEffects::insertEffect(node, world, life, parent, follow, speed);
  }
  int32_t AddAttach(Node* node, Node* link, const std::string& bone, float scale, float life,
                    const Matrix44f* offset, bool attach, int32_t second) override {
    lines_.push_back("attach " + nameOf(node).substr(7) + " " + bone);
    return RecordingEffects::AddAttach(node, link, bone, scale, life, offset, attach, second);
  }

 private:
  std::vector<std::string>& lines_;
};

inline void emptyHitEffectTables() {
  client::characters::resetEffectTablesForTest();
  CEffectRes::instance() = CEffectRes();
}

}  // namespace cvdata::test
