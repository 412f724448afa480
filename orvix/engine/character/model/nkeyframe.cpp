// The keyframe model node: load and build, per-frame interpolation with
// the cross-fade, texture flow, skin swaps, the export of the optimised
// form and the node's class and script registrations.
#include "orvix/engine/character/model/nkeyframe.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "orvix/engine/character/action_attributes.h"
#include "orvix/engine/character/model/export_target.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "script/registration_once.h"

namespace orvix::engine {

using math::Vector3f;

namespace {

// Draws a keyframed mesh by mixing stored key poses into render data that the node owns.
// updateTime gathers scaled seconds; the first collectRenderDatas of a frame turns them into a
// pose through animate and interpolate, then hands the buffers to the collector. One clock, time_,
// serves both the one-shot action and the cycle, so a switch between them resets it and fades from
// the last pose. load must have succeeded first, since build makes the buffers. The flag below is
// process-wide: one node's load reads the action tables for all, until resetActionTables clears
// it.
bool g_actionConfigRead = false;

// a + (b - a) * f, per component.
inline Vector3f lerpVector(const Vector3f& a, const Vector3f& b, float f) {
  return Vector3f(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
}

// The same, then pulled towards from by w.
inline Vector3f lerpVectorFrom(const Vector3f& a, const Vector3f& b, float f, const Vector3f& from,
                               float w) {
  // w = 1 gives from, w = 0 the plain mix. With a = 0, b = 10 and f = 0.5 the mix is 5; from = 1
  // and w = 0.25 then give 5 + (1 - 5) * 0.25 = 4.
  return lerpVector(lerpVector(a, b, f), from, w);
}

// out = lerpVector(a, b, f) for n vectors. Four at a time, all read before
// any is written: twelve floats fill three vector registers, which the
// compiler uses only when no write can change what is still to be read.
void lerpVectors(const Vector3f* a, const Vector3f* b, float f, Vector3f* out, size_t n) {
  size_t v = 0;
  for (; v + 4 <= n; v += 4) {
    const Vector3f a0 = a[v], a1 = a[v + 1], a2 = a[v + 2], a3 = a[v + 3];
    const Vector3f b0 = b[v], b1 = b[v + 1], b2 = b[v + 2], b3 = b[v + 3];
    out[v] = lerpVector(a0, b0, f);
    out[v + 1] = lerpVector(a1, b1, f);
    out[v + 2] = lerpVector(a2, b2, f);
    out[v + 3] = lerpVector(a3, b3, f);
  }
  // The last zero to three vectors: with n = 10 the loop above does 0 to 7 and this one 8 and 9.
  for (; v < n; ++v) out[v] = lerpVector(a[v], b[v], f);
}

// out = lerpVectorFrom(a, b, f, from, w) for n vectors, in the same steps.
void lerpVectorsFrom(const Vector3f* a, const Vector3f* b, float f, const Vector3f* from, float w,
                     Vector3f* out, size_t n) {
  size_t v = 0;
  for (; v + 4 <= n; v += 4) {
    const Vector3f a0 = a[v], a1 = a[v + 1], a2 = a[v + 2], a3 = a[v + 3];
    const Vector3f b0 = b[v], b1 = b[v + 1], b2 = b[v + 2], b3 = b[v + 3];
    const Vector3f c0 = from[v], c1 = from[v + 1], c2 = from[v + 2], c3 = from[v + 3];
    out[v] = lerpVectorFrom(a0, b0, f, c0, w);
    out[v + 1] = lerpVectorFrom(a1, b1, f, c1, w);
    out[v + 2] = lerpVectorFrom(a2, b2, f, c2, w);
    out[v + 3] = lerpVectorFrom(a3, b3, f, c3, w);
  }
  for (; v < n; ++v) out[v] = lerpVectorFrom(a[v], b[v], f, from[v], w);
}

}  // namespace

Nkeyframe::Nkeyframe() = default;

Nkeyframe::~Nkeyframe() {
  renderDatas_.clear();
  snapshot_.clear();
  actions_.clear();
  currentAction_ = nullptr;
  currentCycle_ = nullptr;
}

// Nodes whose findAction has already copied its records keep them; the next load of a node fills
// the tables again.
void Nkeyframe::resetActionTables() {
  actionTables() = KeyframeActionTables();
  g_actionConfigRead = false;
}

// The swap itself waits for collectRenderDatas, which has the device that getSkin needs and can
// check that the model is bound.
void Nkeyframe::setAttribSkins(const std::string& skins) {
  skins_ = skins;
  skinsChanged_ = true;
}

// No pose is computed here. Several updates between two draws add up and play as one step: two of
// 0.02 s at speed 1.5 give 0.06. The new frame number is what makes animate run again.
void Nkeyframe::updateTime(uint32_t frame, float seconds) {
  updateActions(seconds);
  currentFrame_ = frame;
  accumulated_ += seconds * getUpdateSpeed();
  if (model_) model_->checkLoaded();
}

bool Nkeyframe::load(glrender::IRenderDevice* device, const char*) {
  if (!g_actionConfigRead) {
    // Set before the read, so a missing or broken file is tried once and not again by every later
    // node.
    g_actionConfigRead = true;
    loadActionConfig(nullptr);
  }
  // model_ stays set while its data is still loading, so a repeated call skips the resource
  // request and goes straight to checkLoaded. A false result can therefore mean "not yet" as well
  // as "failed".
  if (!model_) {
    if (file_.empty()) {
      kernel::LogError(
          "[Nkeyframe::load]: _sFilePath is NULL,Please invoke loadAttribute first.\r\n");
      return false;
    }
    // A binary file: read as it is, not as text whose line ends change.
    utils::AutoRef<kernel::q5Resource> resource =
        q5Kernel_LoadResource("CoreDrawableKeyframe", file_.c_str(), true, 0, false);
    // A resource of another type casts to null and ends in the same failure branch as one that did
    // not load.
    model_ =
        utils::AutoRef<CoreDrawableKeyframe>(dynamic_cast<CoreDrawableKeyframe*>(resource.get()));
    if (!model_) {
      kernel::LogInfo("[Nkeyframe::loadEx]Load resource failed. %s", file_.c_str());
      return false;
    }
  }
  if (!model_->checkLoaded()) return false;
  build(device);
  setLoadedFlag(true);
  queueUpdateStateChange();
  return true;
}

// Runs once per node. It makes one render data per skin reference, so an index means the same sub
// mesh in renderDatas_, in the entries of modelPart_ and in a key's list. The meshes are copies
// because interpolate writes into them, while the model's keys must stay as they are.
void Nkeyframe::build(glrender::IRenderDevice* device) {
  if (built_) return;
  modelPart_.setCore(device, model_.get());
  const size_t subMeshes = model_->skinRefs().size();
  renderDatas_.clear();
  for (size_t i = 0; i < subMeshes; ++i) {
    auto data = std::make_unique<RenderDatas>();
    data->_pNode = this;
    model_->copyKeyMesh(i, *data);
    renderDatas_.push_back(std::move(data));
    modelPart_.setSkin(i, model_->getSkin(device, i, 0));
  }
  // A cycle name set earlier may have been kept as text alone, so it goes through setCycleName
  // again.
  if (cycleName_.empty())
    startDefaultCycles();
  else
    setCycleName(cycleName_);
  setBoundsDirty(true);
  built_ = true;
}

// The box belongs to the whole model and does not follow the pose. Until the model is loaded the
// old box stays and the result is false.
bool Nkeyframe::updateBounds() {
  if (!model_ || !model_->checkLoaded()) return false;
  Vector3f centre;
  Vector3f size;
  model_->getBox(centre, size);
  // The file keeps the full size, the node half of it.
  box() = Box{{centre.x, centre.y, centre.z}, {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}};
  return true;
}

// Has to run before the next interpolate, which overwrites the pose copied here. A call in the
// middle of a fade copies the half-blended pose and starts the full fade time again, so the mesh
// does not jump.
void Nkeyframe::startCrossFade() {
  if (snapshot_.size() != renderDatas_.size()) snapshot_.resize(renderDatas_.size());
  for (size_t i = 0; i < renderDatas_.size(); ++i) {
    const size_t count = renderDatas_[i]->getVertexCount();
    snapshot_[i].positions.resize(count);
    snapshot_[i].normals.resize(count);
  }
  // Zero stands for no frame animated yet: there is no drawn pose to fade from, so the new motion
  // starts at once.
  if (animatedFrame_ == 0) return;
  // The last drawn pose: the node's own copy of what it sent to the device.
  for (size_t i = 0; i < renderDatas_.size(); ++i) {
    const RenderDatas& data = *renderDatas_[i];
    Snapshot& entry = snapshot_[i];
    // The smaller size keeps the copy inside both lists, for example when a mesh has fewer normals
    // than vertices.
    std::copy_n(data._positions.begin(), std::min(data._positions.size(), entry.positions.size()),
                entry.positions.begin());
    std::copy_n(data._normals.begin(), std::min(data._normals.size(), entry.normals.size()),
                entry.normals.begin());
  }
  crossFadeRemaining_ = kCrossFadeSeconds;
}

void Nkeyframe::animate() {
  // Further collects in the same frame reuse the pose already computed.
  if (currentFrame_ == animatedFrame_) return;
  animatedFrame_ = currentFrame_;
  if (!modelBound()) return;
  const CoreDrawableKeyframe::KeyAction* action = playingAction_ ? currentAction_ : currentCycle_;
  if (action == nullptr) return;
  // The pose is made before the clock moves, so a motion started at time 0 first shows its first
  // key. interpolate also takes accumulated_ off the fade, which is why that is cleared last.
  interpolate(*action);
  time_ += accumulated_;
  // Past the end the clock goes to 0, not to the remainder: with a duration of 1.0, 1.05 becomes
  // 0. A cycle repeats this way; an action gives way to the cycle, fading from the pose just
  // drawn.
  if (time_ > action->duration) {
    time_ = 0.0f;
    if (playingAction_) {
      playingAction_ = false;
      startCrossFade();
    }
  }
  accumulated_ = 0.0f;
}

void Nkeyframe::interpolate(const CoreDrawableKeyframe::KeyAction& action) {
  const std::vector<CoreDrawableKeyframe::Key>& keys = model_->keys();
  const std::vector<float>& times = model_->keyTimes();
  const uint32_t first = action.firstKey;
  if (action.keyCount == 0 || first >= keys.size() || first >= times.size()) return;
  // These values stand when no segment reaches past time_, as with a single key: the pose is then
  // the action's first key.
  uint32_t a = first;
  uint32_t b = first;
  float f = 1.0f;
  float sum = 0.0f;
  // times[k] is the length of the segment from key k to key k + 1, and sum is the end of the
  // current one. With lengths 0.2 and 0.3 and time_ = 0.35, the second segment ends at 0.5, so f =
  // (0.35 - 0.5 + 0.3) / 0.3 = 0.5, halfway between the second and third key.
  for (uint32_t i = 0; i + 1 < action.keyCount && first + i < times.size(); ++i) {
    const float keyTime = times[first + i];
    // A segment of no time cannot hold the node's time: nothing to divide.
    if (keyTime <= 0.0f) continue;
    sum += keyTime;
    if (sum > time_) {
      a = first + i;
      b = a + 1;
      f = (time_ - sum + keyTime) / keyTime;
      break;
    }
  }
  if (b >= first + action.keyCount) b = first + action.keyCount - 1;
  // The search checked its indices against the list of times; the list of keys can have another
  // length.
  if (a >= keys.size() || b >= keys.size()) return;

  const bool fading = crossFadeRemaining_ > 0.0f;
  float w = 0.0f;
  if (fading) {
    // The snapshot's share, equal to the remaining time over the whole: 1 on the first frame of a
    // fade, 0.5 with half the time left. The time is taken off afterwards, so the fade starts
    // exactly on the old pose.
    w = 1.0f - (kCrossFadeSeconds - crossFadeRemaining_) / kCrossFadeSeconds;
    crossFadeRemaining_ -= accumulated_;
  }
  const size_t subMeshes = std::min({renderDatas_.size(), keys[a].size(), keys[b].size()});
  for (size_t m = 0; m < subMeshes; ++m) {
    const RenderDatas* from = keys[a][m].get();
    const RenderDatas* to = keys[b][m].get();
    if (from == nullptr || to == nullptr) continue;
    RenderDatas& out = *renderDatas_[m];
    std::vector<Vector3f>& positions = out.mutablePositions();
    // Vertices past the shortest list keep the values they had.
    const size_t n = std::min({positions.size(), from->_positions.size(), to->_positions.size()});
    // Outside a fade the positions are the one list computed.
    if (!fading) {
      lerpVectors(from->_positions.data(), to->_positions.data(), f, positions.data(), n);
      continue;
    }
    const Snapshot& snap = snapshot_[m];
    lerpVectorsFrom(from->_positions.data(), to->_positions.data(), f, snap.positions.data(), w,
                    positions.data(), std::min(n, snap.positions.size()));
    const size_t normals = std::min(
        {out._normals.size(), from->_normals.size(), to->_normals.size(), snap.normals.size()});
    lerpVectorsFrom(from->_normals.data(), to->_normals.data(), f, snap.normals.data(), w,
                    out._normals.data(), normals);
    out._normalDirty = true;
  }
}

// Moves the texture by a fixed step per call, not scaled by time. With speed 0.01 and angle 90 the
// v offset grows by 0.01 each call and u stays practically still.
void Nkeyframe::updateTextureFlow() {
  if (!built_) return;
  const float radians = flowAngle_ * (3.14159f / 180.0f);
  const float dx = flowSpeed_ * std::cos(radians);
  const float dy = flowSpeed_ * std::sin(radians);
  for (Drawable::Entry& entry : modelPart_.entries()) {
    if (!entry.skin || entry.skin->getTexMapGroupCount() == 0) continue;
    glrender::TexMapGroup* group = entry.skin->getTexMapGroup(0);
    if (group == nullptr) continue;
    // The second layer flows when the group has one, otherwise the first.
    glrender::ITexMap* layer = group->GetlayerCount() > 1 ? group->GetlayerTexMap(1) : nullptr;
    if (layer == nullptr) layer = group->GetlayerTexMap(0);
    auto* map = dynamic_cast<glrender::TexMap*>(layer);
    if (map == nullptr) continue;
    map->animatedTransform = true;
    math::Matrix44f matrix =
        map->transform.HasActions() ? map->transform.GetMatrix(0) : map->currentMatrix;
    // Texture matrices are stored by rows and applied to column vectors,
    // as every matrix of the render path: the u and v translation of
    // two-component coordinates stand in elements 3 and 7.
    matrix.data()[3] += dx;
    matrix.data()[7] += dy;
    map->currentMatrix = matrix;
    // The result now lives in currentMatrix. With its actions left in place, the transform would
    // supply the starting matrix again on the next call and the steps would not add up.
    map->transform.Clear();
  }
}

// Reads pairs such as "(0,1)(2,3)" as sub mesh and skin; text between the brackets' groups is
// skipped and the closing bracket is not checked.
std::vector<Nkeyframe::SkinChoice> Nkeyframe::parseSkins(const std::string& text) {
  // A decimal number as "%d" reads it (leading white space, a sign),
  // clamped to 32 bits; false without digits.
  auto number = [](const char*& at, int32_t& out) {
    char* end = nullptr;
    const long long value = std::strtoll(at, &end, 10);
    if (end == at) return false;
    out = static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    at = end;
    return true;
  };
  std::vector<SkinChoice> choices;
  // Declared outside the loop, so a number that is missing keeps the value of the group before:
  // "(0,1)(2)" gives sub mesh 0 with skin 1, then sub mesh 2 with skin 1.
  SkinChoice choice;
  for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
    const char* at = text.c_str() + open + 1;
    if (number(at, choice.subMesh) && *at == ',') {
      ++at;
      number(at, choice.skin);
    }
    choices.push_back(choice);
  }
  return choices;
}

// Pairs out of range are passed over, and a skin that cannot be had leaves the present one in
// place. When a sub mesh is named twice the later pair wins.
void Nkeyframe::applySkins(glrender::IRenderDevice* device) {
  const size_t subMeshes = modelPart_.entries().size();
  for (const SkinChoice& choice : parseSkins(skins_)) {
    if (choice.subMesh < 0 || static_cast<size_t>(choice.subMesh) >= subMeshes || choice.skin < 0)
      continue;
    const auto m = static_cast<size_t>(choice.subMesh);
    Skin::Ref skin = model_->getSkin(device, m, static_cast<size_t>(choice.skin));
    if (skin) modelPart_.setSkin(m, std::move(skin));
  }
}

void Nkeyframe::collectRenderDatas(glrender::IRenderDevice* device, RenderCollector* collector) {
  animate();
  if (flowEnabled_) updateTextureFlow();
  // The request stays pending until the model is bound, then is carried out once.
  if (skinsChanged_ && modelBound()) {
    skinsChanged_ = false;
    applySkins(device);
  }
  // Without a collector the animation, the texture flow and the skin swap have still been done.
  if (collector == nullptr) return;
  const std::vector<Drawable::Entry>& entries = modelPart_.entries();
  for (size_t i = 0; i < entries.size() && i < renderDatas_.size(); ++i) {
    // The collector gets a plain pointer; the render data stays owned by this node.
    collector->addRenderDatas(device, 1, renderDatas_[i].get(), collector->_world,
                              *collector->getTransform(), this, renderSkinOf(entries[i].skin.get()),
                              0);
  }
}

void Nkeyframe::writeToPGSFile() {
  if (file_.empty()) {
    if (!modelBound())
      kernel::LogInfo("[Nkeyframe::writeToPGSFile] Nkeyframe输出出错，文件名为空 \n");
    return;
  }
  // A model already in the optimised form has nothing to convert.
  if (!modelBound() || !model_ || model_->isOptimisedForm()) return;
  // The name comes from an attribute, so it is checked before a path to write to is made from it.
  if (LeavesWritableArea(file_)) {
    kernel::LogError("[Nkeyframe::writeToPGSFile] refused file name <%s>\n", file_.c_str());
    return;
  }
  kernel::q5File* file = q5Kernel_OpenFile(OptimisedExportTarget(file_).c_str(), 2);
  if (file == nullptr) return;
  model_->writeOptimised(file);
  q5Kernel_CloseFile(file);
}

// Built on the first call and shared by all nodes of the class.
Nkeyframe::Nkeyframe_ScriptInterface& Nkeyframe::Nkeyframe_ScriptInterface::instance() {
  static Nkeyframe_ScriptInterface table;
  return table;
}

// Each row ties an attribute name to a setter, a getter and a default value. The names are matched
// by data outside the code, so renaming a row, even in its letter case, changes what that data can
// set.
Nkeyframe::Nkeyframe_ScriptInterface::Nkeyframe_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using kernel::PersistentAttribAccessor;
  using Text = PersistentAttribAccessor<Nkeyframe, std::string>;
  using Number = PersistentAttribAccessor<Nkeyframe, float>;
  add(std::make_unique<Text>("file", nullptr, &Nkeyframe::setAttribFile, &Nkeyframe::attribFile,
                             std::string()));
  for (ActionAttribute& row : ActionListAttributes<Nkeyframe>()) add(std::move(row));
  add(std::make_unique<Text>("actionname", nullptr, &Nkeyframe::setAttribActionName,
                             &Nkeyframe::attribActionName, std::string()));
  add(std::make_unique<Text>("cyclename", nullptr, &Nkeyframe::setAttribCycleName,
                             &Nkeyframe::attribCycleName, std::string()));
  for (ActionAttribute& row : ActionRandomTimeAttributes<Nkeyframe>()) add(std::move(row));
  add(std::make_unique<Text>("Skins", nullptr, &Nkeyframe::setAttribSkins, &Nkeyframe::attribSkins,
                             std::string()));
  add(std::make_unique<PersistentAttribAccessor<Nkeyframe, int32_t>>(
      "UseTexture1Flow", nullptr, &Nkeyframe::setAttribUseTexture1Flow,
      &Nkeyframe::attribUseTexture1Flow, 0));
  add(std::make_unique<Number>("Texture1FlowSpeed", nullptr, &Nkeyframe::setAttribTexture1FlowSpeed,
                               &Nkeyframe::attribTexture1FlowSpeed, kDefaultFlowSpeed));
  add(std::make_unique<Number>("Texture1FlowAngle", nullptr, &Nkeyframe::setAttribTexture1FlowAngle,
                               &Nkeyframe::attribTexture1FlowAngle, 0.0f));
}

namespace {

// Gives null for an object of another class.
Nkeyframe* autorefToNkeyframe(const kernel::AutorefObject& object) {
  return dynamic_cast<Nkeyframe*>(object.get());
}

}  // namespace

void RegisterKeyframeNodeScripts(lua_State* L) {
  // A false result ends the function before luabind is touched, so the class is not registered by
  // that call.
  if (!orvix::script::beginScriptRegistration(L, "RegisterKeyframeNodeScripts")) return;
  luabind::module(L)[luabind::class_<Nkeyframe, luabind::bases<Node, ICharacter>>("OVNkeyframe")
                         .def("IsDoingAction", &Nkeyframe::isDoingAction),
                     luabind::def("AutorefObject2Nkeyframe", &autorefToNkeyframe)];
}

}  // namespace orvix::engine
