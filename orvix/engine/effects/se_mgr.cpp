// The effects manager's records: storing, moving, timing and removing
// managed effects, the frame update that ages them, and the report.
#include "orvix/engine/effects/se_mgr.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "orvix/engine/character/character.h"
#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/scene_io.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

using orvix::kernel::AutorefObject;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Owns the running effects as records keyed by id, each with a carrier node that places the effect
// in the scene. The insert functions build a record, update ages it every frame, and an effect
// ends either at once or through a short paused fade. While update walks over effects_, new
// records go to deferred_ and removals are only marked, because a sound callback may call back
// into the manager; both are settled after the walk. Parents, followed nodes and characters are
// held weakly, so an effect never keeps them alive and notices when they are gone.
constexpr float kFadeSeconds = 0.5f;
// A fade has to be longer than this to be played; Remove with 0.01 or less takes the effect out
// directly.
constexpr float kMinFade = 0.01f;

// "Pause" on every effect node of the subtree (the node and every child of
// every group below it).
void setSubtreePause(Node* node, bool paused) {
  using NodeRef = orvix::utils::AutoRef<Node>;
  if (node == nullptr) return;
  if (auto* effect = dynamic_cast<Nsebase*>(node)) effect->setAttribPause(paused ? 1 : 0);
  if (auto* group = dynamic_cast<Group*>(node))
    for (const NodeRef& child : group->children()) setSubtreePause(child.get(), paused);
}

bool isCluster(const Node* node) {
  return node != nullptr && std::strcmp(node->GetClassName(), "Ncluster") == 0;
}

// The cluster's restart: every node of its subtree back to time 0. It goes
// through the cluster's own "Reset" attribute, which the cluster class
// provides beside this manager.
void resetCluster(Node* cluster) {
  q5Kernel_SetObjectAttrib(cluster, "Reset", orvix::kernel::AttribValue(int32_t{1}));
}

// The effect file a cluster names ("file"); empty when it has none.
std::string clusterFile(Node* cluster) {
  orvix::kernel::AttribValue value;
  if (!q5Kernel_GetObjectAttrib(cluster, "file", value)) return {};
  const std::string* text = value.get<std::string>();
  return text != nullptr ? *text : std::string();
}

// The effect node itself, which makeCarrier appends to an otherwise empty carrier. Null when there
// is no carrier or it was made without an effect.
Node* firstChild(Ntransdyna* carrier) {
  if (carrier == nullptr || carrier->children().empty()) return nullptr;
  return carrier->children().front().get();
}

// Null when the object is gone and also when it is not a T. Callers that must tell "gone" from
// "never set" test empty() on the reference first.
template <class T>
orvix::utils::AutoRef<T> lockAs(const orvix::kernel::WeakObjectRef& ref) {
  return orvix::utils::AutoRef<T>(ref.lock());
}

// A null object gives an empty reference, which updateRecord reads as "not used" and not as
// "lost".
orvix::kernel::WeakObjectRef weakOf(orvix::kernel::q5Object* object) {
  return object != nullptr ? orvix::kernel::WeakObjectRef(AutorefObject(object))
                           : orvix::kernel::WeakObjectRef();
}

}  // namespace

SEMgr& SEMgr::instance() {
  // Lives to the end of the process; the view's teardown empties it.
  static SEMgr* manager = new SEMgr();
  return *manager;
}

void SEMgr::SetRoot(Node* node) { root_ = dynamic_cast<Group*>(node); }

// Looks in deferred_ too, so an id returned during the walk can be used straight away.
SEMgr::EffectRecord* SEMgr::find(int32_t id) {
  auto at = effects_.find(id);
  if (at != effects_.end()) return &at->second;
  at = deferred_.find(id);
  return at != deferred_.end() ? &at->second : nullptr;
}

void SEMgr::noteCallDuringWalk(const char* call) {
  LogError("[SEMgr::%s]called during the frame's walk over the effects; carried out after it.\r\n",
           call);
}

