// The vertex emitter: its setters, the source model, the vertex picks, the
// particle and emission steps, the squares, its attribute table and its
// class entry.
#include "orvix/engine/effects/nparticlevertexsys.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/engine/vertex_source.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "particle_squares.h"

namespace orvix::engine {

using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Vector3f;

using particles::truncWithin;
using particles::vec3;
using particles::vec4;

// Emits particles from random vertices of a source model, each flying along its vertex normal. The
// model is either an animated keyframe node or a static soup, and sourceDataCount and sourceData
// hide which one from pickVertex. It is created by the first load or by a draw, whichever comes
// first, and until then emit produces nothing. updateTime steps and emits; collectRenderDatas
// refreshes the model, rebuilds the streams if flagged, writes camera-facing squares and queues
// them. Absolute particles start in model coordinates and are moved to world coordinates when
// first drawn.
static_assert(Nparticlevertexsys::kMaxCapacity == particles::kMaxCapacity);

namespace {

constexpr const char* kClassName = "Nparticlevertexsys";
// These names serve twice: as the class attribute of the element to load, and to check the class
// of the node that comes back.
constexpr const char* kKeyframeClass = "Nkeyframe";
constexpr const char* kSoupClass = "Npolygonsoup";
// The emission step never covers more than this much of a long frame.
constexpr float kMaxEmitStep = 0.1f;
constexpr int kFacingPassGroup = 1;
constexpr int kParticleBucket = 4;

// rand() % count with the 15-bit generator.
size_t pick(size_t count) { return static_cast<size_t>(orvix::kernel::CRand()) % count; }

}  // namespace

Nparticlevertexsys::Nparticlevertexsys()
    : emitColorMin_(vec4(1.0f, 1.0f, 1.0f, 1.0f)),
      emitColorMax_(vec4(1.0f, 1.0f, 1.0f, 1.0f)),
      colorChange_(vec4(0.0f, 0.0f, 0.0f, 0.0f)),
      gravity_(vec3(0.0f, 0.0f, 0.0f)) {}

Nparticlevertexsys::~Nparticlevertexsys() {
  keyframe_ = nullptr;
  soup_ = nullptr;
}

// Only growth raises rebuild_, since streams made for a larger count still hold a smaller one:
// going from 50 to 80 rebuilds, going from 50 to 20 does not.
void Nparticlevertexsys::setCountMax(const int32_t& value) {
  if (value == countMax_) return;
  if (value > countMax_) rebuild_ = true;
  countMax_ = value;
  capacity_ = particles::capacityWithoutDensity(countMax_, kClassName, GetObjectName());
}

// Like reset itself, this drops the living particles.
void Nparticlevertexsys::setEmitTime(const float& value) {
  emitTime_ = value;
  reset(1);
}

// Only marks the model as out of date. Loading needs a render device, which load and
// collectRenderDatas supply.
void Nparticlevertexsys::setFile(const std::string& name) {
  file_ = name;
  modelChanged_ = true;
}

// The value is kept for a model created later, when createSourceModel applies it, and is passed on
// at once to one that exists.
void Nparticlevertexsys::setModelUpdateSpeed(const float& value) {
  modelUpdateSpeed_ = value;
  if (keyframe_) keyframe_->setUpdateSpeed(value);
}

// Empties the list and its mirrored count together. The source model stays.
void Nparticlevertexsys::reset(int32_t value) {
  Nsebase::reset(value);
  particles_.clear();
  particleCount_ = 0;
}

// Describes the wanted node as an XML element built in memory and has SceneIO load it. A node of
// another class than the one asked for is discarded, leaving the reference null, which the rest of
// the class treats as having no source.
void Nparticlevertexsys::createSourceModel(orvix::glrender::IRenderDevice* device,
                                           const char* skinName) {
  const char* className = dynamicModel_ ? kKeyframeClass : kSoupClass;
  if (!file_.empty()) {
    TiXmlElement element("node");
    element.SetAttribute("class", className);
    element.SetAttribute("file", file_.c_str());
    // The source is wanted now; a loader that a tool keeps synchronous stays
    // so.
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    const bool wasAsync = loader.setAsyncLoad(false);
    SceneIO::NodeRef made = SceneIO::instance().load(device, &element, skinName, nullptr);
    loader.setAsyncLoad(wasAsync);
    const bool ofClass = made && std::strcmp(made->GetClassName(), className) == 0;
    if (dynamicModel_)
      keyframe_ = ofClass ? orvix::utils::AutoRef<Nkeyframe>(dynamic_cast<Nkeyframe*>(made.get()))
                          : orvix::utils::AutoRef<Nkeyframe>();
    else
      soup_ = ofClass ? made : SceneIO::NodeRef();
  }
  // For a dynamic model the flag is cleared even if none could be made, so a failed load is not
  // repeated at each draw.
  if (dynamicModel_) {
    if (keyframe_) keyframe_->setUpdateSpeed(modelUpdateSpeed_);
    modelChanged_ = false;
  } else if (soup_ || file_.empty()) {
    // A soup that could not be made is tried again at the next draw.
    modelChanged_ = false;
  }
}

// A missing model or one without a vertex source counts as zero, so callers need no check of their
// own before asking.
size_t Nparticlevertexsys::sourceDataCount() const {
  if (dynamicModel_) return keyframe_ ? keyframe_->renderDataCount() : 0;
  VertexSource* source = soup_ ? findVertexSource(soup_.get()) : nullptr;
  return source != nullptr ? source->vertexDataCount() : 0;
}

// Must choose the source by the same tests as sourceDataCount, because pickVertex uses that count
// to bound the index.
RenderDatas* Nparticlevertexsys::sourceData(size_t index) const {
  if (dynamicModel_) return keyframe_ ? keyframe_->renderData(index) : nullptr;
  VertexSource* source = soup_ ? findVertexSource(soup_.get()) : nullptr;
  return source != nullptr ? source->vertexData(index) : nullptr;
}

// Picks a render data first and a vertex within it second, so small parts are favoured: with parts
// of 10 and 1000 vertices, each gets about half of the particles. Both counts are checked for zero
// before pick, which takes a remainder by them. On false the outputs are untouched.
bool Nparticlevertexsys::pickVertex(Vector3f& position, Vector3f& normal) const {
  const size_t count = sourceDataCount();
  if (count == 0) return false;
  const RenderDatas* data = sourceData(count > 1 ? pick(count) : 0);
  if (data == nullptr || data->_positions.empty()) return false;
  const size_t vertex = pick(data->_positions.size());
  position = data->_positions[vertex];
  // The model classes keep both streams equally long; a vertex without a
  // normal flies nowhere.
  normal = vertex < data->_normals.size() ? data->_normals[vertex] : Vector3f(0.0f, 0.0f, 0.0f);
  return true;
}

// Unless the effect is playing, particles neither age nor move, and none are emitted. The keyframe
// model is updated before that test, so it goes on regardless. Stepping precedes emission so that
// emit sees a fresh liveCount_.
void Nparticlevertexsys::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  // The keyframe source animates whether it is drawn or not.
  if (dynamicModel_ && keyframe_) keyframe_->updateTime(tick, dt);
  if (playState() != kPlaying) return;
  stepParticles(dt);
  emit(dt);
}

