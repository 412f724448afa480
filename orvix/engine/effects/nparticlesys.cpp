// The particle emitter: its setters, the particle and emission steps, the
// collision ray, its stream set-up, its attribute table and its class entry.
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/collision_library.h"

#include <ode/ode.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/effects/nbgimage.h"
#include "orvix/engine/effects/nfirering.h"
#include "orvix/engine/effects/nlensflare.h"
#include "orvix/engine/effects/nparticlering.h"
#include "orvix/engine/effects/nparticlevertexsys.h"
#include "orvix/engine/effects/ntape.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "particle_squares.h"

namespace orvix::engine {

using orvix::kernel::AttribVec2;
using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Vector3f;

using particles::truncWithin;
using particles::vec3;
using particles::vec4;

// Simulates an emitter's particles on the CPU. In updateTime, stepParticles ages and moves the
// list and drops expired or colliding particles, then emit adds new ones through emitOne, bounded
// by the living count that stepParticles has just taken. With absolute position on, particles are
// kept in world coordinates and can be tested for collision; otherwise they stay in the node's
// own. The collision tests share one ray among the emitters. Raising the particle limit only sets
// a flag, which load turns into new vertex streams.
static_assert(Nparticlesys::kMaxCapacity == particles::kMaxCapacity);

namespace {

// The emission step never covers more than this much of a long frame.
constexpr float kMaxEmitStep = 0.1f;
// Steps shorter than this make no collision test.
constexpr double kMinRayStep = static_cast<double>(0.0001f);

// The ray shared by every emitter; null until the first test.
dGeomID g_sharedRay = nullptr;

// Carries the search state through the callback's void pointer. nearest means something only once
// found is true.
struct RayContact {
  dGeomID ray = nullptr;
  bool found = false;
  dContactGeom nearest{};
};

// ODE may pass the ray on either side of the pair, hence the test for the other geom. A nested
// space is searched by recursion with the same data. For a ray, ODE stores the distance from its
// start in depth, so keeping the least depth keeps the nearest hit: depths 3, 1.5 and 2 leave 1.5.
void nearestRayContact(void* data, dGeomID a, dGeomID b) {
  auto* contact = static_cast<RayContact*>(data);
  dGeomID other = a == contact->ray ? b : a;
  if (dGeomIsSpace(other) != 0) {
    dSpaceCollide2(contact->ray, other, data, &nearestRayContact);
    return;
  }
  dContactGeom found;
  if (dCollide(contact->ray, other, 1, &found, sizeof(dContactGeom)) < 1) return;
  if (!contact->found || found.depth < contact->nearest.depth) contact->nearest = found;
  contact->found = true;
}

}  // namespace

// The bare node element gives spawnCollideEffect something to pass before an effect text is set.
// The capacity has to be derived here too, since setCountMax returns early for the value already
// held.
Nparticlesys::Nparticlesys()
    : collideElement_(std::make_unique<TiXmlElement>("node")),
      emitRangeMin_(vec3(0.0f, 0.0f, 0.0f)),
      emitRangeMax_(vec3(0.0f, 0.0f, 0.0f)),
      emitDirMin_(vec3(-0.5f, 1.0f, -0.5f)),
      emitDirMax_(vec3(0.5f, 1.0f, 0.5f)),
      movToPoint_(vec3(0.0f, 0.0f, 0.0f)),
      emitColorMin_(vec4(1.0f, 1.0f, 1.0f, 1.0f)),
      emitColorMax_(vec4(1.0f, 1.0f, 1.0f, 1.0f)),
      colorChange_(vec4(0.0f, 0.0f, 0.0f, 0.0f)),
      gravity_(vec3(0.0f, 0.0f, 0.0f)) {
  // Linear between keys, and clamped so that ages outside the keyed span hold the nearest end
  // value instead of wrapping round.
  alphaCurve_.SetInterpType(orvix::math::INTERP_LINEAR);
  alphaCurve_.SetRepeatMode(orvix::math::REPEAT_CLAMPED);
  recomputeCapacity();
}

// Defined where TiXmlElement is a complete type, which the unique_ptr needs in order to delete it.
Nparticlesys::~Nparticlesys() = default;

void Nparticlesys::recomputeCapacity() {
  capacity_ = particles::capacityFor(countMax_, "Nparticlesys", GetObjectName());
}

// A higher limit needs larger streams, so it raises rebuild_ for the next load; a lower one keeps
// the streams and only updates the capacity. From 40, setting 60 asks for a rebuild and setting 10
// does not. Particles above a lowered limit are not removed here; emission waits until the living
// count falls below it.
void Nparticlesys::setCountMax(const int32_t& value) {
  if (value == countMax_) return;
  if (value > countMax_) rebuild_ = true;
  countMax_ = value;
  recomputeCapacity();
}

// Changing the emission window also resets the emitter, which drops its living particles.
void Nparticlesys::setEmitTime(const float& value) {
  emitTime_ = value;
  reset(1);
}

// Old keys are cleared first, or they would mix with the new ones. The first number of a pair is
// scaled by 1000 to an integer key time, so 0.5 becomes key 500, and the second is the alpha
// there. An empty list leaves no keys, which stepParticles takes as having no curve.
void Nparticlesys::setAlphaValues(const std::vector<AttribVec2>& values) {
  alphaValues_ = values;
  alphaCurve_.ClearKey();
  for (const AttribVec2& pair : values)
    alphaCurve_.InsertKey(
        truncWithin(static_cast<double>(pair.v[0]) * 1000.0, INT32_MIN, INT32_MAX), pair.v[1]);
}

// Text that is empty or does not parse leaves the previous element in use, while the text itself
// is stored either way. The root is copied because the document that owns it ends with the block.
void Nparticlesys::setCollideEffect(const std::string& text) {
  if (!text.empty()) {
    TiXmlDocument document;
    orvix::kernel::ParseXmlText(document, text, "the collide effect", TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    if (root != nullptr) collideElement_ = std::make_unique<TiXmlElement>(*root);
  }
  collideEffectText_ = text;
}

// particleCount_ mirrors the size of particles_ and must change with it. liveCount_ is recounted
// by the next stepParticles.
void Nparticlesys::reset(int32_t value) {
  Nsebase::reset(value);
  particles_.clear();
  particleCount_ = 0;
}

// Clearing the handle makes a second call do nothing and lets rayHits create a new ray when one is
// next needed.
void Nparticlesys::releaseSharedRay() {
  if (g_sharedRay == nullptr) return;
  dGeomDestroy(g_sharedRay);
  g_sharedRay = nullptr;
}

bool Nparticlesys::hasSharedRay() { return g_sharedRay != nullptr; }

// The length must be that of step and not zero, because it divides step into a unit direction:
// step (0, 3, 4) with length 5 gives (0, 0.6, 0.8). hit is written only when the result is true.
bool Nparticlesys::rayHits(void* space, const float from[3], const float step[3], float length,
                           float hit[3]) {
  if (g_sharedRay == nullptr) {
    startCollisionLibrary();
    // The ray belongs to no space, so it takes part only in the queries that name it.
    g_sharedRay = dCreateRay(nullptr, length);
  }
  RayContact contact;
  contact.ray = g_sharedRay;
  dGeomRaySetLength(g_sharedRay, length);
  dGeomRaySet(g_sharedRay, from[0], from[1], from[2], step[0] / length, step[1] / length,
              step[2] / length);
  dSpaceCollide2(g_sharedRay, static_cast<dGeomID>(space), &contact, &nearestRayContact);
  if (!contact.found) return false;
  for (int i = 0; i < 3; ++i) hit[i] = static_cast<float>(contact.nearest.pos[i]);
  return true;
}

void Nparticlesys::spawnCollideEffect(const float at[3]) {
  Matrix44 placement;
  placement.MakeTranslation(at[0], at[1], at[2]);
  SEMgr::instance().insertEffectFromXml(collideElement_.get(), &placement, 1.0f, nullptr, nullptr,
                                        0.0f);
}

// Stepping comes before emitting: it frees places that emit can fill in the same frame, and new
// particles first move in the next one. The collision space is requested only for absolute
// positions, because the ray starts at the stored position.
void Nparticlesys::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  OdeSpaceRef* space = absPosition_ && collide_ ? getCollisionSpace() : nullptr;
  stepParticles(dt, space != nullptr ? space->space : nullptr);
  emit(dt);
}

// erase returns the next iterator, so the loop advances by itself only for a particle that
// survives. Every removal also lowers particleCount_.
void Nparticlesys::stepParticles(float dt, void* space) {
  liveCount_ = 0;
  const bool curved = alphaCurve_.GetKeyCount() > 0;
  for (auto it = particles_.begin(); it != particles_.end();) {
    Particle& p = *it;
    p.age += dt;
    if (p.age > life_) {
      it = particles_.erase(it);
      --particleCount_;
      continue;
    }
    particles::accelerate(p, gravity_, resistance_, dt);
    const float step[3] = {p.velocity[0] * dt, p.velocity[1] * dt, p.velocity[2] * dt};
    if (space != nullptr) {
      // The ray covers the whole movement of this frame from the old position, so a fast particle
      // is tested along its way and not just at its end. The minimum length also keeps rayHits
      // from dividing by zero.
      const float length = std::sqrt(step[0] * step[0] + step[1] * step[1] + step[2] * step[2]);
      float hit[3];
      if (static_cast<double>(length) > kMinRayStep &&
          rayHits(space, p.position, step, length, hit)) {
        spawnCollideEffect(hit);
        it = particles_.erase(it);
        --particleCount_;
        continue;
      }
    }
    for (int i = 0; i < 3; ++i) p.position[i] += step[i];
    particles::changeLooks(p, colorChange_, sizeChange_, dt);
    // Comes after changeLooks so that the alpha from the curve has the last word.
    if (curved) p.colour[3] = particles::alphaAt(alphaCurve_, p.age);
    ++liveCount_;
    ++it;
  }
}

void Nparticlesys::emit(float dt) {
  const bool inWindow = emitTime_ == 0.0f || getNodeTime() - getStartTime() <= emitTime_;
  if (!inWindow || isPaused() || playState() != kPlaying) return;
  const float clamped = std::min(dt, kMaxEmitStep);
  const double product = static_cast<double>((remainder_ + clamped) * emitRate_ * g_fEffectDensity);
  const int32_t n = truncWithin(product, INT32_MIN, INT32_MAX);
  if (n == 0) {
    remainder_ += dt;
    return;
  }
  remainder_ = 0.0f;
  // Particles that do not fit under the capacity are dropped, not carried over to a later frame.
  for (int32_t i = 0; i < n && liveCount_ < capacity_; ++i) {
    emitOne();
    ++liveCount_;
  }
}

void Nparticlesys::emitOne() {
  Particle p{};
  Vector3f position = randomVector3(emitRangeMin_, emitRangeMax_);
  // Converted once, at birth, so that a later move of the node does not drag the particle along.
  if (absPosition_) Matrix44::TransformPoint(position, getWorldMatrix(), position);
  randomVector4(p.colour, emitColorMin_, emitColorMax_);
  p.age = 0.0f;
  p.size = randomRange(emitSizeMin_, emitSizeMax_);
  Vector3f direction;
  // A minimum direction of exactly zero switches to aiming at movToPoint_; the maximum is not
  // looked at. From (1, 0, 0) towards (1, 5, 0) the difference is (0, 5, 0), which normalizes to
  // (0, 1, 0).
  if (emitDirMin_.v[0] == 0.0f && emitDirMin_.v[1] == 0.0f && emitDirMin_.v[2] == 0.0f)
    direction.Set(movToPoint_.v[0] - position.x, movToPoint_.v[1] - position.y,
                  movToPoint_.v[2] - position.z);
  else
    direction = randomVector3(emitDirMin_, emitDirMax_);
  direction.Normalize();
  const float speed = randomRange(emitSpeedMin_, emitSpeedMax_);
  p.position[0] = position.x;
  p.position[1] = position.y;
  p.position[2] = position.z;
  p.velocity[0] = direction.x * speed;
  p.velocity[1] = direction.y * speed;
  p.velocity[2] = direction.z * speed;
  p.angle = 0.0f;
  p.spinSpeed = randomRange(rotateSpeedMin_, rotateSpeedMax_);
  particles_.push_back(p);
  ++particleCount_;
}

bool Nparticlesys::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  // Set at construction, so the first load builds the streams.
  if (rebuild_) {
    rebuild_ = false;
    particles::rebuildSquares(*this, capacity_, remainder_, liveCount_);
    setBuilt(true);
  }
  return Nsebase::load(device, directory);
}

