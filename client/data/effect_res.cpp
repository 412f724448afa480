// The effect table.
#include "client/data/effect_res.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "orvix/engine/node.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/xml_text.h"

namespace cvdata {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Reads the effects listed in texiao.xml into a table and turns requests by effect name into calls
// on an effects manager installed from outside. A typical request goes through LoadEffect, which
// finds the entry and has the manager build a node, and through resolve, which asks the installed
// characters object for a link node and bone. Both go to the manager, whose id returns to the
// caller, or -1 when a step here fails. The two global pointers start null, so both setters must
// run before effects can be placed on characters. findLoaded fills an empty table by itself;
// FindEffect does not.
EffectManager* g_manager = nullptr;
EffectCharacters* g_characters = nullptr;

// The effects manager, or null after the run's one Info line.
EffectManager* manager() {
  static bool told = false;
  // The pointer is read afresh on every call, so a manager installed after the Info line is used
  // from the next call on. The flag silences the line, not the lookup.
  if (g_manager == nullptr && !told) {
    told = true;
    LogInfo("[CEffectRes]no effects manager yet: no effect is placed\r\n");
  }
  return g_manager;
}

// Turns a null name into a valid C string, because both the table lookup and the %s of the log
// lines need one.
const char* nameOf(const char* name) { return name != nullptr ? name : ""; }

// The local starts at the fallback, so the fallback is the result whenever AttributeFloat leaves
// it alone. readEntry passes a field's current value to keep that field's default.
float numberOr(const TiXmlElement& element, const char* name, float fallback) {
  float value = fallback;
  AttributeFloat(element, name, value);
  return value;
}

// The %f of sscanf also accepts texts such as "nan" and "inf"; these become 0 here so that they
// cannot spread through a velocity.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// Fills the entry from the attributes of one element. Fields whose attribute is absent fall back
// to what the entry was constructed with, so the caller must pass a fresh entry.
void readEntry(const TiXmlElement& element, EffectEntry& entry) {
  entry.name = AttributeText(element, "effectname");
  entry.duration = numberOr(element, "duration", entry.duration);
  // Runs after the duration attribute on purpose of order: both share one field and the later one
  // wins. With duration 2 and move_target_speed 15 the entry holds 15, and that is what the
  // emission methods pass on.
  entry.duration = numberOr(element, "move_target_speed", entry.duration);
  entry.acceleration = numberOr(element, "move_target_acceleration", entry.acceleration);
  if (const char* muzzle = element.Attribute("move_target_muzzle_velocity")) {
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    // sscanf stops at the first part it cannot read, and the zeros set above stand for the rest:
    // "1,2" gives (1, 2, 0).
    std::sscanf(muzzle, "%f,%f,%f", &xyz[0], &xyz[1], &xyz[2]);
    entry.muzzleVelocity = {finiteOrZero(xyz[0]), finiteOrZero(xyz[1]), finiteOrZero(xyz[2])};
  }
  entry.accelerateDelay = numberOr(element, "move_target_accelerate_delay", entry.accelerateDelay);
  entry.arriveEffect = AttributeText(element, "effect_arrive_target");
  // Sticking stays at the entry's default unless the attribute is read as exactly 0; other numbers
  // and an absent attribute change nothing.
  int64_t stick = 1;
  if (AttributeInteger(element, "effect_arrive_target_stick", stick) && stick == 0)
    entry.arriveStick = false;
  entry.needRemove = FieldOr<int32_t>(element, "need_remove", entry.needRemove);
  entry.collidedEffect = AttributeText(element, "effect_on_collided");
  entry.collidedDuration = numberOr(element, "effect_on_collided_duration", entry.collidedDuration);
}

// The attachment scale when the link node's first row gives no usable
// length, with one Info line per run.
float scaleWithoutLength(float first, float second, bool attach) {
  static bool told = false;
  if (!told) {
    told = true;
    LogInfo(
        "[CEffectRes::AddEffectOnBone]the link node has no usable scale; the look's "
        "scale is used alone\r\n");
  }
  // These are the formulas of AddEffectOnBone with a length of 1, so first 2 and second 3 give 6
  // when attached and 1.5 when not. Keep both places in step.
  return attach ? first * second : second / first;
}

// Measures how much the link node's world matrix scales, taking the first three elements of row 0
// as the sample. A null link gives 0, which the caller treats as having no usable length.
float firstRowLength(const orvix::engine::Node* link) {
  if (link == nullptr) return 0.0f;
  const Matrix44f& m = link->getWorldMatrix();
  return std::sqrt(m.get(0, 0) * m.get(0, 0) + m.get(0, 1) * m.get(0, 1) +
                   m.get(0, 2) * m.get(0, 2));
}

}  // namespace