// Velocity is updated before it moves the particle, so gravity and resistance already count in the
// same frame. There is no collision test here.
void Nparticlevertexsys::stepParticles(float dt) {
  liveCount_ = 0;
  for (auto it = particles_.begin(); it != particles_.end();) {
    Particle& p = *it;
    p.age += dt;
    if (p.age > life_) {
      it = particles_.erase(it);
      --particleCount_;
      continue;
    }
    particles::accelerate(p, gravity_, resistance_, dt);
    for (int i = 0; i < 3; ++i) p.position[i] += p.velocity[i] * dt;
    particles::changeLooks(p, colorChange_, sizeChange_, dt);
    ++liveCount_;
    ++it;
  }
}

// Saves time until it is worth a whole particle. At rate 20 and frames of 0.03 the product is 0.6,
// then 1.2, so the second frame makes one attempt and clears the saved time. The effect density
// plays no part in this emitter's rate.
void Nparticlevertexsys::emit(float dt) {
  if (emitTime_ != 0.0f && !(getNodeTime() - getStartTime() <= emitTime_)) return;
  const float clamped = std::min(dt, kMaxEmitStep);
  const double product = static_cast<double>((remainder_ + clamped) * emitRate_);
  const int32_t n = truncWithin(product, INT32_MIN, INT32_MAX);
  if (n == 0) {
    remainder_ += dt;
    return;
  }
  // Returns before remainder_ is cleared, so the time saved so far is still there once a source
  // appears.
  if (sourceDataCount() == 0) return;
  remainder_ = 0.0f;
  Vector3f position;
  Vector3f normal;
  for (int32_t i = 0; i < n && liveCount_ < capacity_; ++i) {
    // A failed pick uses up one of the n attempts, so the loop ends even if no vertex can be had.
    if (!pickVertex(position, normal)) continue;
    emitOne(position, normal);
    ++liveCount_;
  }
}

