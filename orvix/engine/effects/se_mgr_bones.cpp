// The effects manager on characters: effects placed at or bound to bones,
// emissions that fly from a bone to a target, a direction or a position,
// ribbons between bones or along an arc into the scene, and the path
// search on the scene's collision space.
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cal3d/bone.h"
#include "cal3d/coremodel.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/model.h"
#include "cal3d/skeleton.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_bones.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::AttribValue;
using orvix::kernel::AttribVec3;
using orvix::kernel::LogError;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Elevation zero is the horizontal: elevation() subtracts the acos of y from this, so y = 0 gives
// 0 and y = 1 gives a quarter turn up.
constexpr float kHalfPi = 1.57079632679489661923f;
// The fade length given to startFade, both when a homing emission arrives and when a channel
// outlives its lifetime.
constexpr float kFadeSeconds = 0.5f;
// The limit for one ray over all nested spaces together, not per geom; contacts beyond it are not
// collected.
constexpr int kMaxContacts = 16;
// Each step advances one unit horizontally, so the arc search ends 100 units out.
constexpr int kPathSteps = 100;

// The character's model and bone binds.
int32_t modelBoneId(Character* character, const std::string& bone) {
  // A null character, or one whose model, skeleton or core model is missing, has no bones to name,
  // so the answer is -1, the same as "no such bone" for the callers.
  CalModel* model = character != nullptr ? character->getModel() : nullptr;
  if (model == nullptr || model->getSkeleton() == nullptr || model->getCoreModel() == nullptr)
    return -1;
  CalCoreSkeleton* core = model->getCoreModel()->getCoreSkeleton();
  return core != nullptr ? core->getCoreBoneId(bone) : -1;
}

bool modelBoneTransform(Character* character, int32_t id, Matrix44f& out) {
  CalModel* model = character != nullptr ? character->getModel() : nullptr;
  if (model == nullptr || model->getSkeleton() == nullptr || id < 0) return false;
  const auto& bones = model->getSkeleton()->getVectorBone();
  // The id may come from a record made earlier, so it is checked against the skeleton as it is now
  // before it is used as an index.
  if (static_cast<size_t>(id) >= bones.size()) return false;
  CalBone* bone = bones[static_cast<size_t>(id)];
  const BoneMatrix m =
      BoneTransformMatrix(bone->getRotationAbsolute(), bone->getTranslationAbsolute());
  std::copy(m.begin(), m.end(), out.data());
  return true;
}

bool modelAttach(Character* character, const std::string& bone, Node* node) {
  return character != nullptr && character->attach(bone, node);
}
bool modelDetach(Character* character, const std::string& bone, Node* node) {
  return character != nullptr && character->detach(bone, node);
}
bool modelLoaded(Character* character) { return character != nullptr && character->isLoaded(); }

// Holds the one table of character hooks that the whole manager calls through. The static is built
// on first use, which makes it ready even for calls during static initialisation. Its entries
// start non-null and SetCharacterOps ignores null ones, so callers invoke them unchecked.
SEMgrCharacterOps& ops() {
  static SEMgrCharacterOps held{&modelBoneId, &modelBoneTransform, &modelAttach, &modelDetach,
                                &modelLoaded};
  return held;
}

// Null until SetRibbonArc is called; aimRibbon then sets the end point only and drops the arc.
SEMgr::RibbonArc& ribbonArc() {
  static SEMgr::RibbonArc arc = nullptr;
  return arc;
}

// The elevation of a unit direction above the horizontal; the cosine is
// kept inside [-1, 1] so that rounding never gives NaN.
float elevation(float y) { return kHalfPi - std::acos(std::clamp(y, -1.0f, 1.0f)); }

// The matrices are read as rows of four with the translation in the last column, hence elements 3,
// 7 and 11. placeCarrier and the arc frame write the same elements.
Vector3f translationOf(const Matrix44f& m) { return {m.data()[3], m.data()[7], m.data()[11]}; }

// The rotation part applied to (0, 0, 1).
Vector3f forwardOf(const Matrix44f& m) { return {m.data()[2], m.data()[6], m.data()[10]}; }

// Needs a non-null carrier; the callers check before they come here.
Matrix44f carrierMatrix(const Ntransdyna* carrier) {
  Matrix44f m;
  std::copy_n(carrier->getMatrix(), 16, m.data());
  return m;
}

// The carrier keeps its own transform with the translation replaced.
void placeCarrier(Ntransdyna* carrier, const Vector3f& at) {
  if (carrier == nullptr) return;
  // Starting from the carrier's current matrix keeps the scale and rotation it already has; only
  // the last column changes below.
  Matrix44f m = carrierMatrix(carrier);
  m.data()[3] = at.x;
  m.data()[7] = at.y;
  m.data()[11] = at.z;
  carrier->setBaseMatrix(m);
}

