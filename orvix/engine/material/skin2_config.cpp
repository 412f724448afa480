// The render configuration: technique slots over the interned name pool,
// the catalogue of material kinds, preferShader, the shadow forwarding and
// the switches.
#include "orvix/engine/material/skin2_config.h"

#include <cstring>
#include <string_view>

#include "orvix/glrender/render_config.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// Keeps the process-wide rendering choices that materials consult: a technique name per material
// type, shadow settings and effect switches. Names go through one pool, so equal texts share one
// pointer, and changing a slot recomputes whether dynamic shadows are wanted. Shadow setters store
// a local copy and forward it to optional hooks, while the getters ask a hook first and use the
// copy only without one.
bool g_bShowSpindrift = true;
// Being atomic, this switch can be changed on one thread while another reads it, without a lock.
std::atomic<bool> g_bEnableOccludeCulling{true};
std::atomic<bool> g_bMergeHUD{true};
bool g_bShowBarrier = false;
bool g_bOptimizeTech = true;
float g_fEffectDensity = 1.0f;

namespace {

// Each hook may be null and is tested before its call. Installing hooks does not replay settings
// made earlier.
ShadowSettingsHooks g_shadowHooks;

constexpr const char* kDynamicShadowMark = "dyna_shadow";
constexpr int kHighQualityMapSize = 2048;
constexpr int kNormalMapSize = 1024;

}  // namespace

void SetShadowSettingsHooks(const ShadowSettingsHooks& hooks) { g_shadowHooks = hooks; }

Skin2Config& Skin2Config::getInstance() {
  static Skin2Config instance;
  return instance;
}

Skin2Config::Skin2Config() { _defaultName = internName("default"); }

const char* Skin2Config::internName(const char* text) {
  if (text == nullptr) return nullptr;
  // Set nodes never move, so the stored text's pointer stays valid.
  return _namePool.emplace(text).first->c_str();
}

const char* Skin2Config::findName(const char* text) const {
  if (text == nullptr) return nullptr;
  // The string_view lets the pool be searched without building a temporary std::string.
  auto found = _namePool.find(std::string_view(text));
  return found == _namePool.end() ? nullptr : found->c_str();
}

bool Skin2Config::wantsDynamicShadows(const char* name) const {
  if (name != nullptr && std::strstr(name, kDynamicShadowMark) != nullptr) return true;
  // All slots count, so shadows stay on while any one of them names a shadow technique, even if
  // the name just set does not.
  for (const char* slot : _techNames)
    if (slot != nullptr && *slot != '\0' && std::strstr(slot, kDynamicShadowMark) != nullptr)
      return true;
  return false;
}

const char* Skin2Config::SetTechName(uint32_t type, const char* name) {
  if (type >= kTypeCount) {
    orvix::kernel::LogError("[Skin2Config::SetTechName(%d, %s)] type overflow\r\n",
                            static_cast<int>(type), name ? name : "(null)");
    return nullptr;
  }
  // Setting the very pointer already stored changes nothing and skips the shadow hook. Equal text
  // at another address takes the full path and ends with the same pooled pointer.
  if (_techNames[type] != nullptr && _techNames[type] == name) return name;
  // The slot must be written before the shadow test, or the replaced name would still be counted.
  // A null name clears the slot, and GetTechName later fills it with the default.
  _techNames[type] = internName(name);
  shadowsEnabled_ = wantsDynamicShadows(name);
  if (g_shadowHooks.setEnabled != nullptr) g_shadowHooks.setEnabled(shadowsEnabled_);
  return _techNames[type];
}

const char* Skin2Config::GetTechName(uint32_t type) {
  if (type >= kTypeCount) {
    orvix::kernel::LogError("[Skin2Config::GetTechName(%d)] type overflow\r\n",
                            static_cast<int>(type));
    return nullptr;
  }
  // An unset slot takes the default on first reading, so a valid type gives a non-null name.
  if (_techNames[type] == nullptr) _techNames[type] = _defaultName;
  return _techNames[type];
}

void Skin2Config::setSkin2TypeName(uint32_t type, const char* name) {
  _typeRegistry[type].displayName = name ? name : "";
}

void Skin2Config::addSkin2Tech(uint32_t type, const char* name) {
  _typeRegistry[type].techniques.push_back(internName(name ? name : ""));
}

bool Skin2Config::preferShader() {
  // A negative value means undecided. The answer is worked out once and kept, so later changes to
  // PreferFixPipeline are not seen here, and the render configuration must exist by the first
  // call.
  if (_preferShader < 0) {
    const orvix::glrender::RenderConfig* config = orvix::glrender::GetRenderConfig();
    const bool fixedPipeline =
        orvix::kernel::CoreConfig::instance().getIntegerVar("PreferFixPipeline") != 0;
    const bool profiles =
        config->shaderProfiles.count("vs_2_0") != 0 && config->shaderProfiles.count("ps_2_0") != 0;
    // All conditions must hold: a device with both profiles but 255 vertex constants still yields
    // 0.
    _preferShader = (!fixedPipeline && profiles && config->maxVertexConstants >= 256) ? 1 : 0;
  }
  return _preferShader > 0;
}

float Skin2Config::getShadowRange(int index) const {
  // Valid indices are 0 to 2; others read as 0 here and are ignored by the setter, which protects
  // the array and the hooks alike.
  if (index < 0 || index > 2) return 0.0f;
  return g_shadowHooks.getRange ? g_shadowHooks.getRange(index) : shadowRanges_[index];
}

void Skin2Config::setShadowRange(int index, float value) {
  if (index < 0 || index > 2) return;
  shadowRanges_[index] = value;
  if (g_shadowHooks.setRange != nullptr) g_shadowHooks.setRange(index, value);
}

bool Skin2Config::getShadowHighQuality() const {
  const int size = g_shadowHooks.getMapSize ? g_shadowHooks.getMapSize() : shadowMapSize_;
  // Only the exact size 2048 counts as high quality, so a hook reporting 4096 gives false.
  return size == kHighQualityMapSize;
}

void Skin2Config::setShadowHighQuality(bool on) {
  // The quality choice is expressed as a map size, 2048 or 1024, because the getter derives its
  // answer from the size and not from the flag.
  shadowMapSize_ = on ? kHighQualityMapSize : kNormalMapSize;
  shadowHighQuality_ = on;
  if (g_shadowHooks.setMapSize != nullptr) g_shadowHooks.setMapSize(shadowMapSize_);
  if (g_shadowHooks.setHighQuality != nullptr) g_shadowHooks.setHighQuality(on);
}

// This and the two setters below write straight into the shared configuration, without clamping
// the values or calling a hook.
void Cartoon_SetOutlineColor(float r, float g, float b) {
  Skin2Config::getInstance()._vCartoonOutlineColor = orvix::math::Vector3f(r, g, b);
}

void Cartoon_SetOutlineWidth(float width) {
  Skin2Config::getInstance()._fCartoonOutlineWidth = width;
}

void Cooldown_SetColor(float r, float g, float b, float a) {
  Skin2Config::getInstance()._vCooldownColor = orvix::math::Vector4f(r, g, b, a);
}

}  // namespace orvix::engine
