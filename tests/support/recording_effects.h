#pragma once
// Test peers of the effect table: an effects manager that records every
// call with its arguments (effect ids from 1; nodes shown by name, floats
// with %g, the matrices kept beside), and characters with attachment
// points, positions, facings, world matrices, look scales and model
// extents set by the test. Characters are plain records whose addresses
// stand for the client characters; the table never looks inside them.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "client/data/effect_res.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace cvdata::test {

using orvix::engine::Node;

// Registered again after each kernel start (registering twice keeps one).
inline void RegisterEffectTestNode() {
  // Static because its address is handed to the registration and must stay valid after this
  // function returns.
  static orvix::kernel::ScriptInterfaceTable table;
  q5Kernel_RegisterObjectType(
      "EffectTestNode", []() -> orvix::kernel::q5Object* { return new Node(); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<Node*>(object); }, &table);
}

// Registers the class first, so a test can call this straight after a kernel start. The returned
// NodeRef keeps the node alive once the local AutorefObject is gone.
inline NodeRef MakeTestNode(const Matrix44f& world = Matrix44f()) {
  RegisterEffectTestNode();
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("EffectTestNode");
  NodeRef node(dynamic_cast<Node*>(made.get()));
  // Inverted on a copy, because setMatrices takes the world matrix and its inverse side by side.
  Matrix44f inverse = world;
  inverse.invert();
  node->setMatrices(world, inverse, false);
  return node;
}

// %g keeps six significant digits and drops trailing zeros: 1.0f shows as "1", 0.1f as "0.1" and
// 1234567.0f as "1.23457e+06". Values that differ only beyond the sixth digit therefore give the
// same text.
inline std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

inline std::string VectorText(const Vector3f& v) {
  return Number(v.x) + "," + Number(v.y) + "," + Number(v.z);
}

inline bool NearMatrix(const Matrix44f& a, const Matrix44f& b, float tolerance = 1e-5f) {
  // The test is negated so that a NaN element, for which every comparison is false, counts as a
  // mismatch. The tolerance is absolute and applies to each element by itself.
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(a.data()[i] - b.data()[i]) <= tolerance)) return false;
  return true;
}

class RecordingEffects : public EffectManager {
 public:
  // Every call, in order; matrices[i] is the matrix of calls[i] (identity
  // when the call has none).
  std::vector<std::string> calls;
  // Filled by record() together with calls, so clear both or neither to keep the indexes matched.
  std::vector<Matrix44f> matrices;
  // The names of the effect elements built into nodes.
  std::vector<std::string> built;
  // The next id; answers of the placing calls.
  int32_t nextId = 1;
  // CalcCollidePosition's answer and position.
  bool collideAnswer = true;
  Vector3f collidePosition{7.0f, 8.0f, 9.0f};
  // When set, AddEmission throws after recording.
  bool throwOnEmission = false;

  // How a node shows: the name it was given, "effect:<name>" for a built
  // node, "null".
  std::string nameOf(const Node* node) const {
    if (node == nullptr) return "null";
    // Looked up by address only. A node that was never named shows as "unknown", which keeps it
    // apart from a null pointer.
    const auto found = names_.find(node);
    return found != names_.end() ? found->second : "unknown";
  }
  // Naming a node again replaces its text for later calls; strings already recorded do not change.
  // The map does not keep the node alive.
  void name(const Node* node, const std::string& text) { names_[node] = text; }

