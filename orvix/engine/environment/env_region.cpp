// Environment parameter sets, their "env" elements and the environment
// regions with their resources.
#include "orvix/engine/environment/env_region.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/engine/scene_io.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// Turns "env" elements into environment parameter sets and regions and back again, mixes two sets,
// and loads what a region shows. A description is read first; syncCollisionModel then hands a
// newly read model to the collision side and takes the region's box from the mesh or, without one,
// from the description's range. Sky, particles and texture are built by loadResources, which fills
// just the empty slots and can therefore run each frame, and stay until releaseResources. Readers
// leave a value alone when its attribute is missing, so defaults and earlier values survive a
// partial element.
const char* const kDefaultWaterParticle =
    "<node class=\"Nparticlesys\" IsAbsPosition=\"1\" CountMax=\"200\" "
    "EmitRangeMin=\"-20, -20, -20\" EmitRangeMax=\"20, 20, 20\" EmitSpeedMin=\"0.1\" "
    "EmitSpeedMax=\"0.4\" EmitSizeMin=\"0.05\" EmitSizeMax=\"0.1\" ColorChange=\"0, 0, 0, -0.2\" "
    "Life=\"10\" Skin=\"/data/effect/texmap/Slow_spiral.skinb\" AABBWidth=\"20, 20, 20, 20\" />";

