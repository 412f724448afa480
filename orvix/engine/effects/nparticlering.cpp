// The particle ring: its particle and emission steps, its squares, its
// attribute table and its class entry.
#include "orvix/engine/effects/nparticlering.h"

#include <cmath>
#include <memory>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"
#include "particle_squares.h"

namespace orvix::engine {

using orvix::kernel::AttribVec2;
using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Vector3f;
using R = Nparticlering;
using particles::vec3;
using particles::vec4;

namespace {

constexpr int kRingPassGroup = 1;
constexpr int kRingBucket = 4;

// A plain value of the ring kept in one of its arrays; stored as it comes,
// with its default.
template <class V>
class RingValueAccessor : public orvix::kernel::AttribAccessorBase {
 public:
  using Slot = V& (*)(R&);
  // The slot is a plain function that returns a reference into the ring, so one class serves every
  // key of the same value type. Values are written without telling the ring; that works because
  // the particle steps read the arrays afresh each time.
  RingValueAccessor(const char* name, const char* description, Slot slot, V defaultValue)
      : AttribAccessorBase(name,
                           orvix::kernel::AttribTypeName(orvix::kernel::AttribCodeOf<V>::code),
                           description, orvix::kernel::AttribCodeOf<V>::code),
        slot_(slot),
        default_(defaultValue) {}
  // Argument 1 holds the new value, while the two getters write through argument 0. The pointer is
  // cast without a type check, so the caller must pass exactly a V. A wrong object or a null
  // argument leaves the ring unchanged.
  void set(orvix::kernel::q5Object* object) override {
    auto* ring = dynamic_cast<R*>(object);
    const V* value = reinterpret_cast<const V*>(q5Kernel_GetArg(1));
    if (ring != nullptr && value != nullptr) slot_(*ring) = *value;
  }
  // Needs no ring, and answers false only when there is nowhere to write.
  bool getDefault() override {
    V* out = reinterpret_cast<V*>(q5Kernel_GetArg(0));
    if (out == nullptr) return false;
    *out = default_;
    return true;
  }
  void get(orvix::kernel::q5Object* object) override {
    auto* ring = dynamic_cast<R*>(object);
    V* out = reinterpret_cast<V*>(q5Kernel_GetArg(0));
    if (ring != nullptr && out != nullptr) *out = slot_(*ring);
  }
  bool isReadOnly() override { return false; }
  bool isPersistent() override { return true; }
  bool hasDefault() override { return true; }

 private:
  Slot slot_;
  V default_;
};

// A flag kept in a plain member, read back 1 or 0.
class RingFlagAccessor : public orvix::kernel::AttribAccessorBase {
 public:
  using Slot = bool& (*)(R&);
  // The attribute is an integer outside and a bool inside, so any nonzero value turns the flag on:
  // setting 5 reads back as 1.
  RingFlagAccessor(const char* name, const char* description, Slot slot)
      : AttribAccessorBase(name, orvix::kernel::AttribTypeName(orvix::kernel::ATTRIB_INT),
                           description, orvix::kernel::ATTRIB_INT),
        slot_(slot) {}
  void set(orvix::kernel::q5Object* object) override {
    auto* ring = dynamic_cast<R*>(object);
    const int32_t* value = reinterpret_cast<const int32_t*>(q5Kernel_GetArg(1));
    if (ring != nullptr && value != nullptr) slot_(*ring) = *value != 0;
  }
  bool getDefault() override {
    int32_t* out = reinterpret_cast<int32_t*>(q5Kernel_GetArg(0));
    if (out == nullptr) return false;
    *out = 0;
    return true;
  }
  void get(orvix::kernel::q5Object* object) override {
    auto* ring = dynamic_cast<R*>(object);
    int32_t* out = reinterpret_cast<int32_t*>(q5Kernel_GetArg(0));
    if (ring != nullptr && out != nullptr) *out = slot_(*ring) ? 1 : 0;
  }
  bool isReadOnly() override { return false; }
  bool isPersistent() override { return true; }
  bool hasDefault() override { return true; }