void SetEffectManager(EffectManager* effects) { g_manager = effects; }
EffectManager* GetEffectManager() { return g_manager; }
void SetEffectCharacters(EffectCharacters* characters) { g_characters = characters; }
EffectCharacters* GetEffectCharacters() { return g_characters; }

// Builds a matrix that turns about the vertical axis to face dir and stands at pos. The y part of
// dir is dropped before normalizing, so (3, 5, 4) gives the same facing as (3, 0, 4), a forward of
// (0.6, 0, 0.8).
Matrix44f EffectOrientation(const Vector3f& pos, const Vector3f& dir) {
  Vector3f forward(dir.x, 0.0f, dir.z);
  forward.Normalize();
  const float rows[16] = {forward.z, 0.0f, -forward.x, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                          forward.x, 0.0f, forward.z,  0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  Matrix44f matrix(rows);
  matrix.invertAffine();
  // The position is written after the inversion; set earlier, it would be inverted along with the
  // rotation and the effect would land elsewhere.
  matrix.set(0, 3, pos.x);
  matrix.set(1, 3, pos.y);
  matrix.set(2, 3, pos.z);
  return matrix;
}

CEffectRes& CEffectRes::instance() {
  static CEffectRes table;
  return table;
}

// The clock is held as a pointer, so LoadEffect takes its times through ticks_ rather than calling
// the kernel function directly.
CEffectRes::CEffectRes() : ticks_(&orvix::kernel::GetTickMs) {}

// Reads and parses the file, then adds one entry per "effect" child of the root. A failed read
// leaves the table as it was, and while it is empty each later findLoaded tries the file again,
// which is why the error line is held back by log_.first.
void CEffectRes::LoadTeXiaoConfig() {
  std::string text;
  if (ReadDataFile("texiao.xml", text, log_) != ReadResult::Read) {
    if (log_.first("missing"))
      LogError("[CEffectRes::LoadTeXiaoConfig]cannot read %stexiao.xml\r\n",
               DataDirectory().c_str());
    return;
  }
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, (DataDirectory() + "texiao.xml").c_str());
  const TiXmlElement* root = document.FirstChildElement("root");
  try {
    if (root == nullptr) orvix::kernel::LogFatal("[CEffectRes::LoadTeXiaoConfig]no root item.\r\n");
  } catch (int) {
    // The fatal line ends this load only; the table stays empty and the
    // next request reads the file again.
    return;
  }
  log_.succeeded();
  for (const TiXmlElement* element = root->FirstChildElement("effect"); element != nullptr;
       element = element->NextSiblingElement("effect")) {
    EffectEntry entry;
    // The entry keeps its own copy of the element, because the document is local and its elements
    // die when this method returns. LoadEffect and GetMoveTargetSpeed still need the element
    // later.
    entry.element = *element;
    readEntry(*element, entry);
    // Elements without a name are dropped, as nothing could look them up. When two elements share
    // a name, the later one in the file replaces the earlier.
    if (!entry.name.empty()) entries_.insert_or_assign(entry.name, entry);
  }
}

void CEffectRes::loadWhenEmpty() {
  if (entries_.empty()) LoadTeXiaoConfig();
}