AttribVec3 attribOf(const Vector3f& v) { return Ntransdyna::toAttrib(v); }

// When the bone has no transform, getBoneWorldMatrix writes nothing, and the position is then that
// of a default-constructed matrix.
Vector3f boneWorldPosition(Character* character, int32_t bone) {
  Matrix44f m;
  SEMgr::getBoneWorldMatrix(character, bone, m);
  return translationOf(m);
}

// The ribbon's end point in world space, and its arc when given.
void aimRibbon(Node* ribbon, const Vector3f& end, const float* coefficients) {
  if (ribbon == nullptr) return;
  q5Kernel_SetObjectAttrib(ribbon, "WorldDestPoint", AttribValue(int32_t{1}));
  q5Kernel_SetObjectAttrib(ribbon, "DestPoint", AttribValue(attribOf(end)));
  // Straight ribbons pass null coefficients and skip this; arcs also need the hook to be set.
  if (coefficients != nullptr && ribbonArc() != nullptr) ribbonArc()(ribbon, coefficients);
}

// The ribbon is taken to be the carrier's first child. Null comes back without a carrier or
// children, which aimRibbon accepts.
Node* ribbonOf(const SEMgr::EffectRecord& record) {
  if (!record.carrier || record.carrier->children().empty()) return nullptr;
  return record.carrier->children().front().get();
}

orvix::kernel::WeakObjectRef weakOf(orvix::kernel::q5Object* object) {
  return object != nullptr ? orvix::kernel::WeakObjectRef(orvix::kernel::AutorefObject(object))
                           : orvix::kernel::WeakObjectRef();
}

// The contacts of one ray with a space (nested spaces searched too).
struct RayContacts {
  // Kept here so that the callback can tell the ray from the geom it met, whichever order ODE
  // passes them in.
  dGeomID ray = nullptr;
  dContactGeom contacts[kMaxContacts];
  int count = 0;
};

// ODE's near callback for rayCastScene. It adds to the RayContacts behind data, and for a nested
// space it calls itself through dSpaceCollide2 with the same data, so one buffer serves the whole
// tree.
void collectRayContacts(void* data, dGeomID a, dGeomID b) {
  auto* found = static_cast<RayContacts*>(data);
  // Besides stopping at a full buffer, this keeps the contact limit handed to dCollide at 1 or
  // more, which ODE requires.
  if (found->count >= kMaxContacts) return;
  dGeomID other = a == found->ray ? b : a;
  if (dGeomIsSpace(other) != 0) {
    dSpaceCollide2(found->ray, other, data, &collectRayContacts);
    return;
  }
  // New contacts go behind those already found. With 14 stored, dCollide may write 2 more,
  // starting at contacts[14].
  found->count += dCollide(found->ray, other, kMaxContacts - found->count,
                           found->contacts + found->count, sizeof(dContactGeom));
}

// The mask the surface reports at the contact (0 without a property).
uint32_t contactFlags(const dContactGeom& contact, dGeomID ray) {
  // The ray can be either geom of the contact; the property belongs to the other one.
  dGeomID surface = contact.g1 == ray ? contact.g2 : contact.g1;
  const orvix::math::Vector3f point(static_cast<float>(contact.pos[0]),
                                    static_cast<float>(contact.pos[1]),
                                    static_cast<float>(contact.pos[2]));
  return collidePropertyMask(surface, point);
}

}  // namespace

// Replaces only the hooks that are set in the argument and returns the table as it was before.
// Passing that result back restores every hook, since the held table has no null entries. The
// change applies to all managers, because the table is shared.
SEMgrCharacterOps SEMgr::SetCharacterOps(const SEMgrCharacterOps& given) {
  SEMgrCharacterOps& held = ops();
  const SEMgrCharacterOps before = held;
  if (given.boneId != nullptr) held.boneId = given.boneId;
  if (given.boneTransform != nullptr) held.boneTransform = given.boneTransform;
  if (given.attach != nullptr) held.attach = given.attach;
  if (given.detach != nullptr) held.detach = given.detach;
  if (given.loaded != nullptr) held.loaded = given.loaded;
  return before;
}

const SEMgrCharacterOps& SEMgr::characterOps() { return ops(); }

// Shared by all managers; null turns arcs off again.
void SEMgr::SetRibbonArc(RibbonArc arc) { ribbonArc() = arc; }