 private:
  Slot slot_;
};

// The key is a template argument, so each key gets a function of its own and a bare function
// pointer is enough to select the array entry.
template <int K>
float& floatSlot(R& ring) {
  return ring.floats[K];
}
template <int K>
AttribVec3& vec3Slot(R& ring) {
  return ring.vec3s[K];
}
template <int K>
AttribVec4& vec4Slot(R& ring) {
  return ring.vec4s[K];
}
bool& globalSlot(R& ring) { return ring.globalEffect; }
bool& followSlot(R& ring) { return ring.followPath; }

// The initial values; only Life's default (5.0) differs from its start.
constexpr float kInitialFloats[R::kFloatKeys] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                                                 1.0f, 0.2f, 0.2f, 0.0f, 2.0f, 0.0f, 1.57f};

}  // namespace

Nparticlering::Nparticlering() {
  // The table must list its values in the order of the float keys, since it is copied by position.
  std::copy_n(kInitialFloats, kFloatKeys, floats);
  vec3s[kEmitRotAxisMin] = vec3s[kEmitRotAxisMax] = vec3(0.0f, 1.0f, 0.0f);
  vec3s[kEmitMovDirMin] = vec3s[kEmitMovDirMax] = vec3(0.0f, 1.0f, 0.0f);
  vec3s[kEmitMovToPoint] = vec3s[kGravity] = vec3(0.0f, 0.0f, 0.0f);
  vec4s[kEmitColorMin] = vec4s[kEmitColorMax] = vec4(1.0f, 1.0f, 1.0f, 1.0f);
  vec4s[kColorChange] = vec4(0.0f, 0.0f, 0.0f, 0.0f);
  alphaCurve_.SetInterpType(orvix::math::INTERP_LINEAR);
  alphaCurve_.SetRepeatMode(orvix::math::REPEAT_CLAMPED);
  capacity_ = particles::capacityFor(countMax_, "Nparticlering", GetObjectName());
}

// Only a larger count asks for new streams; a smaller one keeps the bigger arrays and just lowers
// the capacity. Going from 50 to 200 sets rebuild_, going back to 50 does not. The rebuild itself
// waits for the next load or collect.
void Nparticlering::setCountMax(const int32_t& value) {
  if (value == countMax_) return;
  if (value > countMax_) rebuild_ = true;
  countMax_ = value;
  capacity_ = particles::capacityFor(value, "Nparticlering", GetObjectName());
}

// The curve is refilled at once, so particles already alive follow the new alpha from the next
// step.
void Nparticlering::setAlphaValues(const std::vector<AttribVec2>& values) {
  alphaValues_ = values;
  particles::loadAlphaCurve(alphaCurve_, values);
}

// Clearing the clock lets a ring with a limited emit time emit again. liveCount_ needs no reset
// here, because stepParticles recounts it before anything is emitted.
void Nparticlering::reset(int32_t value) {
  Nsebase::reset(value);
  particles_.clear();
  clock_ = 0.0f;
  remainder_ = 0.0f;
}

// Living particles are stepped before new ones are emitted. This gives emission a fresh live count
// to compare with the capacity, and a new particle is first aged and moved on the following
// update.
void Nparticlering::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  if (playState() != kPlaying) return;
  stepParticles(dt);
  // An emit time of zero means emission without end. Otherwise emission stops once the clock
  // passes it, while the particles already out live on.
  if (emitTime_ != 0.0f) {
    clock_ += dt;
    if (clock_ > emitTime_) return;
  }
  // remainder_ is unused time in seconds, not a fraction of a particle. At rate 20, density 1 and
  // steps of 0.016, three steps give 0.32, 0.64 and 0.96 and emit nothing; the fourth reaches 1.28
  // and emits one. The time is then set back to zero, so the 0.28 is not carried over.
  const float t = remainder_ + dt;
  const int32_t n = particles::truncWithin(static_cast<double>(emitRate_ * g_fEffectDensity * t),
                                           INT32_MIN, INT32_MAX);
  if (n == 0) {
    remainder_ = t;
    return;
  }
  remainder_ = 0.0f;
  // Particles that don't fit the capacity are dropped, not saved for later. A negative count
  // simply skips the loop.
  for (int32_t i = 0; i < n && liveCount_ < capacity_; ++i) {
    emitOne();
    ++liveCount_;
  }
}