// Gives a pointer into the table itself, not a copy. A successful find means the table is not
// empty, so a further findLoaded will not reload it while the caller still holds the pointer. The
// label puts the asking method into the error line.
const EffectEntry* CEffectRes::findLoaded(const char* name, const char* label) {
  loadWhenEmpty();
  const auto found = entries_.find(nameOf(name));
  if (found != entries_.end()) return &found->second;
  LogError("[%s]can not find %s\r\n", label, nameOf(name));
  return nullptr;
}

bool CEffectRes::IsEffectAutoStop(const char* name) {
  const EffectEntry* entry = findLoaded(name, "CEffectRes::IsEffectAutoStop");
  // An unknown effect counts as stopping by itself, as does one with a positive duration; zero or
  // a negative duration means it does not.
  return entry == nullptr || entry->duration > 0.0f;
}

bool CEffectRes::IsNeedRemove(const char* name) {
  const EffectEntry* entry = findLoaded(name, "CEffectRes::IsNeedRemove");
  // An unknown effect answers true here too. For a known one only the exact value 1 counts, so
  // need_remove 2 answers false.
  return entry == nullptr || entry->needRemove == 1;
}

// Finds the entry and asks the manager for its node. Without a manager the entry is still returned
// and node is left as passed in, so callers that place something must test the manager as well as
// the entry.
const EffectEntry* CEffectRes::LoadEffect(const char* name, NodeRef& node) {
  const uint32_t start = ticks_();
  const EffectEntry* entry = findLoaded(name, "CEffectRes::LoadEffect");
  if (entry == nullptr) return nullptr;
  if (EffectManager* effects = manager()) node = effects->LoadEffectNode(entry->element);
  // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and an end
  // of 0x10 give 32. The time includes reading the file when this request was the first to fill
  // the table.
  const uint32_t spent = ticks_() - start;
  if (spent > kSlowLoadMs)
    LogInfo("[CEffectRes::LoadEffect] time out = %d, Name = %s\r\n", static_cast<int>(spent),
            entry->name.c_str());
  return entry;
}

// Searches without loading and without logging, so an unfilled table gives null. The pointer is
// writable and leads to the shared entry, so a change through it affects later requests for that
// effect.
EffectEntry* CEffectRes::FindEffect(const char* name) {
  const auto found = entries_.find(nameOf(name));
  return found != entries_.end() ? &found->second : nullptr;
}

TiXmlElement* CEffectRes::GetEffectNode(const char* name) {
  EffectEntry* entry = FindEffect(name);
  return entry != nullptr ? &entry->element : nullptr;
}

float CEffectRes::GetMoveTargetSpeed(const char* name) {
  if (name == nullptr) return 0.0f;
  const EffectEntry* entry = FindEffect(name);
  // Reads the attribute again from the kept element, because the duration field may hold either
  // the speed or a plain duration and cannot tell which.
  return entry != nullptr ? numberOr(entry->element, "move_target_speed", 0.0f) : 0.0f;
}

// Both outputs are cleared first, so a failure leaves no result from an earlier call. Success does
// not promise a link: callers that need one test it for null themselves.
bool CEffectRes::resolve(CClientCharBase* character, int32_t point, Node*& link,
                         std::string& bone) {
  link = nullptr;
  bone.clear();
  return character != nullptr && g_characters != nullptr &&
         g_characters->getBone(character, point, link, bone);
}

// Loads before resolving, so a wrong effect name is logged even if the character lacks the point.
// A null result may therefore come with node already filled.
const EffectEntry* CEffectRes::loadThenResolve(const char* name, CClientCharBase* character,
                                               int32_t point, NodeRef& node, Node*& link,
                                               std::string& bone) {
  if (character == nullptr) return nullptr;
  const EffectEntry* entry = LoadEffect(name, node);
  return entry != nullptr && resolve(character, point, link, bone) ? entry : nullptr;
}

// The opposite order to loadThenResolve: when the point cannot be resolved, no node is built and
// an unknown name is not logged.
const EffectEntry* CEffectRes::resolveThenLoad(const char* name, CClientCharBase* character,
                                               int32_t point, NodeRef& node, Node*& link,
                                               std::string& bone) {
  return resolve(character, point, link, bone) ? LoadEffect(name, node) : nullptr;
}