// Without a root the carrier stays unattached and the parent becomes an empty reference; the
// record itself is kept either way.
void SEMgr::hangUnderRoot(EffectRecord& record) {
  if (root_ && record.carrier) root_->append(record.carrier);
  record.parent = weakOf(root_.get());
}

bool SEMgr::isRibbon(const Node* node) {
  // The exact class name is compared, so a node reporting another name is refused even if it
  // derives from the ribbon class.
  return node != nullptr && std::string_view(node->GetClassName()) == "Ntape";
}

// Returns -1 for a null character without asking the hook. Callers treat a negative id as "no
// bone".
int32_t SEMgr::getBoneId(const std::string& boneName, Character* character) {
  if (character == nullptr) return -1;
  return ops().boneId(character, boneName);
}

// Writes out only on success. On a null character or a failed bone lookup it stays as the caller
// left it, and there is no return value to tell the two cases apart.
void SEMgr::getBoneWorldMatrix(Character* character, int32_t boneId, Matrix44f& out) {
  Matrix44f bone;
  if (character == nullptr || !ops().boneTransform(character, boneId, bone)) return;
  // The bone's matrix is relative to the character, so the character's world matrix has to be
  // combined with it.
  Matrix44f::Multiply(out, character->getWorldMatrix(), bone);
}

// Gives y = out[0] * x * x + out[1] * x + out[2], with x the horizontal distance from the start
// and speed measured along the launch direction. Gravity is signed, and callers pass it negated to
// pull down. Speed 10, angle 0 and gravity -10 give out[0] = -10 / 200 = -0.05, a drop of 5 at x =
// 10.
bool SEMgr::calcArcCoefficients(float out[3], float speed, float angle, float gravity) {
  // 1.57 is just below a quarter turn; past it the cosine nears zero and the division and tangent
  // blow up. On refusal out is left untouched.
  if (speed < 0.0001f || std::fabs(angle) > 1.57f) return false;
  const float horizontal = std::cos(angle) * speed;
  out[0] = gravity / (2.0f * horizontal * horizontal);
  out[1] = std::tan(angle);
  out[2] = 0.0f;
  return true;
}

// Fits the same parabola through a point at the given distance and height, but here speed is the
// horizontal speed. The curvature is fixed by speed and gravity, and the slope is solved for.
// Distance 10, height 0, speed 10 and gravity -10 give out[0] = -0.05 and out[1] = 5 / 10 = 0.5,
// which returns to height 0 at x = 10.
void SEMgr::calcArcThroughPoint(float out[3], float distance, float height, float speed,
                                float gravity) {
  // Leaves out unchanged, so callers zero it first and get a flat arc for a target straight above
  // or below.
  if (speed < 0.0001f || distance < 0.0001f) return;
  const float a = gravity / (2.0f * speed * speed);
  out[0] = a;
  out[1] = (height - a * distance * distance) / distance;
  out[2] = 0.0f;
}

// Finds the nearest visible surface that faces the ray, whose vector gives both direction and
// length. On a miss it returns false and hit keeps its old value, so the caller supplies the end
// point.
bool SEMgr::rayCastScene(const Vector3f& start, const Vector3f& ray, void* space, Vector3f& hit) {
  const float length = ray.length();
  // Written as a negated comparison so that a NaN length is refused along with zero.
  if (space == nullptr || !(length > 0.0f)) return false;
  // Must come before the first ODE call below.
  startCollisionLibrary();
  RayContacts found;
  // Created outside any space, so the ray is not part of the scene it is tested against and must
  // be destroyed by hand before returning.
  found.ray = dCreateRay(nullptr, length);
  dGeomRaySet(found.ray, start.x, start.y, start.z, ray.x, ray.y, ray.z);
  dSpaceCollide2(found.ray, static_cast<dGeomID>(space), &found, &collectRayContacts);
  const dContactGeom* best = nullptr;
  for (int i = 0; i < found.count; ++i) {
    const dContactGeom& c = found.contacts[i];
    // Invisible surfaces do not stop the ray; the search goes on to what lies behind them.
    if ((contactFlags(c, found.ray) & COLLIDE_INVISIBLE) != 0) continue;
    const double facing = c.normal[0] * ray.x + c.normal[1] * ray.y + c.normal[2] * ray.z;
    // Only a normal pointing against the ray counts. A ray (0, -5, 0) on a floor with normal (0,
    // 1, 0) gives -5 and is kept; a grazing contact with 0 is skipped.
    if (!(facing < 0.0)) continue;
    // For rays ODE stores the distance from the ray's start in depth, so the smallest is the
    // nearest hit. Equal depths keep the first one found.
    if (best == nullptr || c.depth < best->depth) best = &c;
  }
  if (best != nullptr)
    hit.Set(static_cast<float>(best->pos[0]), static_cast<float>(best->pos[1]),
            static_cast<float>(best->pos[2]));
  dGeomDestroy(found.ray);
  return best != nullptr;
}