// Ages, moves and recolours each particle, removes the expired ones and recounts the rest into
// liveCount_. Life, gravity, resistance and the change rates are read from the ring, not the
// particle, so changing them affects particles already in flight.
void Nparticlering::stepParticles(float dt) {
  liveCount_ = 0;
  const bool curved = alphaCurve_.GetKeyCount() > 0;
  const float* g = vec3s[kGravity].v;
  const float damping = 1.0f - floats[kResistance] * dt;
  for (auto it = particles_.begin(); it != particles_.end();) {
    Particle& p = *it;
    p.age += dt;
    // A particle whose age equals Life exactly is still kept for this step.
    if (p.age > floats[kLife]) {
      // erase returns the next element, so the iterator must not be advanced again; the increment
      // at the end is for survivors only.
      it = particles_.erase(it);
      continue;
    }
    p.size += floats[kSizeChange] * dt;
    for (int i = 0; i < 4; ++i) p.colour[i] += vec4s[kColorChange].v[i] * dt;
    for (int i = 0; i < 3; ++i) {
      // Gravity comes before damping, and the move uses the finished velocity. With velocity 2,
      // gravity -10, resistance 0.5 and dt 0.1 the velocity becomes (2 - 1) * 0.95 = 0.95 and the
      // centre moves by 0.095.
      p.velocity[i] += g[i] * dt;
      p.velocity[i] *= damping;
      p.centre[i] += p.velocity[i] * dt;
    }
    p.radius += floats[kRadiusChange] * dt;
    p.angle += p.angularSpeed * dt;
    // Comes after ColorChange on purpose of order: a curve with keys replaces the alpha that
    // ColorChange has just altered. It is read at the particle's age in seconds, not at a share of
    // its life.
    if (curved) p.colour[3] = particles::alphaAt(alphaCurve_, p.age);
    ++liveCount_;
    ++it;
  }
}

// Draws each start value between its Min and Max. The particle is zeroed first, so its centre
// begins at the ring's origin; the ring shape appears only when collectRenderDatas adds the radius
// at the particle's angle. Capacity is not checked here; updateTime does that and also counts the
// new particle.
void Nparticlering::emitOne() {
  Particle p{};
  // Remembers that the centre is still in ring space and must be moved to world space at the first
  // draw.
  p.absolute = absPosition_;
  randomVector4(p.colour, vec4s[kEmitColorMin], vec4s[kEmitColorMax]);
  p.size = randomRange(floats[kEmitSizeMin], floats[kEmitSizeMax]);
  Vector3f axis = randomVector3(vec3s[kEmitRotAxisMin], vec3s[kEmitRotAxisMax]);
  axis.Normalize();
  p.axis[0] = axis.x, p.axis[1] = axis.y, p.axis[2] = axis.z;
  p.angle = randomRange(floats[kEmitAngelMin], floats[kEmitAngelMax]);
  p.radius = randomRange(floats[kEmitRadiusMin], floats[kEmitRadiusMax]);
  p.angularSpeed = randomRange(floats[kEmitRotSpeedMin], floats[kEmitRotSpeedMax]);
  const float* dirMin = vec3s[kEmitMovDirMin].v;
  Vector3f direction;
  // Only the minimum decides: when it is zero, EmitMovDirMax is ignored and EmitMovToPoint is
  // used. That value serves as a direction, not a target, because it is normalized: (3, 0, 4)
  // becomes (0.6, 0, 0.8) and its length has no effect on the speed.
  if (dirMin[0] == 0.0f && dirMin[1] == 0.0f && dirMin[2] == 0.0f) {
    const float* to = vec3s[kEmitMovToPoint].v;
    direction.Set(to[0], to[1], to[2]);
  } else {
    direction = randomVector3(vec3s[kEmitMovDirMin], vec3s[kEmitMovDirMax]);
  }
  direction.Normalize();
  const float speed = randomRange(floats[kEmitMovSpeedMin], floats[kEmitMovSpeedMax]);
  p.velocity[0] = direction.x * speed;
  p.velocity[1] = direction.y * speed;
  p.velocity[2] = direction.z * speed;
  particles_.push_back(p);
}