int32_t CEffectRes::AddEffect(const char* name, const Vector3f* pos, float scale,
                              orvix::engine::Group* parent, Node* follow,
                              CClientCharBase* character) {
  NodeRef node;
  const EffectEntry* entry = LoadEffect(name, node);
  EffectManager* effects = manager();
  if (entry == nullptr || effects == nullptr) return -1;
  Matrix44f world;
  // A character's world matrix takes the place of both scale and pos, which count only when there
  // is no character or no characters object.
  if (character != nullptr && g_characters != nullptr) {
    world = g_characters->worldMatrix(character);
  } else {
    world.MakeScale(scale, scale, scale);
    // The position is written into the fourth column after the scale, so it is used as given:
    // scale 2 with x 10 still places the effect at 10.
    if (pos != nullptr) {
      world.set(0, 3, pos->x);
      world.set(1, 3, pos->y);
      world.set(2, 3, pos->z);
    }
  }
  return effects->insertEffect(node.get(), world, entry->duration, parent, follow, 0.0f);
}

int32_t CEffectRes::AddEffectAtMatrix(const char* name, const Matrix44f& world) {
  NodeRef node;
  const EffectEntry* entry = LoadEffect(name, node);
  EffectManager* effects = manager();
  if (entry == nullptr || effects == nullptr) return -1;
  return effects->insertEffect(node.get(), world, entry->duration, nullptr, nullptr, 0.0f);
}

int32_t CEffectRes::AddEffectPosDir(const char* name, const Vector3f& pos, const Vector3f& dir) {
  return AddEffectAtMatrix(name, EffectOrientation(pos, dir));
}

// Places the effect at a distance from the character while keeping the character's own rotation
// and scale. The mode picks the way: 0 along its direction, 1 against it, 2 straight up, 3 and 4
// to opposite sides.
int32_t CEffectRes::AddEffectOffsetOnDirection(const char* name, CClientCharBase* character,
                                               int32_t mode, float distance) {
  if (character == nullptr || g_characters == nullptr) return -1;
  const Vector3f p = g_characters->position(character);
  const Vector3f d = g_characters->direction(character);
  Vector3f offset;
  switch (mode) {
    case 0: offset = d; break;
    case 1: offset = {-d.x, -d.y, -d.z}; break;
    case 2: offset = {0.0f, 1.0f, 0.0f}; break;
    case 3:
      // The cross product with the vertical axis gives a vector at right angles to the direction;
      // mode 4 uses the negated axis and so gets the opposite side.
      offset = d;
      offset.Cross({0.0f, 1.0f, 0.0f});
      break;
    case 4:
      offset = d;
      offset.Cross({0.0f, -1.0f, 0.0f});
      break;
    default: break;
  }
  Vector3f position(1.0f, 0.0f, 0.0f);
  if (mode >= 0 && mode <= 4) {
    float length = distance;
    // Upward distance starts from the model's extent, so extent 2 and distance 1.5 raise the
    // effect by 3.5. The up vector already has length 1, while the other modes normalize theirs to
    // make distance a true length.
    if (mode == 2)
      length += g_characters->modelExtent(character);
    else
      offset.Normalize();
    position = {p.x + offset.x * length, p.y + offset.y * length, p.z + offset.z * length};
  }
  Matrix44f world = g_characters->worldMatrix(character);
  // Overwrites the fourth column alone, so the offset moves the effect without disturbing the turn
  // and scale taken from the character.
  world.set(0, 3, position.x);
  world.set(1, 3, position.y);
  world.set(2, 3, position.z);
  return AddEffectAtMatrix(name, world);
}