// Follows a straight ray or a parabola from start until something is hit, and returns true either
// way: hit is the collision point or, failing that, the end of the path. Positive gravity pulls
// down and is negated for the arc. Here speed is measured along direction.
bool SEMgr::collideAlongPath(const Vector3f& start, float coefficients[3], void* space,
                             Vector3f direction, float speed, float gravity, Vector3f& hit) {
  direction.Normalize();
  float arc[3] = {0.0f, 0.0f, 0.0f};
  // A direction too near the vertical has no arc: it goes straight.
  const bool curved =
      gravity >= 0.01f && calcArcCoefficients(arc, speed, elevation(direction.y), -gravity);
  // Written for straight paths too, where the coefficients are all zero, so the caller need not
  // tell the two cases apart.
  if (coefficients != nullptr) std::copy_n(arc, 3, coefficients);
  if (!curved) {
    // The direction has unit length, so without an arc the reach equals the speed: speed 20
    // searches 20 units.
    const Vector3f ray = direction * speed;
    if (!rayCastScene(start, ray, space, hit))
      hit.Set(start.x + ray.x, start.y + ray.y, start.z + ray.z);
    return true;
  }
  // The arc is a function of horizontal distance, so the heading is flattened and made unit
  // length; x units along it are then x units over the ground.
  Vector3f across(direction.x, 0.0f, direction.z);
  across.Normalize();
  Vector3f from = start;
  Vector3f to = start;
  for (int step = 1; step <= kPathSteps; ++step) {
    const float x = static_cast<float>(step);
    // The height comes from the parabola at distance x, always measured from start and not from
    // the previous point, so errors do not add up.
    to.Set(start.x + across.x * x, start.y + arc[0] * x * x + arc[1] * x + arc[2],
           start.z + across.z * x);
    const Vector3f segment(to.x - from.x, to.y - from.y, to.z - from.z);
    // Segments are tried in order from the start, so the first one that hits holds the first
    // collision on the path.
    if (segment.length() > 0.0001f && rayCastScene(from, segment, space, hit)) return true;
    from = to;
  }
  // Nothing was hit: the path ends at the last step, 100 units out horizontally.
  hit = to;
  return true;
}

bool SEMgr::CalcCollidePosition(Vector3f& hit, Character* character, const std::string& boneName,
                                const Vector3f& direction, float speed, float gravity,
                                bool useBoneAxis, float coefficients[3]) {
  // Refused before anything is looked up; hit and the coefficients stay unwritten on every failing
  // return.
  if (speed < 0.01f) {
    LogError("[SEMgr::CalcCollidePosition]: invalid speed! \r\n");
    return false;
  }
  OdeSpaceRef* space = root_ ? root_->getCollisionSpace() : nullptr;
  if (space == nullptr || space->space == nullptr) {
    LogError("[SEMgr::CalcCollidePosition]: no root space! \r\n");
    return false;
  }
  const int32_t bone = getBoneId(boneName, character);
  if (bone < 0) return false;
  Matrix44f m;
  getBoneWorldMatrix(character, bone, m);
  // With useBoneAxis the given direction is ignored and the bone's own z axis in world space is
  // used.
  Vector3f d = useBoneAxis ? forwardOf(m) : direction;
  d.Normalize();
  const float across = std::cos(elevation(d.y));
  // The caller's speed is the horizontal one, while collideAlongPath wants it along the direction.
  // At 60 degrees the cosine is 0.5, so 10 becomes 20, and the arc's own cosine brings it back to
  // 10. Near the vertical the division would explode, so the speed is passed as it is.
  const float horizontalSpeed = across > 0.001f ? speed / across : speed;
  return collideAlongPath(translationOf(m), coefficients, space->space, d, horizontalSpeed, gravity,
                          hit);
}

