#pragma once
// The equipment look table shared by every player avatar: what a look id
// shows as weapon, offhand, helm and shoulder pieces, and the particle
// effects a weapon can carry, read from "equiplook.xml". Each record keeps
// its whole element, which is at the same time the scene-node description
// of the piece: showing a look hands the element to the scene loader. The
// table also builds weapon and shoulder nodes, with the weapon's effect,
// into the groups an avatar binds to its bones.
//
// Threads: the reader may run on a loader thread; everything else runs on
// the main thread and takes no lock.
#include <tinyxml.h>

#include <array>
#include <cstdint>
#include <map>

#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"

namespace orvix::glrender {
class IRenderDevice;
}

namespace orvix::engine {

class Group;

class EquipLook : public kernel::q5Resource {
 public:
  struct AttachmentInfo {
    AttachmentInfo() : node("node") {}
    virtual ~AttachmentInfo() = default;
    AttachmentInfo(const AttachmentInfo&) = default;
    AttachmentInfo& operator=(const AttachmentInfo&) = default;
    // "id" when present, "effpos" and "effsize" (up to three reals each,
    // missing numbers keep their value), then a copy of the element.
    virtual void load(const TiXmlElement* element);

    int32_t id = -1;
    std::array<float, 3> effectPosition{0.0f, 0.0f, 0.0f};
    std::array<float, 3> effectSize{1.0f, 1.0f, 1.0f};
    TiXmlElement node;
  };

  struct HelmInfo : AttachmentInfo {
    void load(const TiXmlElement* element) override;
    bool cutHair = false;
  };

  struct WeaponInfo : AttachmentInfo {
    void load(const TiXmlElement* element) override;
    int32_t actionGroup = 0;
    // 0 at the waist, 1 on the back, 2 at no carrying bone.
    int32_t pack = 2;
    bool isDouble = false;
    bool magicBall = false;
    bool claw = false;
  };

  struct ShoulderInfo : AttachmentInfo {
    ShoulderInfo() : leftNode("node") {}
    bool hasLeft = false;
    bool hasRight = false;
    // The inherited node is the right piece.
    TiXmlElement leftNode;
  };

  struct EffectInfo {
    EffectInfo() : element("effect") {}
    int32_t id = -1;
    TiXmlElement element;
  };

  EquipLook() = default;
  ~EquipLook() override = default;

  bool canLoadAsync() override { return true; }
  // Reads the opened file; false without a root element (Error line).
  bool loadFromSource() override;
  // Reads a document's text, as loadFromSource does with the file's bytes.
  bool readText(const char* text, size_t size);

  // The record of the id; the default weapon (id -1) when the table is not
  // ready or the id is unknown (Info line for ids of 1 or more).
  const WeaponInfo& getWeaponInfo(int32_t id);
  const AttachmentInfo* getOffhandInfo(int32_t id);
  const EffectInfo* getEffect(int32_t id);
  const HelmInfo* getHelmInfo(int32_t id);
  const ShoulderInfo& getShoulderInfo(int32_t id);

  // Shows the weapon look in the group with the effect (none for a negative
  // or unknown effect id) and answers its record; a negative record id
  // empties the group.
  const WeaponInfo* loadWeapon(orvix::glrender::IRenderDevice* device, Group* group, int32_t lookId,
                               int32_t effectId, float viewDistance);
  // Shows the shoulder look's two sides in the groups (both emptied first);
  // ids of 0 or less show nothing.
  const ShoulderInfo* loadShoulder(orvix::glrender::IRenderDevice* device, Group* left,
                                   Group* right, int32_t lookId, float viewDistance);

  // The shared table: loaded through the resource loader from the engine
  // configuration's directory on first use and after releaseInstance.
  static EquipLook* instance();
  static void releaseInstance();

  const std::map<int32_t, WeaponInfo>& weapons() const { return weapons_; }
  const std::map<int32_t, AttachmentInfo>& offhands() const { return offhands_; }
  const std::map<int32_t, HelmInfo>& helms() const { return helms_; }
  const std::map<int32_t, ShoulderInfo>& shoulders() const { return shoulders_; }
  const std::map<int32_t, EffectInfo>& effects() const { return effects_; }

 private:
  bool ready() { return checkLoaded(); }
  const WeaponInfo& findWeapon(int32_t id);

  WeaponInfo defaultWeapon_;
  std::map<int32_t, WeaponInfo> weapons_;
  std::map<int32_t, AttachmentInfo> offhands_;
  std::map<int32_t, HelmInfo> helms_;
  ShoulderInfo defaultShoulder_;
  std::map<int32_t, ShoulderInfo> shoulders_;
  std::map<int32_t, EffectInfo> effects_;
};

}  // namespace orvix::engine