// Rebuilds the streams only when asked to and then lets the base class load. collectRenderDatas
// also comes here, with a null directory, when the streams or the material are out of date.
bool Nparticlering::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  // Set at construction, so the first load builds the streams.
  if (rebuild_) {
    rebuild_ = false;
    particles::rebuildSquares(*this, capacity_, remainder_, liveCount_);
    setBuilt(true);
  }
  return Nsebase::load(device, directory);
}

void Nparticlering::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = particles::cameraPlacement(collector);
  out[1] = *collector.getTransform();
}

// Turns the particles into camera-facing squares in the vertex arrays and queues the ring with one
// of its two skins. It also changes the particles: the move to world space, the previous position
// and the path angle are stored back for the next frame.
void Nparticlering::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                       RenderCollector* collector) {
  if (collector == nullptr || playState() != kPlaying) return;
  if (rebuild_ || materialChanged()) load(device, nullptr);
  const bool plainSkin = skin() != nullptr;
  if (!plainSkin && skin2() == nullptr) return;
  // A plain skin that is not ready yet skips the frame. The particles still age meanwhile, since
  // updateTime does not depend on the skin.
  if (plainSkin && skin()->updateLoadState() != 3) return;
  const particles::FacingFrame frame(*collector);
  const Matrix44& camera = frame.camera;
  const Matrix44& view = frame.view;
  const Matrix44& world = frame.world;
  const Matrix44& viewWorld = frame.viewWorld;
  const float scale = frame.scale;
  const uint32_t room = static_cast<uint32_t>(_positions.size() / particles::kVerticesPerParticle);
  // Both limits are needed: the arrays may be larger than the capacity after the count was
  // lowered, and writing past their end must be ruled out.
  const uint32_t limit = std::min(room, static_cast<uint32_t>(capacity_));
  uint32_t written = 0;
  Vector3f corners[4];
  for (Particle& p : particles_) {
    if (written >= limit) break;
    Matrix44 turn;
    // The x axis turned by the particle's angle gives its direction from the centre; the radius
    // scales it below. With axis (0, 1, 0), a quarter turn and radius 2, the particle sits two
    // units from its centre along z. An axis along x leaves the offset unturned, so such a
    // particle does not circle.
    turn.MakeRotation(p.angle, p.axis[0], p.axis[1], p.axis[2]);
    Vector3f offset;
    Matrix44::transformPoint(offset, turn, Vector3f(1.0f, 0.0f, 0.0f));
    Vector3f centre(p.centre[0], p.centre[1], p.centre[2]);
    Vector3f at;
    if (absPosition_) {
      // The centre is taken to world space once, with the ring's placement at that moment. From
      // then on only the view matrix applies, so the particle stays where it was left when the
      // ring moves on. Clearing the flag prevents a second transform.
      if (p.absolute) {
        Matrix44::TransformPoint(centre, world, centre);
        p.centre[0] = centre.x, p.centre[1] = centre.y, p.centre[2] = centre.z;
        p.absolute = false;
      }
      Matrix44::TransformPoint(
          at, view,
          Vector3f(centre.x + p.radius * offset.x, centre.y + p.radius * offset.y,
                   centre.z + p.radius * offset.z));
    } else {
      at.Set(centre.x + p.radius * offset.x, centre.y + p.radius * offset.y,
             centre.z + p.radius * offset.z);
      // Ring space normally goes through world and view together. A global effect skips this, so
      // its coordinates count as view space and the particles stay fixed to the camera.
      if (!globalEffect) Matrix44::TransformPoint(at, viewWorld, at);
    }
    bool turnSquare = false;
    if (followPath) {
      // The path is measured in view space, so camera movement turns the squares as well. Below
      // the threshold the last angle is kept, because the direction of a tiny step would jitter.
      // Moving straight up gives atan2 = 1.5708, and less the default FollowAngle of 1.57 that is
      // nearly no turn; moving right gives -1.57.
      const float dx = at.x - p.previous[0], dy = at.y - p.previous[1];
      if (std::fabs(dx) > 0.0001f || std::fabs(dy) > 0.0001f)
        p.pathAngle = std::atan2(dy, dx) - floats[kFollowAngle];
      p.previous[0] = at.x, p.previous[1] = at.y, p.previous[2] = at.z;
      turnSquare = true;
    }
    particles::squareCorners(corners, p.size * scale, p.pathAngle, turnSquare);
    const size_t first = static_cast<size_t>(written) * particles::kVerticesPerParticle;
    particles::writeSquare(&_positions[first], at, corners);
    // All corners of a square share one packed colour.
    std::fill_n(&_colors[first], particles::kVerticesPerParticle, packColor(p.colour));
    ++written;
  }
  // Two triangles per square, so 3 particles give 6. Squares left over in the arrays from a fuller
  // frame lie beyond this count and are not drawn.
  _primitiveCount = 2 * written;
  // Positions and colours were rewritten in place, so the streams and the bounding box have to be
  // marked out of date. This happens before the early return, so an empty ring is marked too.
  _positionDirty = _colorDirty = true;
  _ready = false;
  _boxStale = true;
  if (written == 0) return;
  // When both skins are set, the plain one wins.
  if (plainSkin)
    collector->addRenderDatas(device, kRingPassGroup, this, camera, *collector->getTransform(),
                              this, renderSkinOf(skin().get()), kRingBucket);
  else
    collector->addSkin2RenderDatas(device, kRingPassGroup, this, camera, *collector->getTransform(),
                                   this, skin2().get(), kRingBucket);
}