  NodeRef LoadEffectNode(const TiXmlElement& element) override {
    const char* effect = element.Attribute("effectname");
    // A missing attribute is stored as an empty string, so the node shows as "effect:"; an
    // effectname of fire shows as "effect:fire".
    built.push_back(effect != nullptr ? effect : "");
    NodeRef node = MakeTestNode();
    names_[node.get()] = "effect:" + built.back();
    // Holding a reference keeps the address from being reused by another node, which would
    // otherwise inherit this name in names_.
    keep_.push_back(node);
    return node;
  }
  int32_t insertEffect(Node* node, const Matrix44f& world, float life, orvix::engine::Group* parent,
                       Node* follow, float speed) override {
    // The parent group is recorded only as present or not; the world matrix goes to matrices
    // instead of the text.
    return add("insertEffect " + nameOf(node) + " " + Number(life) + " " +
                   (parent ? "parent" : "root") + " " + nameOf(follow) + " " + Number(speed),
               world);
  }
  int32_t AddAttach(Node* node, Node* link, const std::string& bone, float scale, float life,
                    const Matrix44f* offset, bool attach, int32_t second) override {
    // "matrix" or "none" tells a passed identity offset from no offset, since both store an
    // identity in matrices. Flags print as 1 or 0.
    return add("AddAttach " + nameOf(node) + " " + nameOf(link) + " " + bone + " " + Number(scale) +
                   " " + Number(life) + " " + (offset ? "matrix" : "none") + " " +
                   std::to_string(attach) + " " + std::to_string(second),
               offset ? *offset : Matrix44f());
  }
  int32_t AddEmission(Node* node, Node* sourceLink, const std::string& sourceBone, Node* targetLink,
                      const std::string& targetBone, float speed, float scale, float life,
                      float acceleration, const Vector3f& muzzle, float delay,
                      orvix::engine::Character* sourceModel,
                      orvix::engine::Character* targetModel) override {
    // The call is recorded and its id used up before the throw: with nextId at 3 the text ends in
    // "-> 3" and the next effect gets 4. What is thrown is a plain int, so a handler for
    // std::exception does not catch it.
    const int32_t id =
        add("AddEmission " + nameOf(node) + " " + nameOf(sourceLink) + " " + sourceBone + " " +
            nameOf(targetLink) + " " + targetBone + " " + Number(speed) + " " + Number(scale) +
            " " + Number(life) + " " + Number(acceleration) + " " + VectorText(muzzle) + " " +
            Number(delay) + " " + modelName(sourceModel) + " " + modelName(targetModel));
    if (throwOnEmission) throw 0;
    return id;
  }
  int32_t AddEmissionToDir(Node* node, Node* link, const std::string& bone, const Vector3f& dir,
                           float speed, float scale, float life, float value, bool flag) override {
    return add("AddEmissionToDir " + nameOf(node) + " " + nameOf(link) + " " + bone + " " +
               VectorText(dir) + " " + Number(speed) + " " + Number(scale) + " " + Number(life) +
               " " + Number(value) + " " + std::to_string(flag));
  }
  int32_t AddEmissionToPos(Node* node, Node* link, const std::string& bone, const Vector3f& pos,
                           float speed, float scale, float life, float value) override {
    return add("AddEmissionToPos " + nameOf(node) + " " + nameOf(link) + " " + bone + " " +
               VectorText(pos) + " " + Number(speed) + " " + Number(scale) + " " + Number(life) +
               " " + Number(value));
  }
  int32_t AddChannel(Node* node, Node* sourceLink, const std::string& sourceBone, Node* targetLink,
                     const std::string& targetBone, float scale, float life) override {
    return add("AddChannel " + nameOf(node) + " " + nameOf(sourceLink) + " " + sourceBone + " " +
               nameOf(targetLink) + " " + targetBone + " " + Number(scale) + " " + Number(life));
  }
  int32_t AddChannelToPos(Node* node, Node* link, const std::string& bone, const Vector3f& vector,
                          float speed, float scale, float life, float value, bool flag) override {
    return add("AddChannelToPos " + nameOf(node) + " " + nameOf(link) + " " + bone + " " +
               VectorText(vector) + " " + Number(speed) + " " + Number(scale) + " " + Number(life) +
               " " + Number(value) + " " + std::to_string(flag));
  }
  bool CalcCollidePosition(int32_t id, Node* link, const std::string& bone, Vector3f& position,
                           float a, float b, bool flag, int32_t zero) override {
    // Goes through record(), not add(), because the call refers to an existing id and creates
    // none; its text has no "->" part.
    record("CalcCollidePosition " + std::to_string(id) + " " + nameOf(link) + " " + bone + " " +
           Number(a) + " " + Number(b) + " " + std::to_string(flag) + " " + std::to_string(zero));
    // Written whatever collideAnswer says, so a test can give a position along with a false
    // answer.
    position = collidePosition;
    return collideAnswer;
  }
  void SetArriveEffect(int32_t id, Node* node, float scale, float life, bool stick) override {
    record("SetArriveEffect " + std::to_string(id) + " " + nameOf(node) + " " + Number(scale) +
           " " + Number(life) + " " + std::to_string(stick));
  }
  void SetCollideEffect(int32_t id, const std::string& name, float life) override {
    record("SetCollideEffect " + std::to_string(id) + " " + name + " " + Number(life));
  }
  void Remove(int32_t id, float fade) override {
    record("Remove " + std::to_string(id) + " " + Number(fade));
  }
  void SetEffectMatrix(int32_t id, const Matrix44f& world) override {
    // The text carries only the id; the matrix has to be checked at the same index in matrices.
    record("SetEffectMatrix " + std::to_string(id), world);
  }
  void SetEffectLife(int32_t id, float seconds) override {
    record("SetEffectLife " + std::to_string(id) + " " + Number(seconds));
  }

