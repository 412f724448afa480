// The level configuration node: its level element, its collect step and
// the environment that follows the viewer from region to region.
#include "orvix/engine/environment/nlevelconfig.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/engine/environment_map.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// Reads and saves a level's regions and sound sources, and on each collect fills the collector
// with the fog, light and wind of the place where the viewer is. A pass with a zero layer mask
// first picks the region, then derives the blend from the distance walked since the change; the
// region's parameters are mixed in by that blend before the skies are drawn and the collector is
// written. During a change the skies being left stay in the fading lists and the region last left
// keeps its resources, until endTransition drops them. The pointer below is one test shared by all
// level nodes.
Nlevelconfig::ChildrenSuppressed g_childrenSuppressed = nullptr;

float distanceSquared(const Vector3f& a, const Vector3f& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

void readNumber(const TiXmlElement* element, const char* name, float& out) {
  if (const char* text = element->Attribute(name)) out = std::strtof(text, nullptr);
}

void writeNumber(TiXmlElement& element, const char* name, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  element.SetAttribute(name, text);
}

// A "soundsource" element with the defaults of a level's sound source; false
// for one that names no file.
bool readSoundSource(const TiXmlElement* element, LevelSoundSource& source) {
  // Reset first, so nothing from an earlier use of the object remains; the values below then stand
  // for attributes the element leaves out.
  source = LevelSoundSource();
  source.position[0] = 1.0f;
  source.position[1] = 0.0f;
  source.position[2] = 0.0f;
  source.referenceDistance = 10.0f;
  source.maxDistance = 20.0f;
  source.rollOff = 4.0f;
  source.intervalStart = 5.0f;
  source.intervalEnd = 20.0f;
  if (const char* text = element->Attribute("position")) {
    // Starts from the default so that a short text keeps the rest: "4,5" gives (4, 5, 0).
    float p[3] = {source.position[0], source.position[1], source.position[2]};
    std::sscanf(text, "%f,%f,%f", &p[0], &p[1], &p[2]);
    if (orvix::kernel::AllFiniteFloats({p[0], p[1], p[2]}))
      std::copy(p, p + 3, source.position);
    else
      orvix::kernel::LogInfo(
          "[Nlevelconfig::loadAttribute]soundsource position \"%s\" is not finite; (1, 0, 0) is "
          "kept.\r\n",
          text);
  }
  readNumber(element, "gain", source.gain);
  readNumber(element, "pitch", source.pitch);
  readNumber(element, "dismax", source.maxDistance);
  readNumber(element, "disref", source.referenceDistance);
  readNumber(element, "factor", source.rollOff);
  // Any non-zero number turns the interval on; "0" or a text without a number turns it off.
  if (const char* text = element->Attribute("randplay"))
    source.interval = std::strtol(text, nullptr, 10) != 0;
  readNumber(element, "randfrom", source.intervalStart);
  readNumber(element, "randto", source.intervalEnd);
  const char* file = element->Attribute("file");
  // By now source already holds the other attributes, so the caller must drop it when the answer
  // is false. An empty "file" still counts as present.
  if (file == nullptr) {
    orvix::kernel::LogInfo(
        "[Nlevelconfig::loadAttribute]a soundsource without \"file\" names no sound; skipped.\r\n");
    return false;
  }
  source.file = file;
  return true;
}

TiXmlElement writeSoundSource(const LevelSoundSource& source) {
  TiXmlElement element("soundsource");
  char text[200];
  std::snprintf(text, sizeof text, "%f,%f,%f", source.position[0], source.position[1],
                source.position[2]);
  element.SetAttribute("position", text);
  writeNumber(element, "pitch", source.pitch);
  writeNumber(element, "gain", source.gain);
  writeNumber(element, "dismax", source.maxDistance);
  writeNumber(element, "disref", source.referenceDistance);
  writeNumber(element, "factor", source.rollOff);
  element.SetAttribute("file", source.file.c_str());
  // The interval's ends are saved only while it is on. An element without them reads back as 5 and
  // 20.
  if (source.interval) {
    element.SetAttribute("randplay", 1);
    writeNumber(element, "randfrom", source.intervalStart);
    writeNumber(element, "randto", source.intervalEnd);
  }
  return element;
}

// The first entry holding the node leaves the list.
void removeFirst(std::list<Nlevelconfig::SkyRef>& list, const Nconstpos* node) {
  // Removes one entry at most. A node that isn't in the list, as when its sky wasn't fading,
  // changes nothing.
  auto it = std::find_if(list.begin(), list.end(),
                         [node](const Nlevelconfig::SkyRef& held) { return held.get() == node; });
  if (it != list.end()) list.erase(it);
}

void tintKeepingAlpha(Node& node, const Color4& tint) {
  // The alpha stays where the last blend left it, so a fading sky keeps the opacity it had when it
  // was replaced.
  node.setNodeColor(Color4(tint.x, tint.y, tint.z, node.getNodeColor().w));
}

void copyScaled(float out[3], const Vector3f& value, const Color4& tint) {
  out[0] = value.x * tint.x;
  out[1] = value.y * tint.y;
  out[2] = value.z * tint.z;
}

}  // namespace

