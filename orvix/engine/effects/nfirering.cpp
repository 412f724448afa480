// The fire ring: its setters, its roll and growth, its band streams, its
// matrix and its attribute table.
#include "orvix/engine/effects/nfirering.h"

#include <cmath>
#include <memory>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "particle_squares.h"

namespace orvix::engine {

using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Vector3f;
using particles::vec3;
using particles::vec4;

namespace {

// Just below 2π, so the seam closes to about 1e-6 radians.
constexpr float kFullTurn = 6.283184051513672f;
constexpr int kRingPassGroup = 1;
constexpr int kRingBucket = 4;

}  // namespace

int32_t bandSegments(int32_t strips, int32_t rank, const char* node) {
  const float d = g_fEffectDensity;
  // 0.00390625 is 1/256, so rank 0 takes the density itself and rank 256 gives 1 at any density.
  // Density 0.5 with rank 128 gives 0.75, and 10 strips then ask for 7.5 segments.
  const float f = static_cast<float>(rank) * 0.00390625f * (1.0f - d) + d;
  const double wanted = static_cast<double>(f * static_cast<float>(strips));
  // Written as a negated test so that not a number also ends at the minimum instead of reaching
  // the cast.
  if (!(wanted >= Nfirering::kMinSegments)) return Nfirering::kMinSegments;
  // The cast cuts the fraction, so anything less than one above the maximum still becomes the
  // maximum and needs no log line.
  if (wanted >= Nfirering::kMaxSegments + 1.0) {
    orvix::kernel::LogInfo("[Nfirering] %s: %.0f segments asked, %d kept\r\n",
                           node != nullptr ? node : "", wanted, Nfirering::kMaxSegments);
    return Nfirering::kMaxSegments;
  }
  return static_cast<int32_t>(wanted);
}

Nfirering::Nfirering()
    : scaling_(vec3(0.0f, 0.0f, 0.0f)),
      color_(vec4(1.0f, 1.0f, 1.0f, 1.0f)),
      colorChange_(vec4(0.0f, 0.0f, 0.0f, 0.0f)) {
  // Goes through the setter to derive segments_ and mark the rebuild. The setter returns at once
  // for an unchanged value, so stripCount_ must start from something other than 10.
  setStripCount(10);
}

void Nfirering::setStripCount(const int32_t& value) {
  if (value == stripCount_) return;
  geometryDirty_ = rebuild_ = true;
  stripCount_ = value;
  // Worked out from the density and rank as they stand at this call; load then relies on segments_
  // and the rebuild flag being set together.
  segments_ = bandSegments(value, getIsEffect(), GetObjectName());
}

void Nfirering::setTextureTile(const float& value) {
  textureTile_ = value;
  textureDirty_ = true;
}

void Nfirering::setRadiusTop(const float& value) {
  radiusTop_ = value;
  geometryDirty_ = true;
}

void Nfirering::setRadiusBottom(const float& value) {
  radiusBottom_ = value;
  geometryDirty_ = true;
}

void Nfirering::setHeight(const float& value) {
  height_ = value;
  geometryDirty_ = true;
}

void Nfirering::setDecayTime(const float& value) {
  decayTime_ = value;
  // A new decay time starts the ring over: scale, colour and roll go back to their beginnings.
  reset(1);
}

void Nfirering::setScaling(const AttribVec3& value) {
  scaling_ = value;
  // Growth at the new rate starts from the original size, while roll and colour run on.
  scale_[0] = scale_[1] = scale_[2] = 1.0f;
}

void Nfirering::setColor(const AttribVec4& value) {
  color_ = value;
  // color_ keeps the attribute as set; colour_ is the running value that updateTime changes and
  // reset puts back.
  for (int i = 0; i < 4; ++i) colour_[i] = value.v[i];
  colourDirty_ = true;
}

void Nfirering::reset(int32_t value) {
  Nsebase::reset(value);
  scale_[0] = scale_[1] = scale_[2] = 1.0f;
  for (int i = 0; i < 4; ++i) colour_[i] = color_.v[i];
  roll_ = 0.0f;
  colourDirty_ = true;
}

void Nfirering::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  if (playState() != kPlaying) return;
  // The roll runs from the start of play; growth and colour change below wait until the decay time
  // has passed.
  roll_ += rotSpeed_ * dt;
  if (!(getNodeTime() - getStartTime() > decayTime_)) return;
  // Growth is linear, not compounded: a rate of 0.5 brings the factor from 1 to 2 after two
  // seconds.
  for (int i = 0; i < 3; ++i) scale_[i] += scaling_.v[i] * dt;
  const AttribVec4& change = colorChange_;
  if (change.v[0] == 0.0f && change.v[1] == 0.0f && change.v[2] == 0.0f && change.v[3] == 0.0f)
    return;
  // The running colour is not held to 0..1 here; colorByte clamps it when packing. From 1 at -0.5
  // per second a component reaches 0 after two seconds and goes on below it.
  for (int i = 0; i < 4; ++i) colour_[i] += change.v[i] * dt;
  colourDirty_ = true;
}