int32_t SEMgr::AddEffectToBone(Node* effect, Character* character, const char* boneName,
                               float scale, float lifetime, const Matrix44f* transform, bool bind,
                               bool noRotation) {
  // Returns the id of the new record, or -1 with nothing created.
  if (effect == nullptr || character == nullptr || boneName == nullptr) return -1;
  EffectRecord* record = newEffectRecord(effect, scale, lifetime, transform);
  if (bind) {
    record->kind = SEK_BONE;
    // A weak reference, so the record does not keep the character alive.
    record->source = weakOf(character);
    record->sourceBoneName = boneName;
    ops().attach(character, boneName, record->carrier.get());
    return record->id;
  }
  record->kind = SEK_PLACED;
  hangUnderRoot(*record);
  // An unbound effect reads the bone's matrix once, here; it stays where it was placed when the
  // character moves on.
  Matrix44f m;
  const int32_t bone = getBoneId(boneName, character);
  if (bone >= 0) getBoneWorldMatrix(character, bone, m);
  // Drops the rotation but keeps the size: each row becomes its own length on the diagonal. Rows
  // (0, 0, 2), (0, 2, 0), (-2, 0, 0) turn into a plain scale of 2. The translation in the fourth
  // column is not touched.
  if (noRotation) {
    float* e = m.data();
    for (int row = 0; row < 3; ++row) {
      const float length = std::sqrt(e[row * 4] * e[row * 4] + e[row * 4 + 1] * e[row * 4 + 1] +
                                     e[row * 4 + 2] * e[row * 4 + 2]);
      for (int col = 0; col < 3; ++col) e[row * 4 + col] = row == col ? length : 0.0f;
    }
  }
  if (record->carrier) {
    Matrix44f placed = carrierMatrix(record->carrier.get());
    // The bone's matrix is combined with the carrier's own, which keeps the scale and transform
    // set up when the record was made.
    placed.PreMultiply(m);
    record->carrier->setBaseMatrix(placed);
  }
  return record->id;
}

int32_t SEMgr::AddEmission(Node* effect, Character* source, const std::string& sourceBone,
                           Character* target, const std::string& targetBone, float speed,
                           float scale, float lifetime, float homingAcceleration,
                           const Vector3f* initialVelocity, float homingDelay, Node* startNode,
                           Node* targetNode) {
  int32_t from = -1;
  int32_t to = -1;
  // Both ends are resolved before the record is created, so a failed call leaves nothing behind. A
  // start or target node takes precedence, and its side's bone is then not looked up at all.
  if (startNode == nullptr && (from = getBoneId(sourceBone, source)) < 0) return -1;
  if (targetNode == nullptr && (to = getBoneId(targetBone, target)) < 0) return -1;
  EffectRecord* record = newEffectRecord(effect, scale, lifetime, nullptr);
  record->kind = SEK_HOMING;
  hangUnderRoot(*record);
  Ntransdyna* carrier = record->carrier.get();
  if (targetNode == nullptr) {
    record->target = weakOf(target);
    record->targetBone = to;
    record->targetBoneName = targetBone;
    // Only the first aim; stepHoming refreshes it from the bone while the emission is in flight.
    if (carrier != nullptr) carrier->moveTargetPos = attribOf(boneWorldPosition(target, to));
  } else {
    record->node = weakOf(targetNode);
    // With a target node the carrier is given the node itself instead of a position.
    if (carrier != nullptr) carrier->setTargetNode(NodeRef(targetNode));
  }
  if (carrier == nullptr) return record->id;
  carrier->setAttribMoveTarget(1);
  carrier->setAttribTargetMovingDir(1);
  carrier->moveTargetSpeed = speed;
  carrier->homingRate = homingAcceleration;
  if (initialVelocity != nullptr) carrier->setInitialVelocity(*initialVelocity);
  carrier->homingStart = homingDelay;
  Vector3f start;
  if (startNode == nullptr) {
    // The start is the source bone, or else the start node: a transform node gives its own matrix,
    // any other node its world matrix.
    start = boneWorldPosition(source, from);
  } else if (auto* placed = dynamic_cast<Ntransform*>(startNode)) {
    const float* m = placed->getMatrix();
    start.Set(m[3], m[7], m[11]);
  } else {
    start = translationOf(startNode->getWorldMatrix());
  }
  placeCarrier(carrier, start);
  return record->id;
}