// The position is the raw vertex, still in model coordinates. With absolute position on,
// p.absolute marks it as awaiting the conversion that writeSquares makes.
void Nparticlevertexsys::emitOne(const Vector3f& position, const Vector3f& normal) {
  Particle p{};
  p.absolute = absPosition_;
  p.position[0] = position.x;
  p.position[1] = position.y;
  p.position[2] = position.z;
  randomVector4(p.colour, emitColorMin_, emitColorMax_);
  p.age = 0.0f;
  p.size = randomRange(emitSizeMin_, emitSizeMax_);
  Vector3f direction = normal;
  direction.Normalize();
  // The normal gives only the direction; its length is normalized away and the random speed takes
  // its place.
  const float speed = randomRange(emitSpeedMin_, emitSpeedMax_);
  p.velocity[0] = direction.x * speed;
  p.velocity[1] = direction.y * speed;
  p.velocity[2] = direction.z * speed;
  p.angle = 0.0f;
  p.spinSpeed = randomRange(rotateSpeedMin_, rotateSpeedMax_);
  particles_.push_back(p);
  ++particleCount_;
}

// The first block runs once per node, while the rebuild can happen again whenever CountMax has
// grown. The base load follows on every call, including those that collectRenderDatas makes for a
// changed material.
bool Nparticlevertexsys::load(orvix::glrender::IRenderDevice* device, const char* skinName) {
  if (!loadedOnce_) {
    loadedOnce_ = true;
    _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
    _primitiveCount = 0;
    // A draw that came first has made it already.
    if (modelChanged_) createSourceModel(device, skinName);
  }
  if (rebuild_) {
    rebuild_ = false;
    particles::rebuildSquares(*this, capacity_, remainder_, liveCount_);
    setBuilt(true);
  }
  return Nsebase::load(device, skinName);
}

// The squares are already in camera space, so the camera placement is what brings them back to the
// world.
void Nparticlevertexsys::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = particles::cameraPlacement(collector);
  out[1] = *collector.getTransform();
}

float Nparticlevertexsys::getViewDistance(const orvix::math::Matrix44f&,
                                          const orvix::math::Matrix44f& cameraWorld) {
  return RenderDatas::getViewDistance(getWorldMatrix(), cameraWorld);
}