SEMgr::NodeRef SEMgr::LoadEffectNode(TiXmlElement* description) {
  // The device is kept after the first successful lookup. If the name is missing or belongs to
  // another kind of object, the next call looks again.
  if (!renderDevice_) {
    AutorefObject found = q5Kernel_FindObject("$RenderDevice");
    if (dynamic_cast<orvix::glrender::IRenderDevice*>(found.get()) != nullptr)
      renderDevice_ = found;
  }
  const char* file = description != nullptr ? description->Attribute("file") : nullptr;
  // Effect files of the remote store are fetched first when not cached.
  if (file != nullptr && file[0] == '/') q5Kernel_IsFileReady(file);
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(renderDevice_.get());
  NodeRef node;
  if (description != nullptr)
    node = SceneIO::instance().loadTree(device, description, nullptr, nullptr);
  if (!node) {
    LogError("[SEMgr::LoadEffectNode]load faild (%s).\r\n.", file != nullptr ? file : "");
    return {};
  }
  if (isCluster(node.get())) resetCluster(node.get());
  node->setCullDistance(-1.0f);
  return node;
}

// The carrier takes the transform, so the effect node's own matrix is left alone. A null effect
// gives an empty carrier, and a failed creation gives null, which callers have to check.
SEMgr::CarrierRef SEMgr::makeCarrier(Node* effect) {
  CarrierRef carrier(q5Kernel_CreateObject("Ntransdyna"));
  if (carrier && effect != nullptr) carrier->append(NodeRef(effect));
  return carrier;
}

// The id is copied out before the record is moved. Map nodes do not move, so the returned
// reference outlives later inserts and also the merge of deferred_ into effects_.
SEMgr::EffectRecord& SEMgr::store(EffectRecord record) {
  const int32_t id = record.id;
  auto& into = walking_ ? deferred_ : effects_;
  return into.insert_or_assign(id, std::move(record)).first->second;
}

// Without a parent the effect goes under root_; with neither, it is recorded but hangs nowhere in
// the scene. The returned id is valid even if no carrier could be made.
int32_t SEMgr::insertEffect(Node* effect, const Matrix44f* transform, float lifetime, Group* parent,
                            Node* follow, float followSpeed) {
  if (walking_) noteCallDuringWalk("insertEffect");
  EffectRecord record;
  record.id = ++lastId_;
  record.lifetime = lifetime;
  record.node = weakOf(follow);
  record.carrier = makeCarrier(effect);
  Group* into = parent != nullptr ? parent : root_.get();
  record.parent = weakOf(into);
  Ntransdyna* carrier = record.carrier.get();
  if (carrier != nullptr) {
    if (transform != nullptr) carrier->setBaseMatrix(*transform);
    if (follow != nullptr) {
      carrier->setAttribMoveTarget(1);
      carrier->setAttribTargetMovingDir(1);
      carrier->setTargetNode(NodeRef(follow));
      // Without a positive followSpeed the lifetime is used in its place: followSpeed 0 and
      // lifetime 3 give 3.
      carrier->moveTargetSpeed = followSpeed > 0.0f ? followSpeed : lifetime;
    }
    if (into != nullptr) into->append(record.carrier);
  }
  return store(std::move(record)).id;
}

int32_t SEMgr::insertEffectFromXml(TiXmlElement* description, const Matrix44f* transform,
                                   float lifetime, Group* parent, Node* follow, float followSpeed) {
  NodeRef node = LoadEffectNode(description);
  // Also covers a null description, for which LoadEffectNode returns no node, so the loop below
  // can use the pointer.
  if (!node) return -1;
  std::vector<EffectSound> sounds;
  for (TiXmlElement* sound = description->FirstChildElement("sound"); sound != nullptr;
       sound = sound->NextSiblingElement("sound")) {
    const char* file = sound->Attribute("file");
    if (file == nullptr) continue;
    const char* start = sound->Attribute("start");
    // A sound without "start" gets 0 and fires in the first update that gets as far as fireSounds.
    // The file name is copied, as the XML document may be gone by then.
    sounds.push_back({file, start != nullptr ? std::strtof(start, nullptr) : 0.0f, false});
  }
  const int32_t id = insertEffect(node.get(), transform, lifetime, parent, follow, followSpeed);
  if (EffectRecord* record = find(id)) record->sounds = std::move(sounds);
  return id;
}