bool Nfirering::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  // One pair more than there are segments, to close the ring: 10 segments give 22 vertices and 20
  // triangles. The last pair lies on the first but needs its own u, so the two cannot be shared.
  const size_t vertices = 2u * static_cast<size_t>(segments_) + 2u;
  if (rebuild_) {
    rebuild_ = false;
    destroyData();
    _streamFlags = 0;
    _indexed = false;
    _primitiveCount = 0;
    if (segments_ > 0) {
      _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
      _primitiveCount = 2u * static_cast<uint32_t>(segments_);
      _streamFlags =
          kPositionFlag | kColorFlag | stageBits(0, static_cast<uint32_t>(_texCoordSize[0]));
      _positions.assign(vertices, Vector3f());
      _texCoords2[0].assign(vertices, orvix::math::Vector2f());
      _colors.assign(vertices, 0u);
      // The fresh streams hold only zeros, so all three have to be filled again whichever
      // attribute caused the rebuild.
      textureDirty_ = colourDirty_ = geometryDirty_ = true;
    }
    setBuilt(true);
  }
  // The size test skips streams that were not built, as with no segments, and keeps the writes
  // within the array. The flag then stays set for a later load.
  if (textureDirty_ && _texCoords2[0].size() == vertices) {
    textureDirty_ = false;
    _texCoordDirty[0] = true;
    for (int32_t i = 0; i <= segments_; ++i) {
      // u runs from 0 to textureTile_ around the ring: with 10 segments and a tile of 2, pair 5
      // has u = 1 and pair 10 has u = 2.
      const float u = static_cast<float>(i) / static_cast<float>(segments_) * textureTile_;
      _texCoords2[0][2 * i] = orvix::math::Vector2f(u, 0.02f);
      _texCoords2[0][2 * i + 1] = orvix::math::Vector2f(u, 0.98f);
    }
  }
  if (colourDirty_ && _colors.size() == vertices) {
    colourDirty_ = false;
    _colorDirty = true;
    const uint32_t packed = packColor(colour_);
    for (uint32_t& c : _colors) c = packed;
  }
  if (geometryDirty_ && _positions.size() == vertices) {
    geometryDirty_ = false;
    _positionDirty = true;
    _ready = false;
    _boxStale = true;
    const float step = kFullTurn / static_cast<float>(segments_);
    for (int32_t i = 0; i <= segments_; ++i) {
      const float a = static_cast<float>(i) * step;
      const float c = std::cos(a), s = std::sin(a);
      // Even vertices form the top edge at height_ and odd ones the bottom edge at y = 0, the same
      // pairing as the texture loop. Equal radii make a cylinder, different ones a cone section.
      _positions[2 * i].Set(radiusTop_ * c, height_, radiusTop_ * s);
      _positions[2 * i + 1].Set(radiusBottom_ * c, 0.0f, radiusBottom_ * s);
    }
  }
  return Nsebase::load(device, directory);
}

