#pragma once
// The core resource of player avatars: one description file per body type
// names the skeleton and the equipment bones (through CoreCharacter), the
// body parts of eight slots by id with their meshes and skins, the skin
// variants of hair, skin, eyes and head, the pieces carried on the back,
// the scales of attached pieces and the action groups (per weapon group,
// the actions by id). It reports itself ready only once the shared
// equipment look table is ready too.
//
// Threads: the reader may run on a loader thread; the look-ups run on the
// thread that owns the avatars (getAction fills action times without a
// lock).
#include <cstdint>
#include <map>
#include <string>

#include "orvix/engine/character/action.h"
#include "orvix/engine/character/core_character.h"

namespace orvix::engine {

// The body-part slots of the description file.
constexpr uint32_t kBodyPartSlotCount = 8;

class CoreCharacterPlayer : public CoreCharacter {
 public:
  struct ComponentInfo {
    SkinInfo skin;
    // Full path in lower case; empty for a part without mesh.
    std::string mesh;
    int32_t skinHairId = -1;
    bool robe = false;
    bool bigSleeve = false;
    bool bigTrousering = false;
  };

  struct BackInfo {
    SkinInfo skin;
    // The mesh value began with "<": the mesh is a scene node's text.
    bool inlineNode = false;
    std::string mesh;
  };

  CoreCharacterPlayer() = default;
  ~CoreCharacterPlayer() override = default;

  bool canLoadAsync() override { return true; }
  // The resource, its skeleton and the equipment look table, in that order.
  bool checkLoaded() override;
  bool loadFromSource() override;
  // Reads a description text whose directory is the base directory; what
  // loadFromSource does with the stream's bytes.
  bool readText(const char* text, size_t size);

  // Null for a slot above 7 or an unknown id.
  const ComponentInfo* getComponent(uint32_t slot, int32_t id) const;
  const SkinInfo* getPifu(int32_t id) const { return find(skins_, id); }
  const SkinInfo* getToufa(int32_t id) const { return find(hairs_, id); }
  const SkinInfo* getYanjing(int32_t id) const { return find(eyes_, id); }
  const SkinInfo* getHeadSkin(int32_t id) const { return find(heads_, id); }
  const BackInfo* getBack(int32_t id) const { return find(backs_, id); }
  // The action of the group, its time filled from the animation once when
  // it is (nearly) 0; null for an unknown group or id.
  Action* getAction(int32_t group, int32_t id);
  // The actions of a group; null for an unknown group.
  std::map<int32_t, Action>* getActionGroup(int32_t group);

  // The tables as read, for reports and checks.
  const std::map<int32_t, ComponentInfo>& components(uint32_t slot) const {
    return parts_[slot < kBodyPartSlotCount ? slot : 0];
  }
  const std::map<int32_t, BackInfo>& backs() const { return backs_; }
  const std::map<int32_t, std::map<int32_t, Action>>& actionGroups() const { return actionGroups_; }

  float getWeaponScale() const { return weaponScale_; }
  float getOffhandScale() const { return offhandScale_; }
  float getShoulderScale() const { return shoulderScale_; }
  float getHelmScale() const { return helmScale_; }
  int32_t getRenderType() const { return renderType_; }

 private:
  template <class T>
  static const T* find(const std::map<int32_t, T>& map, int32_t id) {
    auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
  }
  void readComponents(const TiXmlElement* components);
  void readSkins(const TiXmlElement* skins);
  void readBacks(const TiXmlElement* backs);
  void readActionGroup(const TiXmlElement* group);

  std::map<int32_t, ComponentInfo> parts_[kBodyPartSlotCount];
  std::map<int32_t, SkinInfo> hairs_, skins_, eyes_, heads_;
  std::map<int32_t, std::map<int32_t, Action>> actionGroups_;
  std::map<int32_t, BackInfo> backs_;
  float weaponScale_ = 1.0f;
  float offhandScale_ = 1.0f;
  float shoulderScale_ = 1.0f;
  float helmScale_ = 1.0f;
  int32_t renderType_ = 0;
};

}  // namespace orvix::engine