int32_t CEffectRes::AddEffectOnBone(const char* name, CClientCharBase* character, int32_t point,
                                    bool attach) {
  NodeRef node;
  Node* link = nullptr;
  std::string bone;
  const EffectEntry* entry = loadThenResolve(name, character, point, node, link, bone);
  if (entry == nullptr) return -1;
  float first = 1.0f;
  float second = 1.0f;
  // g_characters needs no test here, because loadThenResolve succeeds only if resolve found it
  // set.
  g_characters->lookScales(character, first, second);
  const float length = firstRowLength(link);
  float scale = 0.0f;
  // Both formulas depend on the length, and the first divides by it. A missing link, a collapsed
  // matrix or a non-finite value therefore goes to the version without a length.
  if (!std::isfinite(length) || length < 1e-6f)
    scale = scaleWithoutLength(first, second, attach);
  else
    scale = attach ? first * second / length : length * second / first;
  EffectManager* effects = manager();
  if (effects == nullptr) return -1;
  return effects->AddAttach(node.get(), link, bone, scale, entry->duration, nullptr, attach, 0);
}

// Attaches to the caster's link but takes the orientation from the target's bone. A caster without
// a link ends the request; a target that cannot be resolved does not, and offset then stays as
// constructed.
int32_t CEffectRes::AddWeaponEffectOnTarget(const char* name, CClientCharBase* caster,
                                            int32_t point, CClientCharBase* target,
                                            int32_t targetPoint) {
  NodeRef node;
  Node* link = nullptr;
  std::string bone;
  const EffectEntry* entry = loadThenResolve(name, caster, point, node, link, bone);
  if (entry == nullptr || link == nullptr) return -1;
  Matrix44f offset;
  Node* targetLink = nullptr;
  std::string targetBone;
  Matrix44f boneWorld;
  if (target != nullptr && resolve(target, targetPoint, targetLink, targetBone) &&
      targetLink != nullptr && g_characters->boneWorldMatrix(targetLink, targetBone, boneWorld)) {
    offset = boneWorld;
    for (int row = 0; row < 3; ++row) {
      // Keeps just the rotation of the bone: the translation is zeroed and each row is brought to
      // length 1, so a row of (0, 0, 2) becomes (0, 0, 1) and the target's scale does not reach
      // the effect.
      offset.set(row, 3, 0.0f);
      Vector3f axis(offset.get(row, 0), offset.get(row, 1), offset.get(row, 2));
      axis.Normalize();
      offset.set(row, 0, axis.x);
      offset.set(row, 1, axis.y);
      offset.set(row, 2, axis.z);
    }
  }
  EffectManager* effects = manager();
  if (effects == nullptr) return -1;
  return effects->AddAttach(node.get(), link, bone, 1.0f, entry->duration, &offset, false, 1);
}

// Adds the follow-up effects to a new emission. The arrival effect is loaded here and uses its own
// entry's duration; the collision effect is passed by name with the duration held in the
// emission's entry. An arrival name missing from the table is logged and skipped.
void CEffectRes::addArrivalAndCollision(int32_t id, const EffectEntry& entry) {
  EffectManager* effects = manager();
  if (effects == nullptr) return;
  if (!entry.arriveEffect.empty()) {
    NodeRef arrival;
    if (const EffectEntry* arrive = LoadEffect(entry.arriveEffect.c_str(), arrival))
      effects->SetArriveEffect(id, arrival.get(), 1.0f, arrive->duration, entry.arriveStick);
  }
  if (!entry.collidedEffect.empty())
    effects->SetCollideEffect(id, entry.collidedEffect, entry.collidedDuration);
}