namespace {

// The leading number counts: "12abc" gives 12, while a text that begins with no number gives 0. A
// missing attribute leaves out unchanged.
void readFloat(const TiXmlElement* element, const char* name, float& out) {
  if (const char* text = element->Attribute(name)) out = std::strtof(text, nullptr);
}

bool allFinite(const float* values, int count) {
  return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// "%f,%f,%f": missing components keep their value; a text with a number
// that is not finite keeps the whole vector.
void readVector(const TiXmlElement* element, const char* name, Vector3f& out) {
  const char* text = element->Attribute(name);
  if (text == nullptr) return;
  // Seeded with the present value because sscanf stops at the first component it can't read: "1,2"
  // over (5, 6, 7) gives (1, 2, 7).
  float v[3] = {out.x, out.y, out.z};
  std::sscanf(text, "%f,%f,%f", &v[0], &v[1], &v[2]);
  if (!allFinite(v, 3)) {
    orvix::kernel::LogInfo("[EnvParam::readXml]%s=\"%s\" is not finite; the value is kept.\r\n",
                           name, text);
    return;
  }
  out.Set(v[0], v[1], v[2]);
}

void readText(const TiXmlElement* element, const char* name, std::string& out) {
  if (const char* text = element->Attribute(name)) out = text;
}

void writeFloat(TiXmlElement* element, const char* name, float value) {
  // The longest float in "%f" form has a sign, 39 digits, the point and 6 decimals, 47 characters,
  // so 64 is enough. Parts smaller than the sixth decimal are lost on saving.
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  element->SetAttribute(name, text);
}

void writeVector(TiXmlElement* element, const char* name, const Vector3f& value) {
  char text[160];
  std::snprintf(text, sizeof text, "%f,%f,%f", value.x, value.y, value.z);
  element->SetAttribute(name, text);
}

// t is the target's share and isn't clamped: target 10, own 20 and t 0.25 give 2.5 + 15 = 17.5. At
// 0 the own value stays, at 1 the target replaces it.
float blend(float target, float own, float t) { return target * t + own * (1.0f - t); }

Vector3f blend(const Vector3f& target, const Vector3f& own, float t) {
  return Vector3f(blend(target.x, own.x, t), blend(target.y, own.y, t), blend(target.z, own.z, t));
}

void identityMatrix(float m[16]) {
  // The diagonal of a 4x4 matrix sits at 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool isIdentity(const float m[16]) {
  float identity[16];
  identityMatrix(identity);
  // Compares bytes, not values, so a matrix holding -0.0 in place of 0.0 doesn't count as the
  // identity and is written out.
  return std::memcmp(identity, m, sizeof identity) == 0;
}

bool isMatrixText(const char* text) {
  // Sixteen floats of eight hexadecimal digits each make 128 characters. The length is tested
  // first because the scan below reads exactly that many.
  if (std::strlen(text) != 128) return false;
  return std::all_of(text, text + 128,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "%f,%f,%f,%f" or "%f,%f,%f,%f,%f,%f" into the range box; false (the box
// kept) when a number read is not finite.
bool readRange(const char* name, const char* text, bool sixValues, float centre[3],
               float halfExtent[3]) {
  // The extents start at zero for the four-value form, so a text that stops after the centre gives
  // an empty box there; the six-value form starts from the present extents instead.
  float v[6] = {centre[0], centre[1], centre[2], 0.0f, 0.0f, 0.0f};
  if (sixValues) {
    std::copy(halfExtent, halfExtent + 3, v + 3);
    std::sscanf(text, "%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  } else {
    std::sscanf(text, "%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3]);
    // One extent serves all three axes: "10,0,5,20" is the centre (10, 0, 5) with 20 to each side,
    // so x runs from -10 to 30.
    v[4] = v[5] = v[3];
  }
  if (!allFinite(v, 6)) {
    orvix::kernel::LogInfo("[EnvRegionDesc::readXml]%s=\"%s\" is not finite; the box is kept.\r\n",
                           name, text);
    return false;
  }
  // Copied only after all six numbers have passed, so a refused text can't leave a half-changed
  // box.
  std::copy(v, v + 3, centre);
  std::copy(v + 3, v + 6, halfExtent);
  return true;
}

}  // namespace

// Moves this set towards the target in place, so repeated calls on the same set add up;
// Nlevelconfig restores its starting set before a new mix. The skybox, texture and particle texts
// aren't mixed and stay this set's own.
void EnvParam::lerp(const EnvParam& target, float t) {
  float targetNear = target.fogNear, targetFar = target.fogFar;
  // A target whose far distance is zero, negative or not a number counts as having no fog range,
  // and 100 to 200 is used for the mix. The target itself isn't changed. Written as a negated test
  // so that NaN lands here too.
  if (!(targetFar > 0.0f)) {
    targetNear = 100.0f;
    targetFar = 200.0f;
  }
  fogNear = blend(targetNear, fogNear, t);
  fogFar = blend(targetFar, fogFar, t);
  fogColor = blend(target.fogColor, fogColor, t);
  ambient = blend(target.ambient, ambient, t);
  sunDiffuse = blend(target.sunDiffuse, sunDiffuse, t);
  sunSpecular = blend(target.sunSpecular, sunSpecular, t);
  sunDir = blend(target.sunDir, sunDir, t);
  windDir = blend(target.windDir, windDir, t);
  windStrength = blend(target.windStrength, windStrength, t);
  // The frequency switches over instead of being mixed: at exactly 0.5 the own value still holds,
  // above it the target's is taken.
  if (t > 0.5f) windFrequency = target.windFrequency;
  waterFogColor = blend(target.waterFogColor, waterFogColor, t);
  waterFogNear = blend(target.waterFogNear, waterFogNear, t);
  waterFogFar = blend(target.waterFogFar, waterFogFar, t);
}

// Each group is a child element of its own, and a missing group keeps its values. The caller may
// pass an "env" element or the level element itself, since both carry the same children.
void EnvParam::readXml(const TiXmlElement* element) {
  if (element == nullptr) return;
  if (const TiXmlElement* fog = element->FirstChildElement("fog")) {
    readFloat(fog, "near", fogNear);
    readFloat(fog, "far", fogFar);
    readVector(fog, "color", fogColor);
  }
  if (const TiXmlElement* wind = element->FirstChildElement("wind")) {
    readFloat(wind, "strength", windStrength);
    readFloat(wind, "frequency", windFrequency);
    readVector(wind, "direction", windDir);
  }
  if (const TiXmlElement* light = element->FirstChildElement("light")) {
    readVector(light, "dir", sunDir);
    readVector(light, "diffuse", sunDiffuse);
    readVector(light, "specular", sunSpecular);
    readVector(light, "ambient", ambient);
  }
  if (const TiXmlElement* water = element->FirstChildElement("water")) {
    readFloat(water, "fog_near", waterFogNear);
    readFloat(water, "fog_far", waterFogFar);
    readVector(water, "fog_color", waterFogColor);
    readText(water, "particle", waterParticle);
  }
}

void EnvParam::writeXml(TiXmlElement* element) const {
  TiXmlElement fog("fog");
  writeFloat(&fog, "near", fogNear);
  writeFloat(&fog, "far", fogFar);
  writeVector(&fog, "color", fogColor);
  // InsertEndChild stores a copy, so the local element must be complete before this call;
  // attributes set on it later would not reach the document.
  element->InsertEndChild(fog);
  TiXmlElement wind("wind");
  writeFloat(&wind, "strength", windStrength);
  writeFloat(&wind, "frequency", windFrequency);
  writeVector(&wind, "direction", windDir);
  element->InsertEndChild(wind);
  TiXmlElement light("light");
  writeVector(&light, "dir", sunDir);
  writeVector(&light, "diffuse", sunDiffuse);
  writeVector(&light, "specular", sunSpecular);
  writeVector(&light, "ambient", ambient);
  element->InsertEndChild(light);
  // Both fog distances as written, and the particle even when empty (a
  // missing one reads as the default particles), so that a level saved
  // again keeps them.
  TiXmlElement water("water");
  writeFloat(&water, "fog_near", waterFogNear);
  writeFloat(&water, "fog_far", waterFogFar);
  writeVector(&water, "fog_color", waterFogColor);
  water.SetAttribute("particle", waterParticle.c_str());
  element->InsertEndChild(water);
}

// Starting from the identity lets a model without "trans" stand unmoved and lets writeXml leave
// that attribute out.
EnvRegionDesc::EnvRegionDesc() { identityMatrix(matrix); }

void EnvRegionDesc::readXml(const TiXmlElement* element) {
  if (element == nullptr) return;
  // "range" wins when both forms are present. A refused text keeps the box, so the result of
  // readRange isn't needed here.
  if (const char* range = element->Attribute("range"))
    readRange("range", range, false, rangeCentre, rangeHalfExtent);
  else if (const char* box = element->Attribute("rangebox"))
    readRange("rangebox", box, true, rangeCentre, rangeHalfExtent);
  if (const char* model = element->Attribute("model")) {
    modelFile = model;
    // Tells syncCollisionModel that there is a model to build; reading the same file name again
    // sets it too.
    modelChanged = true;
    // Looked at only together with a model. A model without "trans" keeps the matrix the
    // description already has.
    if (const char* trans = element->Attribute("trans")) {
      orvix::kernel::AttribValue value{orvix::kernel::AttribMat44()};
      // The shape is checked before parsing, so upper-case digits or a wrong length never reach
      // the parser. Either failure resets the matrix, and an earlier model's placement doesn't
      // carry over to this one.
      if (isMatrixText(trans) && orvix::kernel::AttribScalarFromText(trans, value)) {
        const float* m = value.get<orvix::kernel::AttribMat44>()->m;
        std::copy(m, m + 16, matrix);
      } else {
        orvix::kernel::LogInfo(
            "[EnvRegionDesc::readXml]trans of %s is not 128 lower-case hexadecimal digits of "
            "finite numbers; the identity is kept.\r\n",
            model);
        identityMatrix(matrix);
      }
    }
  }
  readText(element, "skybox", param.skybox);
  readText(element, "texenv", param.texEnv);
  param.readXml(element);
}

void EnvRegionDesc::writeXml(TiXmlElement* element) const {
  param.writeXml(element);
  char text[400];
  // Saved in the six-value form whatever form was read: "range" 10,0,5,20 comes back as a
  // "rangebox" with 20 three times.
  std::snprintf(text, sizeof text, "%f,%f,%f,%f,%f,%f", rangeCentre[0], rangeCentre[1],
                rangeCentre[2], rangeHalfExtent[0], rangeHalfExtent[1], rangeHalfExtent[2]);
  element->SetAttribute("rangebox", text);
  if (!modelFile.empty()) {
    element->SetAttribute("model", modelFile.c_str());
    // Left out for the identity, which a fresh description has anyway, so reading the element
    // again gives the same matrix.
    if (!isIdentity(matrix)) {
      orvix::kernel::AttribMat44 m;
      std::copy(matrix, matrix + 16, m.m);
      element->SetAttribute(
          "trans", orvix::kernel::AttribScalarToText(orvix::kernel::AttribValue(m)).c_str());
    }
  }
  if (!param.skybox.empty()) element->SetAttribute("skybox", param.skybox.c_str());
  // Written so that a level saved again keeps its environment texture.
  if (!param.texEnv.empty()) element->SetAttribute("texenv", param.texEnv.c_str());
}

RegionEnv::RegionEnv(orvix::kernel::CRegionManager* manager, orvix::kernel::CRegion* parent,
                     int index)
    : CRegionCollision(manager, parent) {
  index_ = index;
}

RegionEnv::~RegionEnv() = default;

void RegionEnv::takeRangeBox() {
  float low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = desc_.rangeCentre[axis] - desc_.rangeHalfExtent[axis];
    high[axis] = desc_.rangeCentre[axis] + desc_.rangeHalfExtent[axis];
  }
  setBox(low, high);
}

void RegionEnv::syncCollisionModel() {
  if (!desc_.modelChanged) return;
  // Cleared before the rebuild, so a model that yields no mesh isn't tried again on every distance
  // test; the next readXml that names a model sets it again.
  desc_.modelChanged = false;
  RegionCollisionModel& model = collisionModel();
  model.setModelFile(desc_.modelFile);
  model.setMatrix(desc_.matrix);
  model.markDirty();
  model.rebuild();
  // The mesh's own box replaces the range box, so the description's range matters only for regions
  // without a mesh.
  if (model.hasMesh()) {
    const float* c = model.boxCentre();
    const float* h = model.boxHalfExtent();
    const float low[3] = {c[0] - h[0], c[1] - h[1], c[2] - h[2]};
    const float high[3] = {c[0] + h[0], c[1] + h[1], c[2] + h[2]};
    setBox(low, high);
  } else {
    takeRangeBox();
  }
}

bool RegionEnv::getDistance(const float point[3], float* distance) const {
  // The description is the region's own state, brought up to date by the
  // const test as the collision region does with its model.
  const_cast<RegionEnv*>(this)->syncCollisionModel();
  // Asked after the sync, because the sync may have replaced both the mesh and the box.
  return CRegionCollision::getDistance(point, distance);
}

namespace {

bool readSceneFile(const char* path, std::string& text) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) return false;
  char chunk[16384];
  // Reads until a read returns 0. An empty file therefore gives true with nothing appended; false
  // means only that the file couldn't be opened.
  for (uint32_t got; (got = q5Kernel_ReadFile(file, chunk, sizeof chunk)) > 0;)
    text.append(chunk, got);
  q5Kernel_CloseFile(file);
  return true;
}

// A fresh constant-position node with its update on and no children, and
// below it the scene: an inline node text, or the nodes of a scene file.
orvix::utils::AutoRef<Nconstpos> makeHolder(orvix::glrender::IRenderDevice* device,
                                            const std::string& scene) {
  orvix::kernel::AutorefObject created = q5Kernel_CreateObject("Nconstpos");
  orvix::utils::AutoRef<Nconstpos> holder(dynamic_cast<Nconstpos*>(created.get()));
  // The cast gives null when no object was created or it has another class. The caller's slot then
  // stays empty and the next loadResources tries again.
  if (!holder) return holder;
  holder->setUpdateEnabled(true);
  holder->clear();
  // An empty scene still returns a node, which fills the caller's slot and keeps loadResources
  // from building another on each call.
  if (scene.empty()) return holder;
  // The first character alone decides: "<" means an inline node, anything else, a leading blank
  // included, is taken as a file path.
  if (scene.front() == '<') {
    SceneIO::instance().loadObject(device, scene.c_str(), nullptr, holder.get());
    return holder;
  }
  std::string text;
  if (!readSceneFile(scene.c_str(), text)) {
    orvix::kernel::LogInfo("[RegionEnv::loadResources]can't open \"%s\"; the sky stays empty.\r\n",
                           scene.c_str());
    return holder;
  }
  SceneIO::instance().loadSceneText(device, text, scene.c_str(), holder.get());
  return holder;
}

}  // namespace

void RegionEnv::loadResources(orvix::glrender::IRenderDevice* device) {
  if (!sky_) sky_ = makeHolder(device, desc_.param.skybox);
  if (!desc_.param.texEnv.empty() && !texture_)
    texture_ = orvix::glrender::GetOrCreateTexture(device, desc_.param.texEnv.c_str(), 0, 0, 0);
  if (!particle_) particle_ = makeHolder(device, desc_.param.waterParticle);
  // Without a mesh the box is taken from the description again on each call, so a range changed in
  // the meantime takes effect.
  if (!collisionModel().hasMesh()) takeRangeBox();
}

// Drops just the region's own references; a sky or particle node that Nlevelconfig still holds
// lives on. A later loadResources builds new ones from the description.
void RegionEnv::releaseResources() {
  sky_.reset();
  particle_.reset();
  texture_.reset();
}

orvix::kernel::CRegion* RegionEvnMgr::createRegion(orvix::kernel::CRegion* parent) {
  int index = 1;
  // One above the last key: keys 1, 2 and 5 give 6, and an empty list or a last key below 1 gives
  // 1. Indices from here are thus positive, which leaves -1 free to mean "no region" in
  // Nlevelconfig.
  if (!regions().empty() && regions().rbegin()->first > 0) index = regions().rbegin()->first + 1;
  return adopt(std::make_unique<RegionEnv>(this, parent != nullptr ? parent : &root(), index));
}

}  // namespace orvix::engine