  // Models stand for themselves by the name the test gave them.
  std::map<const orvix::engine::Character*, std::string> modelNames;

 private:
  // Null gives "none" and an unnamed model "model", unlike the "null" and "unknown" that nameOf
  // gives for nodes.
  std::string modelName(const orvix::engine::Character* model) const {
    if (model == nullptr) return "none";
    const auto found = modelNames.find(model);
    return found != modelNames.end() ? found->second : "model";
  }
  // The one place that appends to calls and matrices, which keeps them the same length; a call
  // without a matrix still stores an identity.
  void record(const std::string& call, const Matrix44f& matrix = Matrix44f()) {
    calls.push_back(call);
    matrices.push_back(matrix);
  }
  // With nextId at 1, "AddChannel a b" is stored as "AddChannel a b -> 1", 1 is returned and
  // nextId becomes 2. A test may set nextId beforehand to choose the ids.
  int32_t add(const std::string& call, const Matrix44f& matrix = Matrix44f()) {
    record(call + " -> " + std::to_string(nextId), matrix);
    return nextId++;
  }

  std::map<const Node*, std::string> names_;
  std::vector<NodeRef> keep_;
};

// One test character.
struct TestCharacter {
  // A listed point with the default null link still resolves; only a point absent from the map
  // fails.
  struct Point {
    Node* link = nullptr;
    std::string bone;
  };
  std::map<int32_t, Point> points;  // the points that resolve
  Vector3f position{0.0f, 0.0f, 0.0f};
  Vector3f direction{0.0f, 0.0f, 1.0f};
  Matrix44f world;
  float scales[2] = {1.0f, 1.0f};
  float extent = 0.0f;
  orvix::engine::Character* model = nullptr;  // the animated model, if any
  Node* transform = nullptr;

  // The result is an opaque handle, to be turned back by TestCharacters::of() and never used as a
  // real character. It is this record's address, so copying or moving the record gives a different
  // handle.
  CClientCharBase* handle() { return reinterpret_cast<CClientCharBase*>(this); }
};

class TestCharacters : public EffectCharacters {
 public:
  // Bone matrices by link node and bone name.
  std::map<std::pair<const Node*, std::string>, Matrix44f> boneMatrices;

  bool getBone(CClientCharBase* character, int32_t point, Node*& link, std::string& bone) override {
    TestCharacter& c = of(character);
    const auto found = c.points.find(point);
    // On failure link and bone keep whatever the caller had in them.
    if (found == c.points.end()) return false;
    link = found->second.link;
    bone = found->second.bone;
    return true;
  }
  orvix::engine::Character* animatedModel(CClientCharBase* character) override {
    return of(character).model;
  }
  Vector3f position(CClientCharBase* character) override { return of(character).position; }
  Vector3f direction(CClientCharBase* character) override { return of(character).direction; }
  Matrix44f worldMatrix(CClientCharBase* character) override { return of(character).world; }
  void lookScales(CClientCharBase* character, float& first, float& second) override {
    first = of(character).scales[0];
    second = of(character).scales[1];
  }
  float modelExtent(CClientCharBase* character) override { return of(character).extent; }
  Node* transformNode(CClientCharBase* character) override { return of(character).transform; }
  bool boneWorldMatrix(Node* link, const std::string& bone, Matrix44f& out) override {
    // Both parts of the key must match: a matrix stored for a node and "hand" is not found for the
    // same node and "Hand", and out is then left unchanged.
    const auto found = boneMatrices.find({link, bone});
    if (found == boneMatrices.end()) return false;
    out = found->second;
    return true;
  }

 private:
  // Undoes the cast made by TestCharacter::handle(), so only a pointer from there, whose record
  // still exists, may be passed in. It returns a reference, so queries see changes the test makes
  // to the record between calls.
  static TestCharacter& of(CClientCharBase* character) {
    return *reinterpret_cast<TestCharacter*>(character);
  }
};

}  // namespace cvdata::test