// Centres are taken to camera space and the corners laid around them there. Absolute particles
// need only the view, local ones world and view, and global-effect ones are used unchanged.
// Particles past the limit are skipped.
uint32_t Nparticlevertexsys::writeSquares(const particles::FacingFrame& frame) {
  const Matrix44& world = frame.world;
  const float scale = frame.scale;
  // Streams sized for a smaller capacity (CountMax raised while not yet
  // loaded) hold only what fits.
  const uint32_t room = static_cast<uint32_t>(_positions.size() / particles::kVerticesPerParticle);
  const uint32_t limit = std::min(room, static_cast<uint32_t>(capacity_));
  uint32_t written = 0;
  Vector3f corners[4];
  for (Particle& p : particles_) {
    if (written >= limit) break;
    Vector3f centre(p.position[0], p.position[1], p.position[2]);
    if (absPosition_) {
      // First draw of an absolute particle: its position is stored back in world coordinates and
      // the mark cleared, so the world matrix is applied only once. With the node at (10, 0, 0), a
      // vertex at (1, 0, 0) becomes (11, 0, 0); a second pass would make it 21. This is why the
      // loop takes particles by non-const reference.
      if (p.absolute) {
        Matrix44::TransformPoint(centre, world, centre);
        p.position[0] = centre.x, p.position[1] = centre.y, p.position[2] = centre.z;
        p.absolute = false;
      }
      Matrix44::TransformPoint(centre, frame.view, centre);
    } else if (!globalEffect_) {
      Matrix44::TransformPoint(centre, frame.viewWorld, centre);
    }
    if (followPath_)
      particles::squareCorners(
          corners, p.size * scale,
          particles::facingPathAngle(Vector3f(p.velocity[0], p.velocity[1], p.velocity[2]), world,
                                     frame.camera, followAngle_),
          true);
    else
      particles::squareCorners(corners, p.size * scale, p.angle, p.angle != 0.0f);
    const size_t first = static_cast<size_t>(written) * particles::kVerticesPerParticle;
    particles::writeSquare(&_positions[first], centre, corners);
    std::fill_n(&_colors[first], particles::kVerticesPerParticle, packColor(p.colour));
    ++written;
  }
  return written;
}

// The model and the streams are brought up to date before the test for a null collector, so such a
// call still prepares them. When the effect is not playing, neither model nor particles are drawn.
void Nparticlevertexsys::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                            RenderCollector* collector) {
  if (playState() != kPlaying) return;
  if (dynamicModel_) {
    if (modelChanged_) createSourceModel(device, nullptr);
    // A hidden model is still animated, because its vertices go on feeding pickVertex.
    if (keyframe_) {
      if (showModel_)
        keyframe_->collectRenderDatas(device, collector);
      else
        keyframe_->animate();
    }
  } else {
    if (modelChanged_) createSourceModel(device, nullptr);
    if (soup_ && showModel_) soup_->collectRenderDatas(device, collector);
  }
  if (rebuild_ || materialChanged()) load(device, nullptr);
  if (collector == nullptr) return;
  const particles::FacingFrame frame(*collector);
  const uint32_t written = writeSquares(frame);
  // Two triangles a square; with no particles the count is zero, which replaces that of the
  // previous frame.
  _primitiveCount = 2 * written;
  _positionDirty = true;
  _colorDirty = true;
  _ready = false;
  _boxStale = true;
  // Queued with no particle and with no skin ready as well: the collector
  // then draws with its default material.
  if (skin() == nullptr && skin2() != nullptr)
    collector->addSkin2RenderDatas(device, kFacingPassGroup, this, frame.camera,
                                   *collector->getTransform(), this, skin2().get(),
                                   kParticleBucket);
  else
    collector->addRenderDatas(device, kFacingPassGroup, this, frame.camera,
                              *collector->getTransform(), this, renderSkinOf(skin().get()),
                              kParticleBucket);
}

// One table for the whole class, built on the first call.
Nparticlevertexsys::Nparticlevertexsys_ScriptInterface&
Nparticlevertexsys::Nparticlevertexsys_ScriptInterface::instance() {
  static Nparticlevertexsys_ScriptInterface table;
  return table;
}