// Roll and growth live in this matrix, so turning and growing do not mark the vertices dirty;
// changes of radius, height or segment count do.
Matrix44 Nfirering::placement(const Matrix44& world) const {
  Matrix44 roll, grow, out;
  roll.MakeRotation(roll_, 0.0f, 1.0f, 0.0f);
  grow.MakeScale(scale_[0], scale_[1], scale_[2]);
  Matrix44::Multiply(out, world, roll);
  out.PostMultiply(grow);
  return out;
}

void Nfirering::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  // Built by the same placement call as in collectRenderDatas, so both give the ring the same
  // position, roll and size.
  out[0] = placement(collector._world);
  out[1] = *collector.getTransform();
}

void Nfirering::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                   RenderCollector* collector) {
  if (collector == nullptr || playState() != kPlaying) return;
  // Colour changes made by updateTime reach the vertices here, at most once per collection however
  // many time steps came before.
  if (rebuild_ || materialChanged() || geometryDirty_ || colourDirty_ || textureDirty_)
    load(device, nullptr);
  const bool plainSkin = skin() != nullptr;
  // The plain skin wins when both kinds are set, and with neither nothing is queued. Only the
  // plain skin's load state is tested here; a skin2 is handed on without such a test.
  if (!plainSkin && skin2() == nullptr) return;
  if (plainSkin && skin()->updateLoadState() != 3) return;
  if (!passesEffectDensity(*this, getIsEffect())) return;
  const Matrix44 m = placement(collector->_world);
  if (plainSkin)
    collector->addRenderDatas(device, kRingPassGroup, this, m, *collector->getTransform(), this,
                              renderSkinOf(skin().get()), kRingBucket);
  else
    collector->addSkin2RenderDatas(device, kRingPassGroup, this, m, *collector->getTransform(),
                                   this, skin2().get(), kRingBucket);
}

Nfirering::Nfirering_ScriptInterface& Nfirering::Nfirering_ScriptInterface::instance() {
  static Nfirering_ScriptInterface table;
  return table;
}

Nfirering::Nfirering_ScriptInterface::Nfirering_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  using R = Nfirering;
  auto f32 = [this](const char* name, void (R::*set)(const float&), float (R::*get)() const,
                    float value) {
    add(std::make_unique<PersistentAttribAccessor<R, float>>(name, nullptr, set, get, value));
  };
  // The last argument repeats the value the constructor sets, as do those for Scaling, Color and
  // ColorChange below; a change to one belongs in both places.
  add(std::make_unique<PersistentAttribAccessor<R, int32_t>>(
      "StripCount", "StripCount", &R::setStripCount, &R::getStripCount, 10));
  f32("TextureTile", &R::setTextureTile, &R::getTextureTile, 1.0f);
  f32("RadiusTop", &R::setRadiusTop, &R::getRadiusTop, 1.0f);
  f32("RadiusBottom", &R::setRadiusBottom, &R::getRadiusBottom, 1.0f);
  f32("Height", &R::setHeight, &R::getHeight, 2.0f);
  f32("RotSpeed", &R::setRotSpeed, &R::getRotSpeed, 0.0f);
  f32("DecayTime", &R::setDecayTime, &R::getDecayTime, 0.0f);
  add(std::make_unique<PersistentAttribAccessor<R, AttribVec3>>(
      "Scaling", nullptr, &R::setScaling, &R::getScaling, vec3(0.0f, 0.0f, 0.0f)));
  add(std::make_unique<PersistentAttribAccessor<R, AttribVec4>>(
      "Color", nullptr, &R::setColor, &R::getColor, vec4(1.0f, 1.0f, 1.0f, 1.0f)));
  add(std::make_unique<PersistentAttribAccessor<R, AttribVec4>>(
      "ColorChange", nullptr, &R::setColorChange, &R::getColorChange,
      vec4(0.0f, 0.0f, 0.0f, 0.0f)));
}

}  // namespace orvix::engine