// The first matrix is ignored; the distance is taken from the node's own world matrix.
float Nparticlesys::getViewDistance(const orvix::math::Matrix44f&,
                                    const orvix::math::Matrix44f& cameraWorld) {
  return RenderDatas::getViewDistance(getWorldMatrix(), cameraWorld);
}

// Built on first use and kept until the program ends, so the pointer given to the class entry
// stays valid.
Nparticlesys::Nparticlesys_ScriptInterface& Nparticlesys::Nparticlesys_ScriptInterface::instance() {
  static Nparticlesys_ScriptInterface table;
  return table;
}

Nparticlesys::Nparticlesys_ScriptInterface::Nparticlesys_ScriptInterface()
    : ParticleAttributeTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::NodeMemberAttribAcccessor;
  using orvix::kernel::PersistentAttribAccessor;
  using P = Nparticlesys;
  const AttribVec3 zero3 = vec3(0.0f, 0.0f, 0.0f);
  const AttribVec4 white = vec4(1.0f, 1.0f, 1.0f, 1.0f);
  // Access goes through the setters, so writing CountMax or EmitTime by name has the same side
  // effects as a direct call: a raised rebuild flag or a reset.
  entry("Planar", "2d平面粒子", &P::setPlanar, &P::getPlanar, 0);
  entry("IsAbsPosition", "Is Abs position", &P::setIsAbsPosition, &P::getIsAbsPosition, 0);
  entry("CountMax", "CountMax", &P::setCountMax, &P::getCountMax, 40);
  entry("EmitRate", "EmitRate", &P::setEmitRate, &P::getEmitRate, 20.0f);
  entry("EmitTime", "EmitTime", &P::setEmitTime, &P::getEmitTime, 0.0f);
  entry("EmitRangeMin", "EmitRangeMin", &P::setEmitRangeMin, &P::getEmitRangeMin, zero3);
  entry("EmitRangeMax", "EmitRangeMax", &P::setEmitRangeMax, &P::getEmitRangeMax, zero3);
  entry("EmitDirMin", "EmitDirMin", &P::setEmitDirMin, &P::getEmitDirMin, vec3(-0.5f, 1.0f, -0.5f));
  entry("EmitDirMax", "EmitDirMax", &P::setEmitDirMax, &P::getEmitDirMax, vec3(0.5f, 1.0f, 0.5f));
  entry("MovToPoint", nullptr, &P::setMovToPoint, &P::getMovToPoint, zero3);
  entry("EmitSpeedMin", "EmitSpeedMin", &P::setEmitSpeedMin, &P::getEmitSpeedMin, 2.5f);
  entry("EmitSpeedMax", "EmitSpeedMax", &P::setEmitSpeedMax, &P::getEmitSpeedMax, 5.0f);
  entry("EmitSizeMin", "EmitSizeMin", &P::setEmitSizeMin, &P::getEmitSizeMin, 0.2f);
  entry("EmitSizeMax", "EmitSizeMax", &P::setEmitSizeMax, &P::getEmitSizeMax, 0.2f);
  entry("SizeChange", nullptr, &P::setSizeChange, &P::getSizeChange, 0.0f);
  entry("EmitColorMin", "color", &P::setEmitColorMin, &P::getEmitColorMin, white);
  entry("EmitColorMax", "color", &P::setEmitColorMax, &P::getEmitColorMax, white);
  entry("ColorChange", "ColorChange", &P::setColorChange, &P::getColorChange,
        vec4(0.0f, 0.0f, 0.0f, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribVec2>>>(
      "AlphaValues", "AlphaVector", &P::setAlphaValues, &P::getAlphaValues,
      std::vector<AttribVec2>()));
  entry("Life", "Life", &P::setLife, &P::getLife, 2.0f);
  entry("Resistance", "Resistance", &P::setResistance, &P::getResistance, 0.0f);
  entry("Gravity", "Gravity", &P::setGravity, &P::getGravity, zero3);
  entry("IsGlobalEffect", "Is Global Effect?", &P::setIsGlobalEffect, &P::getIsGlobalEffect, 0);
  entry("RotateSpeedMin", "Self Rotation Speed Min", &P::setRotateSpeedMin, &P::getRotateSpeedMin,
        0.0f);
  entry("RotateSpeedMax", "Self Rotation Speed Max", &P::setRotateSpeedMax, &P::getRotateSpeedMax,
        0.0f);
  entry("FollowPath", "Follow Path", &P::setFollowPath, &P::getFollowPath, 0);
  entry("FollowAngle", "Follow Path Angle", &P::setFollowAngle, &P::getFollowAngle, 1.57f);
  // Bound straight to the member without a setter; updateTime reads collide_ afresh, so nothing
  // else has to follow a change.
  add(std::make_unique<NodeMemberAttribAcccessor<P, bool>>("collide", nullptr, &P::collide_,
                                                           false));
  add(std::make_unique<PersistentAttribAccessor<P, std::string>>(
      "collide_effect", "multiline", &P::setCollideEffect, &P::getCollideEffect, std::string()));
}

void registerParticleClasses() {
  setEngineClass<Nparticlesys>("Nparticlesys",
                               &Nparticlesys::Nparticlesys_ScriptInterface::instance());
  setEngineClass<Nfirering>("Nfirering", &Nfirering::Nfirering_ScriptInterface::instance());
  setEngineClass<NBGImage>("NBGImage", &NBGImage::NBGImage_ScriptInterface::instance());
  registerParticleRing();
  registerRibbon();
  registerLensFlare();
  registerVertexEmitter();
}

}  // namespace orvix::engine