// Takes the Nsebase table as its parent, so that one is built first.
Nparticlevertexsys::Nparticlevertexsys_ScriptInterface::Nparticlevertexsys_ScriptInterface()
    : ParticleAttributeTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using P = Nparticlevertexsys;
  const AttribVec4 white = vec4(1.0f, 1.0f, 1.0f, 1.0f);
  // Entries work through the setters, so their side effects apply here too: CountMax may flag a
  // rebuild, and EmitTime resets the emitter.
  entry("IsAbsPosition", "Is Abs position", &P::setIsAbsPosition, &P::getIsAbsPosition, 0);
  entry("CountMax", "CountMax", &P::setCountMax, &P::getCountMax, 50);
  entry("EmitRate", "EmitRate", &P::setEmitRate, &P::getEmitRate, 20.0f);
  entry("EmitTime", "EmitTime", &P::setEmitTime, &P::getEmitTime, 0.0f);
  entry("EmitSpeedMin", "EmitSpeedMin", &P::setEmitSpeedMin, &P::getEmitSpeedMin, 2.5f);
  entry("EmitSpeedMax", "EmitSpeedMax", &P::setEmitSpeedMax, &P::getEmitSpeedMax, 5.0f);
  entry("EmitSizeMin", "EmitSizeMin", &P::setEmitSizeMin, &P::getEmitSizeMin, 0.2f);
  entry("EmitSizeMax", "EmitSizeMax", &P::setEmitSizeMax, &P::getEmitSizeMax, 0.2f);
  entry("SizeChange", "", &P::setSizeChange, &P::getSizeChange, 0.0f);
  entry("EmitColorMin", "EmitColorMin", &P::setEmitColorMin, &P::getEmitColorMin, white);
  entry("EmitColorMax", "EmitColorMax", &P::setEmitColorMax, &P::getEmitColorMax, white);
  entry("ColorChange", "ColorChange", &P::setColorChange, &P::getColorChange,
        vec4(0.0f, 0.0f, 0.0f, 0.0f));
  // A new node lives 2 seconds; 5 is the value registered for editors.
  entry("Life", "Life", &P::setLife, &P::getLife, 5.0f);
  entry("Resistance", "Resistance", &P::setResistance, &P::getResistance, 0.0f);
  entry("Gravity", "Gravity", &P::setGravity, &P::getGravity, vec3(0.0f, 0.0f, 0.0f));
  entry("IsGlobalEffect", "Is Global Effect?", &P::setIsGlobalEffect, &P::getIsGlobalEffect, 0);
  entry("RotateSpeedMin", "Self Rotation Speed Min", &P::setRotateSpeedMin, &P::getRotateSpeedMin,
        0.0f);
  entry("RotateSpeedMax", "Self Rotation Speed Max", &P::setRotateSpeedMax, &P::getRotateSpeedMax,
        0.0f);
  entry("FollowPath", "Follow Path", &P::setFollowPath, &P::getFollowPath, 0);
  entry("FollowAngle", "Follow Path Angle", &P::setFollowAngle, &P::getFollowAngle, 1.57f);
  // Setting this by name runs setFile, so the new model is loaded later and not during the
  // assignment.
  entry("file", "Set Model Model", &P::setFile, &P::getFile, std::string());
  entry("ShowModel", "Show Model", &P::setShowModel, &P::getShowModel, 1);
  entry("IsDynamicModel", "The Source Model is Dynamic", &P::setIsDynamicModel,
        &P::getIsDynamicModel, 0);
  entry("ModelUpdateSpeed", "Dynamic Model Update Speed", &P::setModelUpdateSpeed,
        &P::getModelUpdateSpeed, 1.0f);
}

// Called from registerParticleClasses along with the other effect classes.
void registerVertexEmitter() {
  setEngineClass<Nparticlevertexsys>(
      kClassName, &Nparticlevertexsys::Nparticlevertexsys_ScriptInterface::instance());
}

}  // namespace orvix::engine