void Nlevelconfig::setChildrenSuppressedTest(ChildrenSuppressed test) {
  // Null removes the test, and children are then collected as usual.
  g_childrenSuppressed = test;
}

Nlevelconfig::Nlevelconfig() : regions_(std::make_unique<RegionEvnMgr>()) {
  // A level that never loads an element still has one region with default parameters.
  RegionEnv* region = newRegion();
  region->syncCollisionModel();
  regions_->registerRegion(region);
}

Nlevelconfig::~Nlevelconfig() {
  // The references taken from the regions are dropped before the regions themselves.
  fadingSkies_.clear();
  fadingParticles_.clear();
  currentSky_.reset();
  currentParticle_.reset();
  currentTexture_.reset();
  previousTexture_.reset();
  regions_.reset();
}

RegionEnv* Nlevelconfig::newRegion() {
  // The cast relies on RegionEvnMgr::createRegion making nothing but RegionEnv objects.
  return static_cast<RegionEnv*>(regions_->createRegion(nullptr));
}

bool Nlevelconfig::loadAttribute(TiXmlElement* element) {
  Ntransform::loadAttribute(element);
  // Tested after the base class has had its turn. Without an element the present regions stay and
  // the load still counts as done.
  if (element == nullptr) return true;
  regions_->clearRegions();
  for (TiXmlElement* env = element->FirstChildElement("env"); env != nullptr;
       env = env->NextSiblingElement("env")) {
    RegionEnv* region = newRegion();
    region->desc().readXml(env);
    // Synced before registering, so a region with a model joins the manager with its mesh and box
    // already in place.
    region->syncCollisionModel();
    regions_->registerRegion(region);
  }
  // A level without "env" children describes a single environment directly on its own element,
  // which has the same layout.
  if (regions_->regions().empty()) {
    RegionEnv* region = newRegion();
    region->desc().readXml(element);
    region->syncCollisionModel();
    regions_->registerRegion(region);
  }
  for (TiXmlElement* sound = element->FirstChildElement("soundsource"); sound != nullptr;
       sound = sound->NextSiblingElement("soundsource")) {
    LevelSoundSource source;
    // Loaded sources are added to those already held; identity() is what empties the list.
    if (readSoundSource(sound, source)) soundSources_.push_back(std::move(source));
  }
  queueUpdateStateChange();
  return true;
}

bool Nlevelconfig::saveAttribute(TiXmlElement* element) {
  if (element == nullptr) return false;
  // Each region is saved as an "env" child, even one that was read from the level element itself,
  // so the level comes back through the first loop of loadAttribute.
  for (const auto& [index, region] : regions_->regions()) {
    TiXmlElement env("env");
    static_cast<const RegionEnv*>(region)->desc().writeXml(&env);
    element->InsertEndChild(env);
  }
  for (const LevelSoundSource& source : soundSources_)
    element->InsertEndChild(writeSoundSource(source));
  return Ntransform::saveAttribute(element);
}

void Nlevelconfig::cullAndCollect(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  // Only the show flag is asked. No cull test applies here, so the environment is updated wherever
  // the node stands.
  if (getShow() != 0) collectRenderDatas(device, collector);
}

void Nlevelconfig::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                      RenderCollector* collector) {
  if (collector == nullptr) return;
  // Runs before the children so that fog, light and wind are in the collector by the time they are
  // collected. It also runs when the children are suppressed.
  updateEnvironment(device, collector);
  const bool suppressed = g_childrenSuppressed != nullptr && g_childrenSuppressed();
  if (!suppressed) Group::collectRenderDatas(device, collector);
}