int32_t SEMgr::AddEmissionToDir(Node* effect, Character* character, const std::string& boneName,
                                const Vector3f& direction, float speed, float scale, float lifetime,
                                float gravity, bool useBoneAxis) {
  const int32_t bone = getBoneId(boneName, character);
  if (bone < 0) return -1;
  EffectRecord* record = newEffectRecord(effect, scale, lifetime, nullptr);
  // The kind is SEK_BONE, yet no source is stored and the carrier hangs under the root: the bone
  // only supplies the starting point and, on request, the direction.
  record->kind = SEK_BONE;
  hangUnderRoot(*record);
  Ntransdyna* carrier = record->carrier.get();
  if (carrier == nullptr) return record->id;
  Matrix44f m;
  getBoneWorldMatrix(character, bone, m);
  const Vector3f start = translationOf(m);
  placeCarrier(carrier, start);
  Vector3f d = useBoneAxis ? forwardOf(m) : direction;
  d.Normalize();
  carrier->setAttribMoveTarget(1);
  carrier->moveTargetSpeed = speed;
  float arc[3] = {0.0f, 0.0f, 0.0f};
  const float angle = elevation(d.y);
  // A direction too near the vertical has no arc: it flies straight.
  if (gravity < 0.01f || !calcArcCoefficients(arc, speed, angle, -gravity)) {
    carrier->setAttribTargetMovingDir(1);
    // The goal is put as far away as the effect can fly in its lifetime: 2 seconds at speed 5 aim
    // 10 units ahead.
    const float reach = lifetime * speed;
    carrier->moveTargetPos =
        attribOf(Vector3f(start.x + d.x * reach, start.y + d.y * reach, start.z + d.z * reach));
    return record->id;
  }
  carrier->moveTargetAngle = angle;
  Vector3f across(d.x, 0.0f, d.z);
  across.Normalize();
  // The heading's angle from the x axis. The acos covers only half a turn, so the sign of z picks
  // the side: heading (0, 0, 1) gives minus a quarter turn, (0, 0, -1) plus a quarter turn.
  float yaw = std::acos(std::clamp(across.x, -1.0f, 1.0f));
  if (across.z >= 0.0001f) yaw = -yaw;
  Matrix44f frame;
  frame.MakeRotation(yaw, 0.0f, 1.0f, 0.0f);
  // Set after MakeRotation, so that the rotation does not overwrite the translation.
  frame.data()[3] = start.x;
  frame.data()[7] = start.y;
  frame.data()[11] = start.z;
  carrier->setArcFrame(arc, frame);
  return record->id;
}

// Solves for a launch that passes through the target and hands the flight to AddEmissionToDir.
// With gravity the given speed is the horizontal one; without it, it is the speed along the line
// to the target.
int32_t SEMgr::AddEmissionToPos(Node* effect, Character* character, const std::string& boneName,
                                const Vector3f& targetPosition, float speed, float scale,
                                float lifetime, float gravity) {
  const int32_t bone = getBoneId(boneName, character);
  if (bone < 0) return -1;
  const Vector3f from = boneWorldPosition(character, bone);
  Vector3f d(targetPosition.x - from.x, targetPosition.y - from.y, targetPosition.z - from.z);
  if (gravity > 0.01f) {
    const float across = std::sqrt(d.x * d.x + d.z * d.z);
    // A target straight above or below keeps its direction.
    if (across >= 0.0001f && speed >= 0.0001f) {
      float arc[3] = {0.0f, 0.0f, 0.0f};
      calcArcThroughPoint(arc, across, d.y, speed, -gravity);
      // Tilts the direction to the arc's starting slope and raises the speed to match. For a
      // target 10 away at equal height with speed and gravity 10, the slope is 0.5, the direction
      // (10, 5) and the speed 11.18. Its horizontal part is again 10, so AddEmissionToDir arrives
      // at the same parabola.
      d.y = arc[1] * across;
      speed *= std::sqrt(1.0f + arc[1] * arc[1]);
    }
  }
  d.Normalize();
  return AddEmissionToDir(effect, character, boneName, d, speed, scale, lifetime, gravity, false);
}

bool SEMgr::SetHitEffect(int32_t id, Node* effect, float scale, float lifetime, bool attach) {
  EffectRecord* record = find(id);
  // Only emissions that can arrive somewhere take a hit effect; other kinds and unknown ids are
  // refused.
  if (record == nullptr || (record->kind != SEK_TO_POS && record->kind != SEK_HOMING)) return false;
  CarrierRef carrier = makeCarrier(effect);
  if (carrier) {
    Matrix44f m;
    // The scale lives in the carrier's base matrix, which stepHoming later combines with the
    // target bone's matrix instead of replacing.
    m.MakeScale(scale, scale, scale);
    carrier->setBaseMatrix(m);
  }
  record->hitAttach = attach;
  record->hitEffect = carrier;
  // Zero, tiny and negative lifetimes become 5 seconds.
  record->hitLifetime = lifetime < 0.001f ? 5.0f : lifetime;
  return true;
}

bool SEMgr::SetCollideEffect(int32_t id, const std::string& effectName, float duration) {
  EffectRecord* record = find(id);
  // Only an unknown id fails; a record without a carrier still reports true, with nothing stored.
  if (record == nullptr) return false;
  if (record->carrier) {
    record->carrier->effectOnCollided = effectName;
    record->carrier->effectOnCollidedDuration = duration;
  }
  return true;
}

