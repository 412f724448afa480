// The player avatar node: the part slots, the core cache, creation, the
// load step, body components and skins, action lookup and hand queries.
#include "orvix/engine/character/character_player.h"

#include "orvix/engine/character/character_render.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {
namespace {

// One cache serves all avatars and is keyed by the file name exactly as given. Its references keep
// the cores alive until clearCoreCache.
std::map<std::string, orvix::utils::AutoRef<CoreCharacterPlayer>>& coreCache() {
  static std::map<std::string, orvix::utils::AutoRef<CoreCharacterPlayer>> cache;
  return cache;
}

}  // namespace

CharacterPlayer::CharacterPlayer() = default;

// The explicit resets fix the release order, weapon holders first and the offhand effect holder
// last, independent of the order in which the members are declared.
CharacterPlayer::~CharacterPlayer() {
  rightWeaponHolder_.reset();
  leftWeaponHolder_.reset();
  offhandHolder_.reset();
  leftShoulderHolder_.reset();
  rightShoulderHolder_.reset();
  backHolder_.reset();
  offhandEffectHolder_.reset();
}

// Null stands both for no core and for a core of another type, so callers need just one test.
CoreCharacterPlayer* CharacterPlayer::playerCore() const {
  return dynamic_cast<CoreCharacterPlayer*>(getCore());
}

CharacterRender* CharacterPlayer::createRenderer() {
  CoreCharacterPlayer* core = playerCore();
  return CreatePlayerRenderer(this, core != nullptr ? core->getRenderType() : 0);
}

// A core of another type is refused before the base class sees it. The action tables are read
// through playerCore, which is why they are refreshed after Character::create.
bool CharacterPlayer::create(CoreCharacter* core) {
  if (dynamic_cast<CoreCharacterPlayer*>(core) == nullptr) {
    kernel::LogInfo("[CharacterPlayer::create]: We need CoreCharacterPlayer object.\r\n");
    return false;
  }
  const bool created = Character::create(core);
  refreshActionTables();
  return created;
}

CoreCharacterPlayer* CharacterPlayer::getCoreCharacterPlayer(const std::string& file) {
  auto& cache = coreCache();
  auto found = cache.find(file);
  if (found != cache.end()) return found->second.get();
  orvix::utils::AutoRef<kernel::q5Resource> resource =
      q5Kernel_LoadResource("CoreCharacterPlayer", file.c_str(), true, 0, false);
  orvix::utils::AutoRef<CoreCharacterPlayer> core(
      dynamic_cast<CoreCharacterPlayer*>(resource.get()));
  // The result is stored even when it is null, so a file that failed to load or held another type
  // is not asked for again until the cache is cleared.
  cache[file] = core;
  return core.get();
}

void CharacterPlayer::clearCoreCache() { coreCache().clear(); }

size_t CharacterPlayer::coreCacheSize() { return coreCache().size(); }

void ReleasePlayerCaches() {
  CharacterPlayer::clearCoreCache();
  EquipLook::releaseInstance();
}

// Answers the requested id, which may differ from what is worn until load has run; appliedPart
// gives the worn one. A slot out of range reads as 0.
int32_t CharacterPlayer::getPart(int slot) const {
  return slot >= 0 && slot < kPlayerSlotCount ? requestedParts_[static_cast<size_t>(slot)] : 0;
}

// Only records the wish. The next load compares it with appliedParts_ and does the work, so
// several changes between two loads cost one attachment.
void CharacterPlayer::setPart(int slot, int32_t id) {
  if (slot >= 0 && slot < kPlayerSlotCount) requestedParts_[static_cast<size_t>(slot)] = id;
}

int32_t CharacterPlayer::appliedPart(int slot) const {
  return slot >= 0 && slot < kPlayerSlotCount ? appliedParts_[static_cast<size_t>(slot)] : 0;
}

// Makes both arrays agree so that load sees nothing left to do. The id may differ from the
// request: if 57 is unknown and the fallback 0 is worn, both become 0. The slot is not
// range-checked here.
void CharacterPlayer::settle(int slot, int32_t id) {
  appliedParts_[static_cast<size_t>(slot)] = id;
  requestedParts_[static_cast<size_t>(slot)] = id;
}

void CharacterPlayer::setAttribFile(const std::string& file) {
  if (file == file_) return;
  file_ = file;
  fileChanged_ = true;
}

void CharacterPlayer::setAttribWeaponEffect(const int32_t& id) {
  if (id == weaponEffect_) return;
  weaponEffect_ = id;
  weaponEffectChanged_ = true;
}

// The flag is consumed by refreshEffects during load; setting the same id again causes no reload.
void CharacterPlayer::setAttribOffhandEffect(const int32_t& id) {
  if (id == offhandEffect_) return;
  offhandEffect_ = id;
  offhandEffectChanged_ = true;
}

void CharacterPlayer::setAttribHelmEffect(const int32_t& id) {
  if (id == helmEffect_) return;
  helmEffect_ = id;
  helmEffectChanged_ = true;
}