void Nlevelconfig::identity() {
  soundSources_.clear();
  bgMusic_.clear();
}

// Copies the parameter sets and the override flags only; the regions, skies, textures and the
// state of a transition remain this node's own.
void Nlevelconfig::copyParameters(const Nlevelconfig& other) {
  applied_ = other.applied_;
  from_ = other.from_;
  custom_ = other.custom_;
  customEnabled_ = other.customEnabled_;
  override_ = other.override_;
  overrideFlags_ = other.overrideFlags_;
}

void Nlevelconfig::followViewer(orvix::glrender::IRenderDevice* device, const Vector3f& viewer) {
  // The regions are searched again only once the viewer is at least one unit from the last search.
  // The stored position moves only with a search, so ten steps of 0.1 add up and aren't lost.
  if (currentIndex_ >= 0 && distanceSquared(queryPosition_, viewer) < 1.0f) return;
  queryPosition_ = viewer;
  const float point[3] = {viewer.x, viewer.y, viewer.z};
  auto* found = static_cast<RegionEnv*>(regions_->findRegion(point, -1));
  if (found == nullptr || found->index() == currentIndex_) return;
  const RegionEnv* old = regions_->region(currentIndex_);
  const bool oldHolds = old != nullptr && old->getDistance(point, nullptr);
  const bool nested = oldHolds && old->contains(found);
  // Where regions overlap, the old one holds until the viewer leaves it, which prevents flipping
  // back and forth at a border. With A over x 0 to 10 and B over 8 to 20, a viewer coming from A
  // still has A at 9 and gets B at 11. A region contained in the old one is entered at once.
  if (oldHolds && !nested) return;
  changeTo(device, *found, nested);
}

void Nlevelconfig::changeTo(orvix::glrender::IRenderDevice* device, RegionEnv& next, bool nested) {
  orvix::kernel::LogInfo("Change Env %d -> %d \r\n", currentIndex_, next.index());
  changePosition_ = queryPosition_;
  // The mix starts from the values now in use, even in mid-transition, so nothing jumps. The first
  // region has no predecessor and starts from its own values.
  from_ = currentIndex_ > 0 ? applied_ : next.desc().param;
  // Turning back before the end resumes the fade in reverse. With the new region at blend 0.3, the
  // old one starts with blendStart_ 0.3, which advanceTransition turns into a blend of 1 - 0.3 =
  // 0.7. Its nodes leave the fading lists because they become the current ones again.
  if (previousIndex_ == next.index()) {
    removeFirst(fadingSkies_, next.sky());
    removeFirst(fadingParticles_, next.waterParticle());
    blendStart_ = blend_;
  } else {
    blendStart_ = 1.0f;
  }
  if (currentSky_) fadingSkies_.push_back(currentSky_);
  if (currentParticle_) fadingParticles_.push_back(currentParticle_);
  // Read before currentSky_ is replaced. Each change adds 1000 to the outgoing sky's value, so
  // several changes in a row give 1000, 2000 and so on, until endTransition sets it back to 0.
  const float sortValue = currentSky_ ? currentSky_->getSortValue() : 0.0f;
  next.loadResources(device);
  currentSky_ = next.sky();
  currentParticle_ = next.waterParticle();
  if (currentSky_) currentSky_->setSortValue(sortValue + 1000.0f);
  if (currentParticle_) currentParticle_->setSortValue(sortValue + 1000.0f);
  // The texture, like the index below, is handed to its "previous" member before being
  // overwritten; swapping either pair would lose the value being left.
  previousTexture_ = currentTexture_;
  currentTexture_ = next.texture();
  previousIndex_ = currentIndex_;
  currentIndex_ = next.index();
  wentInside_ = nested;
}

void Nlevelconfig::endTransition() {
  // The region left is released only now, because its sky was still being drawn and a viewer
  // turning back would have needed it.
  if (RegionEnv* left = regions_->region(previousIndex_)) left->releaseResources();
  previousTexture_.reset();
  fadingSkies_.clear();
  fadingParticles_.clear();
  if (currentSky_) currentSky_->setSortValue(0.0f);
  if (currentParticle_) currentParticle_->setSortValue(0.0f);
  // Marks that no change is under way, which makes advanceTransition return early from the next
  // frame on.
  previousIndex_ = -1;
  blendStart_ = 1.0f;
}

