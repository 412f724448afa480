#pragma once
// The process-wide render configuration: which technique each material
// kind draws with, the pool in which every technique type name is interned
// (names compare by pointer), a catalogue of material kinds for scripts,
// and the render switches that scripts and settings change at run time.
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"

namespace orvix::engine {

// Where the shadow settings go: the dynamic shadow maps fill it when they
// exist; until then the configuration keeps the values itself.
struct ShadowSettingsHooks {
  void (*setEnabled)(bool enabled) = nullptr;
  float (*getRange)(int index) = nullptr;
  void (*setRange)(int index, float value) = nullptr;
  int (*getMapSize)() = nullptr;
  void (*setMapSize)(int size) = nullptr;
  void (*setHighQuality)(bool on) = nullptr;
};
void SetShadowSettingsHooks(const ShadowSettingsHooks& hooks);

// Switches read without an instance; the two the drawing thread reads are
// atomic.
extern bool g_bShowSpindrift;
extern std::atomic<bool> g_bEnableOccludeCulling;
extern std::atomic<bool> g_bMergeHUD;
extern bool g_bShowBarrier;
extern bool g_bOptimizeTech;
extern float g_fEffectDensity;

class Skin2Config {
 public:
  static constexpr uint32_t kTypeCount = 256;

  static Skin2Config& getInstance();

  // The pooled copy of the text (the same pointer for equal texts; never
  // moves); null for null.
  const char* internName(const char* text);
  // The pooled copy of the text when it was interned before; null otherwise
  // (look-ups by name do not grow the pool).
  const char* findName(const char* text) const;
  const char* defaultName() const { return _defaultName; }
  // The slot's interned name after the change, or null (logged) for a type
  // of 256 or more. Re-evaluates the dynamic-shadow switch.
  const char* SetTechName(uint32_t type, const char* name);
  // The slot's name ("default" for a slot never set); null (logged) for a
  // type of 256 or more.
  const char* GetTechName(uint32_t type);
  void setSkin2TypeName(uint32_t type, const char* name);
  void addSkin2Tech(uint32_t type, const char* name);
  // Whether GPU programs are preferred; computed once.
  bool preferShader();
  void setOptimizeTech(bool on) { g_bOptimizeTech = on; }

  // Shadow values, forwarded to the shadow hooks when they are set.
  float getShadowRange(int index) const;
  void setShadowRange(int index, float value);
  bool getShadowHighQuality() const;
  void setShadowHighQuality(bool on);
  bool shadowsEnabled() const { return shadowsEnabled_; }

  struct TypeEntry {
    std::string displayName;
    std::vector<const char*> techniques;
  };
  const std::map<uint32_t, TypeEntry>& typeRegistry() const { return _typeRegistry; }

  orvix::math::Vector3f _vCartoonOutlineColor{0.0f, 0.0f, 0.0f};
  float _fCartoonOutlineWidth = 0.004f;
  orvix::math::Vector4f _vCooldownColor{0.0f, 0.0f, 0.0f, 0.75f};

  // For tests: forget the cached preferShader answer.
  void resetPreferShader() { _preferShader = -1; }

 private:
  Skin2Config();
  bool wantsDynamicShadows(const char* name) const;

  const char* _techNames[kTypeCount] = {};
  std::set<std::string, std::less<>> _namePool;
  const char* _defaultName = nullptr;
  std::map<uint32_t, TypeEntry> _typeRegistry;
  int32_t _preferShader = -1;
  float shadowRanges_[3] = {0.0f, 0.0f, 0.0f};
  int shadowMapSize_ = 1024;
  bool shadowHighQuality_ = false;
  bool shadowsEnabled_ = false;
};

// The three global functions of the scripts.
void Cartoon_SetOutlineColor(float r, float g, float b);
void Cartoon_SetOutlineWidth(float width);
void Cooldown_SetColor(float r, float g, float b, float a);

}  // namespace orvix::engine