Nparticlering::Nparticlering_ScriptInterface&
Nparticlering::Nparticlering_ScriptInterface::instance() {
  static Nparticlering_ScriptInterface table;
  return table;
}

// The key picks the slot at compile time; the value is only the default reported for the attribute
// and is not written to a ring.
template <int K>
void Nparticlering::Nparticlering_ScriptInterface::addFloat(const char* name, const char* hint,
                                                            float value) {
  add(std::make_unique<RingValueAccessor<float>>(name, hint, &floatSlot<K>, value));
}

Nparticlering::Nparticlering_ScriptInterface::Nparticlering_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  const AttribVec3 up = vec3(0.0f, 1.0f, 0.0f);
  // Attributes with a setter of their own use the persistent accessor, so that side effects such
  // as the capacity change in setCountMax take place.
  add(std::make_unique<PersistentAttribAccessor<R, int32_t>>(
      "IsAbsPosition", "Is Abs position", &R::setIsAbsPosition, &R::getIsAbsPosition, 0));
  add(std::make_unique<PersistentAttribAccessor<R, int32_t>>("CountMax", "CountMax",
                                                             &R::setCountMax, &R::getCountMax, 50));
  add(std::make_unique<PersistentAttribAccessor<R, float>>("EmitRate", "EmitRate", &R::setEmitRate,
                                                           &R::getEmitRate, 20.0f));
  add(std::make_unique<PersistentAttribAccessor<R, float>>("EmitTime", "EmitTime", &R::setEmitTime,
                                                           &R::getEmitTime, 0.0f));
  add(std::make_unique<RingValueAccessor<AttribVec3>>("EmitRotAxisMin", nullptr,
                                                      &vec3Slot<R::kEmitRotAxisMin>, up));
  add(std::make_unique<RingValueAccessor<AttribVec3>>("EmitRotAxisMax", nullptr,
                                                      &vec3Slot<R::kEmitRotAxisMax>, up));
  // Apart from Life, the float defaults from here on repeat the initial values copied by the
  // constructor. Change both together, or a ring that was never set would differ from its reported
  // default.
  addFloat<R::kEmitAngelMin>("EmitAngelMin", nullptr, 0.0f);
  addFloat<R::kEmitAngelMax>("EmitAngelMax", nullptr, 0.0f);
  addFloat<R::kEmitRadiusMin>("EmitRadiusMin", nullptr, 1.0f);
  addFloat<R::kEmitRadiusMax>("EmitRadiusMax", nullptr, 1.0f);
  addFloat<R::kRadiusChange>("RadiusChange", nullptr, 0.0f);
  addFloat<R::kEmitRotSpeedMin>("EmitRotSpeedMin", nullptr, 1.0f);
  addFloat<R::kEmitRotSpeedMax>("EmitRotSpeedMax", nullptr, 1.0f);
  add(std::make_unique<RingValueAccessor<AttribVec3>>("EmitMovDirMin", nullptr,
                                                      &vec3Slot<R::kEmitMovDirMin>, up));
  add(std::make_unique<RingValueAccessor<AttribVec3>>("EmitMovDirMax", nullptr,
                                                      &vec3Slot<R::kEmitMovDirMax>, up));
  add(std::make_unique<RingValueAccessor<AttribVec3>>(
      "EmitMovToPoint", nullptr, &vec3Slot<R::kEmitMovToPoint>, vec3(0.0f, 0.0f, 0.0f)));
  addFloat<R::kEmitMovSpeedMin>("EmitMovSpeedMin", nullptr, 1.0f);
  addFloat<R::kEmitMovSpeedMax>("EmitMovSpeedMax", nullptr, 1.0f);
  const AttribVec4 white = vec4(1.0f, 1.0f, 1.0f, 1.0f);
  add(std::make_unique<RingValueAccessor<AttribVec4>>("EmitColorMin", "color",
                                                      &vec4Slot<R::kEmitColorMin>, white));
  add(std::make_unique<RingValueAccessor<AttribVec4>>("EmitColorMax", "color",
                                                      &vec4Slot<R::kEmitColorMax>, white));
  add(std::make_unique<RingValueAccessor<AttribVec4>>(
      "ColorChange", "ColorChange", &vec4Slot<R::kColorChange>, vec4(0.0f, 0.0f, 0.0f, 0.0f)));
  addFloat<R::kEmitSizeMin>("EmitSizeMin", nullptr, 0.2f);
  addFloat<R::kEmitSizeMax>("EmitSizeMax", nullptr, 0.2f);
  addFloat<R::kSizeChange>("SizeChange", nullptr, 0.0f);
  // A ring starts at 2 seconds; a file that leaves Life out keeps that.
  addFloat<R::kLife>("Life", "Life", 5.0f);
  addFloat<R::kResistance>("Resistance", "Resistance", 0.0f);
  add(std::make_unique<RingValueAccessor<AttribVec3>>("Gravity", "Gravity", &vec3Slot<R::kGravity>,
                                                      vec3(0.0f, 0.0f, 0.0f)));
  add(std::make_unique<RingFlagAccessor>("IsGlobalEffect", "Is Global Effect?", &globalSlot));
  add(std::make_unique<RingFlagAccessor>("FollowPath", "Follow Path", &followSlot));
  addFloat<R::kFollowAngle>("FollowAngle", "Follow Path Angle", 1.57f);
  // Goes through setAlphaValues, so the curve is refilled whenever the list is set. The empty
  // default matches a ring whose alpha is left to EmitColor and ColorChange.
  add(std::make_unique<PersistentAttribAccessor<R, std::vector<AttribVec2>>>(
      "AlphaValues", "AlphaVector", &R::setAlphaValues, &R::getAlphaValues,
      std::vector<AttribVec2>()));
}

// Asking for the table here also builds it, on the first call.
void registerParticleRing() {
  setEngineClass<Nparticlering>("Nparticlering",
                                &Nparticlering::Nparticlering_ScriptInterface::instance());
}

}  // namespace orvix::engine