// Unlike insertEffect it attaches the carrier to nothing and leaves the kind, parent and
// characters to the caller, who fills them in through the returned pointer.
SEMgr::EffectRecord* SEMgr::newEffectRecord(Node* effect, float scale, float lifetime,
                                            const Matrix44f* transform) {
  if (walking_) noteCallDuringWalk("newEffectRecord");
  EffectRecord record;
  record.id = ++lastId_;
  record.lifetime = lifetime;
  record.carrier = makeCarrier(effect);
  if (record.carrier) {
    Matrix44f matrix;
    matrix.MakeScale(scale, scale, scale);
    if (transform != nullptr) matrix.PreMultiply(*transform);
    record.carrier->setBaseMatrix(matrix);
  }
  return &store(std::move(record));
}

// Undoes both ways a carrier can hang in the scene: under a parent group or on a character's bone.
// A holder that no longer exists is skipped.
void SEMgr::detach(EffectRecord& record) {
  if (!record.carrier) return;
  if (auto parent = lockAs<Group>(record.parent)) parent->remove(record.carrier);
  if ((record.kind == SEK_BONE || record.kind == SEK_CHANNEL) && !record.sourceBoneName.empty()) {
    if (auto source = lockAs<Character>(record.source))
      characterOps().detach(source.get(), record.sourceBoneName, record.carrier.get());
  }
}

// The record's own clock is reused for the fade: with 0.5 seconds and steps of 0.2 the elapsed
// time reads 0.2, 0.4, 0.6, and the third update removes it. The effect nodes are paused
// meanwhile.
void SEMgr::startFade(EffectRecord& record, float seconds) {
  setSubtreePause(record.carrier.get(), true);
  record.lifetime = seconds;
  record.elapsed = 0.0f;
  record.fading = true;
}

void SEMgr::eraseNow(std::map<int32_t, EffectRecord>::iterator at, bool detachFirst) {
  if (detachFirst) detach(at->second);
  effects_.erase(at);
}

// Records still in deferred_ are outside the walk and can go at once. One in effects_ may be the
// very record being updated, so during the walk it is only marked. Starting a fade changes no map
// and is allowed at any time. An unknown id is ignored.
void SEMgr::Remove(int32_t id, float fade) {
  if (walking_) {
    noteCallDuringWalk("Remove");
    auto deferred = deferred_.find(id);
    if (deferred != deferred_.end()) {
      detach(deferred->second);
      deferred_.erase(deferred);
      return;
    }
  }
  auto at = effects_.find(id);
  if (at == effects_.end()) return;
  if (fade > kMinFade)
    startFade(at->second, fade);
  else if (walking_)
    at->second.removeAfterWalk = true;
  else
    eraseNow(at, true);
}

void SEMgr::SetTransform(int32_t id, const Matrix44f& transform) {
  EffectRecord* record = find(id);
  if (record != nullptr && record->carrier) record->carrier->setBaseMatrix(transform);
}

// On a fading record this changes the length of the fade, since startFade uses the same field.
void SEMgr::SetLifetime(int32_t id, float lifetime) {
  if (EffectRecord* record = find(id)) record->lifetime = lifetime;
}

// Moves effects from one character to another without restarting them. The old carrier is taken
// off first, and a bone index of -1 makes updateRecord look the bone up again on the new character
// once that is loaded.
void SEMgr::replaceCharacter(Character* oldCharacter, Character* newCharacter) {
  if (oldCharacter == nullptr) return;
  for (auto* records : {&effects_, &deferred_}) {
    for (auto& [id, record] : *records) {
      if (!record.source.empty() && record.source.lock().get() == oldCharacter) {
        characterOps().detach(oldCharacter, record.sourceBoneName, record.carrier.get());
        record.source = weakOf(newCharacter);
        record.sourceBone = -1;
      }
      if (!record.target.empty() && record.target.lock().get() == oldCharacter) {
        record.target = weakOf(newCharacter);
        record.targetBone = -1;
      }
    }
  }
}

// lastId_ is not reset, so an id from before the call cannot match a later effect. The root is
// released as well: SetRoot is needed again before effects without a parent show up in the scene.
void SEMgr::clear() {
  if (walking_) {
    noteCallDuringWalk("clear");
    for (auto& [id, record] : effects_) record.removeAfterWalk = true;
    for (auto& [id, record] : deferred_) detach(record);
    deferred_.clear();
  } else {
    for (auto& [id, record] : effects_) detach(record);
    effects_.clear();
  }
  root_ = nullptr;
  renderDevice_ = nullptr;
}