// A straight ribbon between two bones. Its start follows the source because the carrier is
// attached there; its end is a world point that stepChannel sets anew.
int32_t SEMgr::AddChannel(Node* ribbon, Character* source, const std::string& sourceBone,
                          Character* target, const std::string& targetBone, float scale,
                          float lifetime) {
  if (!isRibbon(ribbon)) {
    LogError("[SEMgr::AddChannel] pNode is not a Ntape\r\n");
    return -1;
  }
  const int32_t from = getBoneId(sourceBone, source);
  const int32_t to = getBoneId(targetBone, target);
  // Both bones must exist before a record is made, so a refusal leaves no half-built channel.
  if (from < 0 || to < 0) return -1;
  EffectRecord* record = newEffectRecord(ribbon, scale, lifetime, nullptr);
  record->kind = SEK_CHANNEL;
  ops().attach(source, sourceBone, record->carrier.get());
  record->source = weakOf(source);
  record->sourceBone = from;
  record->sourceBoneName = sourceBone;
  record->target = weakOf(target);
  record->targetBone = to;
  record->targetBoneName = targetBone;
  aimRibbon(ribbon, boneWorldPosition(target, to), nullptr);
  return record->id;
}

// The refusals both arc channels share (their messages name the first);
// the source bone's id, or -1.
int32_t SEMgr::arcChannelBone(Node* ribbon, Character* character, const std::string& boneName,
                              float speed) {
  if (!isRibbon(ribbon)) {
    LogError("[SEMgr::AddChannelToPos] pNode is not a Ntape\r\n");
    return -1;
  }
  if (speed < 0.01f) {
    LogError("[SEMgr::AddChannelToPos]: invalid speed! \r\n");
    return -1;
  }
  // Can be -1 as well, so callers have a single test for every refusal.
  return getBoneId(boneName, character);
}

SEMgr::EffectRecord* SEMgr::storeArcChannel(Node* ribbon, Character* character,
                                            const std::string& boneName, int32_t bone, float speed,
                                            float scale, float lifetime, float gravity,
                                            bool followBoneAxis, const Vector3f& end) {
  EffectRecord* record = newEffectRecord(ribbon, scale, lifetime, nullptr);
  record->kind = SEK_CHANNEL_ARC;
  // The carrier hangs under the root, not on the bone, so the bone's rotation does not turn the
  // ribbon; stepChannelArc moves the start along with the bone.
  hangUnderRoot(*record);
  record->source = weakOf(character);
  record->sourceBone = bone;
  record->sourceBoneName = boneName;
  // Speed, gravity and the axis flag are kept because stepChannelArc needs them to search the path
  // again as the bone turns.
  record->speed = speed;
  record->gravity = gravity;
  record->hitPoint[0] = end.x;
  record->hitPoint[1] = end.y;
  record->hitPoint[2] = end.z;
  record->followBoneAxis = followBoneAxis;
  placeCarrier(record->carrier.get(), boneWorldPosition(character, bone));
  return record;
}

int32_t SEMgr::AddChannelToPos(Node* ribbon, Character* character, const std::string& boneName,
                               const Vector3f& direction, float speed, float scale, float lifetime,
                               float gravity, bool followBoneAxis) {
  const int32_t bone = arcChannelBone(ribbon, character, boneName, speed);
  if (bone < 0) return -1;
  float arc[3] = {0.0f, 0.0f, 0.0f};
  Vector3f hit;
  // The path search comes before the record, so a failure creates nothing. With followBoneAxis the
  // direction argument has no effect.
  if (!CalcCollidePosition(hit, character, boneName, direction, speed, gravity, followBoneAxis,
                           arc))
    return -1;
  EffectRecord* record = storeArcChannel(ribbon, character, boneName, bone, speed, scale, lifetime,
                                         gravity, followBoneAxis, hit);
  aimRibbon(ribbon, hit, arc);
  return record->id;
}