void CharacterPlayer::setArmourEffect(int32_t id) {
  if (id == armourEffect_) return;
  armourEffect_ = id;
  armourEffectChanged_ = true;
}

// The setter called here is responsible for leaving the requested and applied ids equal. Where it
// returns early and leaves them different, as attachWeapon does without an EquipLook table, the
// next load tries again.
void CharacterPlayer::applySlot(orvix::glrender::IRenderDevice* device, int slot) {
  const int32_t id = requestedParts_[static_cast<size_t>(slot)];
  switch (slot) {
    case kSlotBack: attachBack(device, id); break;
    case kSlotBodySkin: setPifu(device, id); break;
    case kSlotHair: setToufa(device, id); break;
    case kSlotEyes: setYanjing(device, id); break;
    case kSlotFace: setHeadSkin(device, id); break;
    case kSlotWeapon: attachWeapon(device, id, Hand::kRight); break;
    case kSlotOffhand: attachOffhand(device, id); break;
    case kSlotWeaponLeft: attachWeapon(device, id, Hand::kLeft); break;
    case kSlotShoulder: attachShoulder(device, id); break;
    // Nothing is attached for this slot; the id is merely marked as applied so that load does not
    // come back to it.
    case kSlotHelm: appliedParts_[kSlotHelm] = id; break;
    default: attachComponent(device, slot, id);
  }
}

bool CharacterPlayer::load(orvix::glrender::IRenderDevice* device, const char*) {
  CoreCharacterPlayer* core = playerCore();
  if (fileChanged_ && !file_.empty()) {
    fileChanged_ = false;
    created_ = false;
    core = getCoreCharacterPlayer(file_);
  }
  if (core == nullptr || !core->checkLoaded()) return false;
  if (!created_) {
    created_ = true;
    if (!create(core)) {
      kernel::LogError("[CharacterPlayer::load]create(_pCoreCharacter) failed.\r\n");
      return false;
    }
    // A new core makes the pieces worn so far stale, so slots 0 to kSlotOffhand are applied even
    // where the ids have not changed. The remaining slots are left to the comparison below.
    for (int slot = 0; slot <= kSlotOffhand; ++slot) applySlot(device, slot);
    startDefaultCycles();
  }
  for (int slot = 0; slot < kPlayerSlotCount; ++slot)
    if (requestedParts_[static_cast<size_t>(slot)] != appliedParts_[static_cast<size_t>(slot)])
      applySlot(device, slot);
  // Must follow the slots, since attachOffhand empties its holder and raises
  // offhandEffectChanged_; in this order the effect returns within the same load.
  refreshEffects(device);
  return loadCharacter(device);
}

// Shared body of the four skin setters. The table pairs each slot's core lookup with its message,
// whose single %d receives the id.
bool CharacterPlayer::applySkin(orvix::glrender::IRenderDevice* device, int slot, int32_t id) {
  struct Setter {
    const SkinInfo* (CoreCharacterPlayer::*lookup)(int32_t) const;
    const char* missing;
  };
  static const Setter kSetters[] = {
      {&CoreCharacterPlayer::getPifu, "[CharacterPlayer::setPifu]: Can't find pifu = %d.\r\n"},
      {&CoreCharacterPlayer::getToufa,
       "[CharacterPlayer::setToufa]: Can't find skin toufa = %d.\r\n"},
      {&CoreCharacterPlayer::getYanjing, "[CharacterPlayer::setYanjing]: Can't find skin %d.\r\n"},
      {&CoreCharacterPlayer::getHeadSkin,
       "[CharacterPlayer::setHeadSkin]: Can't find skin head = %d.\r\n"},
  };
  // The table is indexed by distance from kSlotBodySkin, so body skin, hair, eyes and face must
  // keep consecutive slot numbers in the order of the rows.
  const Setter& setter = kSetters[slot - kSlotBodySkin];
  CoreCharacterPlayer* core = playerCore();
  if (core == nullptr) return false;
  const SkinInfo* skin = (core->*setter.lookup)(id);
  if (skin == nullptr) {
    // Taking the request back keeps load from repeating the failed lookup and its message on every
    // pass.
    requestedParts_[static_cast<size_t>(slot)] = appliedParts_[static_cast<size_t>(slot)];
    kernel::LogInfo(setter.missing, id);
    return false;
  }
  if (CharacterRender* renderer = getRenderer()) renderer->setSlotSkin(device, slot, *skin);
  settle(slot, id);
  return true;
}

bool CharacterPlayer::setPifu(orvix::glrender::IRenderDevice* device, int32_t id) {
  return applySkin(device, kSlotBodySkin, id);
}
bool CharacterPlayer::setToufa(orvix::glrender::IRenderDevice* device, int32_t id) {
  return applySkin(device, kSlotHair, id);
}
bool CharacterPlayer::setYanjing(orvix::glrender::IRenderDevice* device, int32_t id) {
  return applySkin(device, kSlotEyes, id);
}
bool CharacterPlayer::setHeadSkin(orvix::glrender::IRenderDevice* device, int32_t id) {
  return applySkin(device, kSlotFace, id);
}