// Sends an effect from the caster's point to the target's. Both points are range-checked before
// loading, and index 0 of the arrays below is the caster, index 1 the target.
int32_t CEffectRes::AddEffectEmission(const char* name, CClientCharBase* caster, int32_t point,
                                      CClientCharBase* target, int32_t targetPoint) {
  if (caster == nullptr || target == nullptr || point < 0 || point >= kAttachPointCount ||
      targetPoint < 0 || targetPoint >= kAttachPointCount)
    return -1;
  NodeRef node;
  const EffectEntry* entry = LoadEffect(name, node);
  if (entry == nullptr) return -1;
  Node* links[2] = {nullptr, nullptr};
  std::string bones[2];
  orvix::engine::Character* models[2] = {nullptr, nullptr};
  CClientCharBase* const characters[2] = {caster, target};
  const int32_t points[2] = {point, targetPoint};
  for (int i = 0; i < 2; ++i) {
    if (!resolve(characters[i], points[i], links[i], bones[i])) return -1;
    // An end without a link node must have an animated model to stand in for it. The model stays
    // null when a link exists, so the manager gets one or the other for each end.
    if (links[i] == nullptr) {
      models[i] = g_characters->animatedModel(characters[i]);
      if (models[i] == nullptr) return -1;
    }
  }
  EffectManager* effects = manager();
  if (effects == nullptr) return -1;
  const int32_t id = effects->AddEmission(
      node.get(), links[0], bones[0], links[1], bones[1], entry->duration, 1.0f, 0.0f,
      entry->acceleration, entry->muzzleVelocity, entry->accelerateDelay, models[0], models[1]);
  addArrivalAndCollision(id, *entry);
  return id;
}

int32_t CEffectRes::AddEffectEmissionToDir(const char* name, CClientCharBase* caster, int32_t point,
                                           const Vector3f& dir, float value, bool flag) {
  NodeRef node;
  Node* link = nullptr;
  std::string bone;
  // The link may be null here, since success of resolve is enough; the manager receives it as it
  // is.
  const EffectEntry* entry = resolveThenLoad(name, caster, point, node, link, bone);
  EffectManager* effects = manager();
  if (entry == nullptr || effects == nullptr) return -1;
  const int32_t id = effects->AddEmissionToDir(node.get(), link, bone, dir, entry->duration, 1.0f,
                                               5.0f, value, flag);
  addArrivalAndCollision(id, *entry);
  return id;
}

int32_t CEffectRes::AddEffectEmissionToPos(const char* name, CClientCharBase* caster, int32_t point,
                                           const Vector3f& pos, float value) {
  NodeRef node;
  Node* link = nullptr;
  std::string bone;
  const EffectEntry* entry = resolveThenLoad(name, caster, point, node, link, bone);
  EffectManager* effects = manager();
  if (entry == nullptr || effects == nullptr) return -1;
  const int32_t id =
      effects->AddEmissionToPos(node.get(), link, bone, pos, entry->duration, 1.0f, 5.0f, value);
  addArrivalAndCollision(id, *entry);
  return id;
}

// Both ends are resolved before the load, so one end that cannot be found stops the request before
// a node is built.
int32_t CEffectRes::AddEffectChannel(const char* name, CClientCharBase* caster, int32_t point,
                                     CClientCharBase* target, int32_t targetPoint) {
  Node* links[2] = {nullptr, nullptr};
  std::string bones[2];
  if (caster == nullptr || target == nullptr || !resolve(caster, point, links[0], bones[0]) ||
      !resolve(target, targetPoint, links[1], bones[1]))
    return -1;
  NodeRef node;
  const EffectEntry* entry = LoadEffect(name, node);
  EffectManager* effects = manager();
  if (entry == nullptr || effects == nullptr) return -1;
  return effects->AddChannel(node.get(), links[0], bones[0], links[1], bones[1], 1.0f,
                             entry->duration);
}

int32_t CEffectRes::AddEffectChannelToDir(const char* name, CClientCharBase* caster, uint32_t point,
                                          const Vector3f& dir, float speed, float value,
                                          bool flag) {
  // Tested before the cast to a signed number. A caller's -1 arrives as 4294967295 and is refused
  // here.
  if (point >= static_cast<uint32_t>(INT32_MAX)) return -1;
  NodeRef node;
  Node* link = nullptr;
  std::string bone;
  const EffectEntry* entry =
      resolveThenLoad(name, caster, static_cast<int32_t>(point), node, link, bone);
  EffectManager* effects = manager();
  if (entry == nullptr || effects == nullptr) return -1;
  return effects->AddChannelToPos(node.get(), link, bone, dir, speed, 1.0f, entry->duration, value,
                                  flag);
}