// Ends at the given position without searching the scene for obstacles. If followBoneAxis is set,
// stepChannelArc later replaces this end with the one found along the bone's axis.
int32_t SEMgr::AddChannelToPos2(Node* ribbon, Character* character, const std::string& boneName,
                                const Vector3f& targetPosition, float speed, float scale,
                                float lifetime, float gravity, bool followBoneAxis) {
  const int32_t bone = arcChannelBone(ribbon, character, boneName, speed);
  if (bone < 0) return -1;
  EffectRecord* record = storeArcChannel(ribbon, character, boneName, bone, speed, scale, lifetime,
                                         gravity, followBoneAxis, targetPosition);
  const Vector3f from = boneWorldPosition(character, bone);
  const Vector3f d(targetPosition.x - from.x, targetPosition.y - from.y, targetPosition.z - from.z);
  float arc[3] = {0.0f, 0.0f, 0.0f};
  // Zero gravity needs no case of its own: the curvature is 0 and the slope is height over
  // distance, a straight line.
  calcArcThroughPoint(arc, std::sqrt(d.x * d.x + d.z * d.z), d.y, speed, -gravity);
  aimRibbon(ribbon, targetPosition, arc);
  return record->id;
}

// Keeps the emission aimed at the moving bone until the carrier arrives, then starts the hit
// effect and the fade once; the arrived flag makes later calls return at the top.
void SEMgr::stepHoming(EffectRecord& record, Character* target) {
  Ntransdyna* carrier = record.carrier.get();
  if (carrier == nullptr || record.arrived) return;
  if (!carrier->arrived()) {
    // If the target character is gone, the last position stays the goal.
    if (target != nullptr && record.targetBone >= 0)
      carrier->moveTargetPos = attribOf(boneWorldPosition(target, record.targetBone));
    return;
  }
  record.arrived = true;
  // A hit effect needs a target character; without one the emission only fades.
  if (record.hitEffect && target != nullptr) {
    EffectRecord hit;
    hit.kind = SEK_BONE;
    hit.carrier = record.hitEffect;
    hit.lifetime = record.hitLifetime;
    if (record.hitAttach) {
      // The target of the emission becomes the source of the hit effect, since that is the
      // character it is now bound to.
      hit.source = record.target;
      hit.sourceBoneName = record.targetBoneName;
      ops().attach(target, record.targetBoneName, hit.carrier.get());
    } else {
      if (root_) root_->append(hit.carrier);
      hit.parent = weakOf(root_.get());
      Matrix44f m;
      // Without a bone id the matrix stays as constructed.
      if (record.targetBone >= 0) getBoneWorldMatrix(target, record.targetBone, m);
      Matrix44f placed = carrierMatrix(hit.carrier.get());
      placed.PreMultiply(m);
      hit.carrier->setBaseMatrix(placed);
    }
    // The new record is queued in pending_, carrying the hit effect's own lifetime.
    pending_.push_back(std::move(hit));
  }
  startFade(record, kFadeSeconds);
}

void SEMgr::stepChannel(EffectRecord& record, Character* target) {
  // A lifetime of 0 means no limit. The comparison is strict: with lifetime 2 the channel still
  // runs at exactly 2 seconds.
  if (record.lifetime != 0.0f && record.elapsed > record.lifetime) {
    startFade(record, kFadeSeconds);
    return;
  }
  if (target != nullptr && record.targetBone >= 0)
    aimRibbon(ribbonOf(record), boneWorldPosition(target, record.targetBone), nullptr);
}

void SEMgr::stepChannelArc(EffectRecord& record, Character* source) {
  if (record.lifetime != 0.0f && record.elapsed > record.lifetime) {
    startFade(record, kFadeSeconds);
    return;
  }
  // Without a source the ribbon stays where it was last placed until its lifetime ends.
  if (record.sourceBone < 0 || source == nullptr) return;
  Matrix44f m;
  getBoneWorldMatrix(source, record.sourceBone, m);
  const Vector3f from = translationOf(m);
  placeCarrier(record.carrier.get(), from);
  // A channel that does not follow the axis moves only its start; the end point and arc remain as
  // set when it was added.
  if (!record.followBoneAxis) return;
  OdeSpaceRef* space = root_ ? root_->getCollisionSpace() : nullptr;
  if (space == nullptr || space->space == nullptr) return;
  Vector3f d = forwardOf(m);
  d.Normalize();
  const float across = std::cos(elevation(d.y));
  // The same conversion from horizontal speed as in CalcCollidePosition; the two must agree or the
  // arc would jump on the first step.
  const float speed = across > 0.001f ? record.speed / across : record.speed;
  float arc[3] = {0.0f, 0.0f, 0.0f};
  Vector3f hit;
  // The result needs no check, as the search returns true in all cases and fills in hit.
  collideAlongPath(from, arc, space->space, d, speed, record.gravity, hit);
  record.hitPoint[0] = hit.x;
  record.hitPoint[1] = hit.y;
  record.hitPoint[2] = hit.z;
  aimRibbon(ribbonOf(record), hit, arc);
}

}  // namespace orvix::engine