// Takes off the old mesh, then puts on the new one with its skin. An unknown id falls back to
// entry 0 and yields false although that entry is worn: asking for 99 when only 0 to 5 exist
// settles the slot at 0.
bool CharacterPlayer::attachComponent(orvix::glrender::IRenderDevice* device, int slot,
                                      int32_t id) {
  CoreCharacterPlayer* core = playerCore();
  if (core == nullptr || slot < 0 || slot > kSlotLegs) return false;
  const auto index = static_cast<size_t>(slot);
  const auto coreSlot = static_cast<uint32_t>(slot);
  if (appliedParts_[index] >= 0) {
    if (const auto* old = core->getComponent(coreSlot, appliedParts_[index])) {
      detachMesh(old->mesh);
      // With -1 here the comparison further down also lets the same id through, so a piece can be
      // attached afresh after a core change.
      appliedParts_[index] = -1;
    }
  }
  bool result = true;
  const CoreCharacterPlayer::ComponentInfo* entry = core->getComponent(coreSlot, id);
  if (entry == nullptr) {
    result = false;
    id = 0;
    entry = core->getComponent(coreSlot, 0);
    if (entry == nullptr) {
      // Not even entry 0 exists. The old piece may already be off, in which case both ids end at
      // -1 and load does not retry.
      requestedParts_[index] = appliedParts_[index];
      return false;
    }
  }
  if (!entry->mesh.empty() && id != appliedParts_[index]) {
    if (CharacterRender* renderer = getRenderer()) renderer->setSlotSkin(device, slot, entry->skin);
    // A head ornament can prescribe its own hair skin; setToufa then replaces the hair slot's
    // requested id too. A negative skinHairId leaves the hair alone.
    if (slot == kSlotHeadOrnament && entry->skinHairId >= 0) setToufa(device, entry->skinHairId);
    attachMesh(entry->mesh, slot);
    if (slot == kSlotBody) {
      robe_ = entry->robe;
      bigSleeve_ = entry->bigSleeve;
      if (entry->robe) robeOrBigTrousers_ = true;
    } else if (slot == kSlotLegs && entry->bigTrousering) {
      robeOrBigTrousers_ = true;
    }
  } else if (id > 0) {
    // Id 0 without a mesh is the ordinary bare slot and stays silent; only positive ids are
    // reported.
    kernel::LogError(
        "CharacterPlayer::attachComponent (type=%d, index=%d, indexold=%d) mesh = %s\r\n", slot, id,
        appliedParts_[index], entry->mesh.c_str());
  }
  settle(slot, id);
  return result;
}

Action* CharacterPlayer::findActionInGroup(int32_t id, int32_t group) {
  CoreCharacterPlayer* core = playerCore();
  return core != nullptr ? core->getAction(group, id) : nullptr;
}

Action* CharacterPlayer::findAction(int32_t id, ActionTable* table) {
  if (table == nullptr) return nullptr;
  // The caller names a group by its table, so the pointer is matched back to a group number. Any
  // table other than the current one is taken as the battle table.
  return findActionInGroup(id, table == getActions() ? currentGroup_ : battleGroup_);
}

// Has to run after a change of core, currentGroup_ or battleGroup_, because the base class holds
// table pointers and not group numbers.
void CharacterPlayer::refreshActionTables() {
  CoreCharacterPlayer* core = playerCore();
  if (core == nullptr) {
    setActionTables(nullptr, nullptr);
    return;
  }
  setActionTables(core->getActionGroup(currentGroup_), core->getActionGroup(battleGroup_));
}

// Compares addresses, which works because looks point at the table's own entries; a copied
// WeaponInfo would not match.
bool CharacterPlayer::isDefaultWeapon(const EquipLook::WeaponInfo* look) const {
  EquipLook* table = EquipLook::instance();
  return table != nullptr && look == &table->getWeaponInfo(-1);
}

namespace {

// The numbers do not run parallel: pack 1 gives type 1, pack 0 gives type 2, and other packs give
// 0, the same answer as an empty hand.
uint32_t itemTypeOfPack(int32_t pack) {
  if (pack == 1) return 1;
  if (pack == 0) return 2;
  return 0;
}

}  // namespace

uint32_t CharacterPlayer::getItemTypeInRightHand() const {
  if (rightWeaponLook_ == nullptr || isDefaultWeapon(rightWeaponLook_)) return 0;
  return itemTypeOfPack(rightWeaponLook_->pack);
}

uint32_t CharacterPlayer::getItemTypeInLeftHand() const {
  if (leftWeaponLook_ != nullptr) {
    if (isDefaultWeapon(leftWeaponLook_)) return 0;
    return itemTypeOfPack(leftWeaponLook_->pack);
  }
  // With no left weapon look recorded, an offhand item answers 3. This relies on attachOffhand
  // clearing offhandLook_ whenever no piece was loaded.
  return offhandLook_ != nullptr ? 3 : 0;
}

}  // namespace orvix::engine