void Nlevelconfig::advanceTransition(const Vector3f& viewer) {
  blend_ = 1.0f;
  // Restored each time because updateEnvironment mixes into applied_ in place; otherwise each
  // frame's mix would build on the one before.
  applied_ = from_;
  if (previousIndex_ < 0) return;
  // Progress follows the distance from the point of change, not time: a viewer who stands still
  // holds the mix. With blendStart_ 1, half of kTransitionDistance gives t = 0.5 and a blend of
  // 0.5; at the full distance t is 0 and the transition ends with blend_ at 1.
  const float t =
      blendStart_ - std::sqrt(distanceSquared(changePosition_, viewer)) / kTransitionDistance;
  if (t > 0.0f)
    blend_ = 1.0f - t;
  else
    endTransition();
}

void Nlevelconfig::drawSkies(orvix::glrender::IRenderDevice* device, RenderCollector* collector,
                             bool ordinary) {
  const Color4& tint = getColor();
  for (const SkyRef& sky : fadingSkies_) {
    // Colours are set only in ordinary passes; the others draw the nodes with the colours they
    // already have.
    if (ordinary) tintKeepingAlpha(*sky, tint);
    sky->cullAndCollect(device, collector);
  }
  if (currentSky_) {
    // The new sky fades in through its alpha: blend 0.25 under a tint alpha of 1 gives 0.25. It is
    // collected after the fading ones.
    if (ordinary) currentSky_->setNodeColor(Color4(tint.x, tint.y, tint.z, blend_ * tint.w));
    currentSky_->cullAndCollect(device, collector);
  }
  // Water particles belong to passes with this flag, the same one updateEnvironment hands to
  // writeCollector as underWater.
  if (!collector->_jitterFlag) return;
  for (const SkyRef& particle : fadingParticles_) {
    if (ordinary) particle->setColor(tint);
    particle->cullAndCollect(device, collector);
  }
  if (currentParticle_) {
    if (ordinary) currentParticle_->setNodeColor(Color4(tint.x, tint.y, tint.z, blend_ * tint.w));
    currentParticle_->cullAndCollect(device, collector);
  }
}

void Nlevelconfig::writeCollector(RenderCollector* collector, bool underWater) const {
  const Color4& tint = getColor();
  // Chosen group by group, so an override of the fog, for example, leaves wind and sun following
  // the region.
  auto chosen = [this](uint32_t bit) -> const EnvParam& {
    return (overrideFlags_ & bit) != 0 ? override_ : applied_;
  };
  if (underWater) {
    const EnvParam& fog = chosen(kOverrideWaterFog);
    collector->_fogStart = fog.waterFogNear;
    collector->_fogEnd = fog.waterFogFar;
    copyScaled(collector->_fogColor, fog.waterFogColor, tint);
  } else {
    const EnvParam& fog = chosen(kOverrideFog);
    collector->_fogStart = fog.fogNear;
    collector->_fogEnd = fog.fogFar;
    copyScaled(collector->_fogColor, fog.fogColor, tint);
  }
  copyScaled(collector->_ambient, chosen(kOverrideAmbient).ambient, tint);
  const EnvParam& wind = chosen(kOverrideWind);
  collector->_envVector[0] = wind.windDir.x;
  collector->_envVector[1] = wind.windDir.y;
  collector->_envVector[2] = wind.windDir.z;
  collector->_envValue1 = wind.windStrength;
  collector->_envValue2 = wind.windFrequency;
  LightRecord* sun = collector->addLight(true, 0.0f);
  // When no light record is given, the sun is left out, but fog, ambient and wind have been
  // written already.
  if (sun == nullptr) return;
  sun->type = orvix::glrender::LIGHT_DIRECTIONAL;
  const EnvParam& colour = chosen(kOverrideSunColour);
  copyScaled(sun->diffuse, colour.sunDiffuse, tint);
  copyScaled(sun->specular, colour.sunSpecular, tint);
  const Vector3f& direction = chosen(kOverrideSunDirection).sunDir;
  sun->direction[0] = direction.x;
  sun->direction[1] = direction.y;
  sun->direction[2] = direction.z;
  sun->attenuation[0] = 0.0f;
  sun->attenuation[1] = 1.0f;
  sun->attenuation[2] = 0.0f;
  sun->spotCutoff = 0.0f;
}