int32_t CEffectRes::AddEffectChannelToPos(const char* name, CClientCharBase* caster, uint32_t point,
                                          const Vector3f& pos, float speed, float value) {
  // Position and direction take the same road through the manager's AddChannelToPos; a position is
  // marked by a false flag.
  return AddEffectChannelToDir(name, caster, point, pos, speed, value, false);
}

bool CEffectRes::CalcCollidePosition(int32_t id, const char* name, CClientCharBase* character,
                                     int32_t point, Vector3f& position, float a, float b,
                                     bool flag) {
  NodeRef node;
  Node* link = nullptr;
  std::string bone;
  // The effect must exist for the calculation to run, but its node and entry are not passed on.
  // The manager works from the id, link and bone.
  if (resolveThenLoad(name, character, point, node, link, bone) == nullptr) return false;
  EffectManager* effects = manager();
  return effects != nullptr &&
         effects->CalcCollidePosition(id, link, bone, position, a, b, flag, 0);
}

void CEffectRes::DelEffect(int32_t id, float fade) {
  if (EffectManager* effects = manager()) effects->Remove(id, fade);
}

void CEffectRes::SetEffectMatrix(int32_t id, const Matrix44f& world) {
  if (EffectManager* effects = manager()) effects->SetEffectMatrix(id, world);
}

void CEffectRes::SetEffectTransform(int32_t id, const Vector3f& pos, const Vector3f& dir) {
  SetEffectMatrix(id, EffectOrientation(pos, dir));
}

void CEffectRes::SetEffectLife(int32_t id, float seconds) {
  if (EffectManager* effects = manager()) effects->SetEffectLife(id, seconds);
}

uint32_t CEffectRes::draw(uint32_t range) {
  // An installed generator takes precedence over the kernel's, so the sequence of draws can be
  // controlled from outside.
  return random_ != nullptr ? random_->next(range) : orvix::kernel::Random(range);
}

// Launches count emissions with scattered muzzle velocities and delays. AddEffectEmission takes
// these from the table entry, so the entry is changed before each launch and put back by Restore
// at the end. It starts with FindEffect, so the table must already be loaded.
void CEffectRes::AddGetSoulEffectEx(int32_t count, const char* name, int32_t min, int32_t max,
                                    CClientCharBase* caster, int32_t point, CClientCharBase* target,
                                    int32_t targetPoint) {
  EffectEntry* entry = FindEffect(name);
  if (entry == nullptr || caster == nullptr || target == nullptr) return;
  // The entry gets its own values back on every way out.
  struct Restore {
    EffectEntry& entry;
    Vector3f velocity;
    float delay;
    ~Restore() {
      entry.muzzleVelocity = velocity;
      entry.accelerateDelay = delay;
    }
  } restore{*entry, entry->muzzleVelocity, entry->accelerateDelay};
  // A maximum below the minimum scatters nothing (as an equal pair does).
  const int64_t difference = int64_t{max} - int64_t{min};
  const uint32_t span = difference > 0 ? static_cast<uint32_t>(difference) : 0u;
  const float base = static_cast<float>(min) / 10.0f;
  const std::string copy = nameOf(name);
  for (int32_t i = 0; i < count; ++i) {
    const bool negateX = draw(2) == 0;
    // Limits are in tenths: with min 10 and max 30 the span is 20 and the base 1.0, so a draw of 7
    // gives 1.7. x and z may be negated by their own draw, y is not.
    float x = static_cast<float>(draw(span)) / 10.0f + base;
    if (negateX) x = -x;
    const float y = static_cast<float>(draw(span)) / 10.0f + base;
    const bool negateZ = draw(2) == 0;
    float z = static_cast<float>(draw(span)) / 10.0f + base;
    if (negateZ) z = -z;
    // Starts from the saved delay, not the entry's current one, which the previous round changed;
    // otherwise the delays would add up over the loop.
    const float delay = restore.delay + static_cast<float>(draw(5)) / 10.0f;
    entry->muzzleVelocity = {x, y, z};
    entry->accelerateDelay = delay;
    AddEffectEmission(copy.c_str(), caster, point, target, targetPoint);
  }
}

}  // namespace cvdata