// Counts effects_ only, so records waiting in deferred_ do not appear. The detailed list covers
// just the effects whose first child is an Ncluster.
void SEMgr::report(bool detailed) {
  LogInfo("SEMgr::report begin --------------------- \r\n");
  LogInfo("effect still active count = %d\r\n", static_cast<int>(effects_.size()));
  if (detailed) {
    for (auto& [id, record] : effects_) {
      Node* child = firstChild(record.carrier.get());
      if (!isCluster(child)) continue;
      LogInfo("[%d]id=%d, %s\r\n", id, record.id, clusterFile(child).c_str());
    }
  }
  LogInfo("SEMgr::report end  ---------------------\r\n");
}

void SEMgr::fireSounds(EffectRecord& record, float age) {
  if (!soundCallback_) return;
  float position[3] = {0.0f, 0.0f, 0.0f};
  if (record.carrier) {
    const float* m = record.carrier->getMatrix();
    // Elements 3, 7 and 11 hold the translation, the same places Add writes the position to.
    position[0] = m[3];
    position[1] = m[7];
    position[2] = m[11];
  }
  for (size_t i = 0; i < record.sounds.size(); ++i) {
    EffectSound& sound = record.sounds[i];
    if (sound.fired || sound.start > age) continue;
    // Set before the callback, so the sound is already marked as played if the callback enters the
    // manager again.
    sound.fired = true;
    soundCallback_(sound.name.c_str(), position);
  }
}

// Advances one record and returns false if it was erased, after which the iterator must not be
// used. Lost objects are handled before the step that belongs to the record's kind.
bool SEMgr::updateRecord(std::map<int32_t, EffectRecord>::iterator at, float dt) {
  EffectRecord& record = at->second;
  record.elapsed += dt;
  // Taken before any fade can start, because startFade sets elapsed to 0 and sounds due this frame
  // would otherwise be missed.
  const float age = record.elapsed;
  if (record.removeAfterWalk) return true;
  if (record.fading) {
    if (record.lifetime != 0.0f && record.elapsed > record.lifetime) {
      eraseNow(at, true);
      return false;
    }
    return true;
  }
  // The parent was set but is gone, so the record is dropped without detaching.
  if (!record.parent.empty() && !lockAs<Group>(record.parent)) {
    eraseNow(at, false);
    return false;
  }
  const bool followedGone = !record.node.empty() && !lockAs<Ntransform>(record.node);
  const SEMgrCharacterOps& ops = characterOps();
  orvix::utils::AutoRef<Character> source;
  if (!record.source.empty()) {
    source = lockAs<Character>(record.source);
    if (!source) {
      eraseNow(at, false);
      return false;
    }
    // Waits until the character is loaded before asking for its bone. The carrier is hung on the
    // bone only when no parent group holds it.
    if (record.sourceBone < 0 && ops.loaded(source.get())) {
      record.sourceBone = ops.boneId(source.get(), record.sourceBoneName);
      if (record.parent.empty())
        ops.attach(source.get(), record.sourceBoneName, record.carrier.get());
    }
  }
  orvix::utils::AutoRef<Character> target;
  if (!record.target.empty()) {
    target = lockAs<Character>(record.target);
    if (!target) {
      // A channel effect ends at once when its target is lost, while the other kinds fade out over
      // half a second.
      if (record.kind == SEK_CHANNEL) {
        eraseNow(at, true);
        return false;
      }
      startFade(record, kFadeSeconds);
    } else if (record.targetBone < 0 && ops.loaded(target.get())) {
      record.targetBone = ops.boneId(target.get(), record.targetBoneName);
    }
  }
  if (followedGone && !record.fading) startFade(record, kFadeSeconds);
  // A fade that started above leaves the kind's steps out for this frame.
  if (!record.fading) {
    switch (record.kind) {
      case SEK_PLACED:
      case SEK_BONE:
        // Lifetime 0 means no time limit here, so the effect stays until something else ends it.
        if (record.lifetime != 0.0f && record.elapsed > record.lifetime)
          startFade(record, kFadeSeconds);
        break;
      case SEK_TO_POS:
        // There is no such exception for 0 in this kind: it fades as soon as the time is exceeded,
        // unless it has arrived.
        if (!record.arrived && record.elapsed > record.lifetime) startFade(record, kFadeSeconds);
        break;
      case SEK_HOMING: stepHoming(record, target.get()); break;
      case SEK_CHANNEL: stepChannel(record, target.get()); break;
      case SEK_CHANNEL_ARC: stepChannelArc(record, source.get()); break;
      default: break;
    }
  }
  fireSounds(record, age);
  return true;
}