void Nlevelconfig::updateEnvironment(orvix::glrender::IRenderDevice* device,
                                     RenderCollector* collector) {
  if (collector == nullptr) return;
  const bool ordinary = collector->_layerMask == 0;
  if (ordinary) {
    const Vector3f viewer = orvix::glrender::g_CurrentEyePosition;
    followViewer(device, viewer);
    advanceTransition(viewer);
  }
  if (RegionEnv* region = regions_->region(currentIndex_)) {
    // Called on each pass but builds only what is missing.
    region->loadResources(device);
    // Mixed after advanceTransition, which supplies both the blend and the starting set. At blend
    // 1 the region's own numbers come out, with the fog fallback of EnvParam::lerp.
    applied_.lerp(region->desc().param, blend_);
  }
  drawSkies(device, collector, ordinary);
  // Only raw pointers are passed on; the references are held by the two texture members.
  if (ordinary)
    EnvironmentMap::instance().setSources(previousTexture_.get(), currentTexture_.get(), blend_);
  writeCollector(collector, collector->_jitterFlag);
}

// Finds the level node for any node of a tree: the ancestors first, then the node itself, then its
// subtree depth first. Class names are compared exactly, so a class with another name isn't
// matched even if it derives from this one. The call for a child climbs the ancestors again, but
// they have been ruled out by then, so only the child and what lies below it can add a match. Null
// gives null.
Nlevelconfig* LookupNlevelconfig(Node* node) {
  if (node == nullptr) return nullptr;
  for (Node* up = node->getParent(); up != nullptr; up = up->getParent())
    if (std::strcmp(up->GetClassName(), "Nlevelconfig") == 0)
      return dynamic_cast<Nlevelconfig*>(up);
  if (std::strcmp(node->GetClassName(), "Nlevelconfig") == 0)
    return dynamic_cast<Nlevelconfig*>(node);
  if (auto* group = dynamic_cast<Group*>(node))
    for (const auto& child : group->children())
      if (Nlevelconfig* found = LookupNlevelconfig(child.get())) return found;
  return nullptr;
}

namespace {

orvix::kernel::AttribVec3 attribOf(const Vector3f& value) {
  orvix::kernel::AttribVec3 out;
  out.v[0] = value.x;
  out.v[1] = value.y;
  out.v[2] = value.z;
  return out;
}

}  // namespace

orvix::kernel::AttribVec3 Nlevelconfig::attribCamerEye() const { return attribOf(camerEye_); }

void Nlevelconfig::setAttribCamerEye(const orvix::kernel::AttribVec3& value) {
  camerEye_.Set(value.v[0], value.v[1], value.v[2]);
}

orvix::kernel::AttribVec3 Nlevelconfig::attribCamerAt() const { return attribOf(camerAt_); }

void Nlevelconfig::setAttribCamerAt(const orvix::kernel::AttribVec3& value) {
  camerAt_.Set(value.v[0], value.v[1], value.v[2]);
}

Nlevelconfig::Nlevelconfig_ScriptInterface& Nlevelconfig::Nlevelconfig_ScriptInterface::instance() {
  // Built on the first call. Its constructor asks for the parent's table through instance(), so
  // the parent is ready first whatever order the files are initialised in.
  static Nlevelconfig_ScriptInterface table;
  return table;
}

Nlevelconfig::Nlevelconfig_ScriptInterface::Nlevelconfig_ScriptInterface()
    : ScriptInterfaceTable(&Ntransform::Ntransform_ScriptInterface::instance()) {
  using orvix::kernel::AttribVec3;
  using orvix::kernel::PersistentAttribAccessor;
  using L = Nlevelconfig;
  // Each entry joins a setter, a getter and a default under the attribute's name, so the default
  // must have the type that both methods use.
  add(std::make_unique<PersistentAttribAccessor<L, AttribVec3>>(
      "CamerEye", "固定视角眼睛的位置", &L::setAttribCamerEye, &L::attribCamerEye,
      attribOf(Vector3f())));
  add(std::make_unique<PersistentAttribAccessor<L, AttribVec3>>(
      "CamerAt", "固定视角视点的位置", &L::setAttribCamerAt, &L::attribCamerAt,
      attribOf(Vector3f())));
  add(std::make_unique<PersistentAttribAccessor<L, std::vector<std::string>>>(
      "BGMusic", "filter=audio file|*.ogg;*.wma;*.mp3||filename", &L::setAttribBGMusic,
      &L::attribBGMusic, std::vector<std::string>()));
}

}  // namespace orvix::engine