// A call from inside the walk is dropped, so no record is aged twice in a frame. The order after
// the walk matters: marked records go first, then deferred ones join, then the hits in pending_
// get ids. New records are therefore first aged in the next update.
void SEMgr::update(float dt) {
  if (walking_) {
    noteCallDuringWalk("update");
    return;
  }
  pending_.clear();
  walking_ = true;
  for (auto at = effects_.begin(); at != effects_.end();) {
    // Taken before the update, which may erase the current record; erasing from a map leaves the
    // other iterators valid.
    auto next = std::next(at);
    updateRecord(at, dt);
    at = next;
  }
  walking_ = false;
  // What the sound callback asked for during the walk.
  for (auto at = effects_.begin(); at != effects_.end();) {
    auto next = std::next(at);
    if (at->second.removeAfterWalk) eraseNow(at, true);
    at = next;
  }
  effects_.merge(deferred_);
  deferred_.clear();
  for (EffectRecord& hit : pending_) {
    hit.id = ++lastId_;
    EffectRecord& stored = effects_.insert_or_assign(hit.id, std::move(hit)).first->second;
    // A hit's cluster starts from time 0 when it enters the map, not from whenever its record was
    // prepared.
    Node* child = firstChild(stored.carrier.get());
    if (isCluster(child)) resetCluster(child);
  }
  // Runs with walking_ already false, so scripts that add or remove effects act on effects_
  // directly.
  updateScripts(dt);
  pending_.clear();
}

// Returns -1 without a manager or render device. A file that cannot be loaded still gives an id,
// for a carrier with no child.
int32_t SEMgr::Add(SEMgr* manager, const char* file, const Vector3f& position, float scale,
                   float lifetime, Group* parent) {
  if (manager == nullptr) return -1;
  AutorefObject found = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(found.get());
  if (device == nullptr) return -1;
  NodeRef node;
  if (file != nullptr) node = SceneIO::instance().loadObject(device, file, nullptr, nullptr);
  Matrix44f matrix;
  matrix.MakeScale(scale, scale, scale);
  // Written after the scale, so the position is not multiplied by it: scale 2 at (1, 2, 3) still
  // lands at (1, 2, 3).
  matrix.data()[3] = position.x;
  matrix.data()[7] = position.y;
  matrix.data()[11] = position.z;
  return manager->insertEffect(node.get(), &matrix, lifetime, parent, nullptr, 0.0f);
}

// The scale is not applied: a node handed over keeps its own size.
int32_t SEMgr::AddNode(SEMgr* manager, Node* node, const Vector3f& position, float, float lifetime,
                       Group* parent) {
  if (manager == nullptr) return -1;
  Matrix44f matrix;
  matrix.MakeTranslation(position.x, position.y, position.z);
  return manager->insertEffect(node, &matrix, lifetime, parent, nullptr, 0.0f);
}

// Takes the description as XML text whose root element describes the effect. Missing, unparsable
// or unloadable text gives -1. The document lives only for this call, so nothing may keep a
// pointer into it.
int32_t SEMgr::AddTransform(SEMgr* manager, const char* description, const Matrix44f& transform,
                            float lifetime, Group* parent) {
  if (manager == nullptr || description == nullptr) return -1;
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, description, "[SEMgr::AddTransform]description",
                                   TIXML_ENCODING_LEGACY))
    return -1;
  TiXmlElement* element = document.RootElement();
  if (element == nullptr) return -1;
  return manager->insertEffectFromXml(element, &transform, lifetime, parent, nullptr, 0.0f);
}

}  // namespace orvix::engine
