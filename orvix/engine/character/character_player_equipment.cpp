// The avatar's equipment: holders bound to bones, weapons, offhand item,
// back piece, shoulder pieces and the offhand effect; the battle stance,
// the action groups and the forwarding of actions to animated equipment.
#include <cstring>

#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

// Bone slots of the character core.
enum : int32_t {
  // The values index the core's bone names through boneName, so they have to agree with the core's
  // data and cannot be renumbered freely.
  kBoneWeapon = 0,
  kBoneWeaponLeft = 1,
  kBoneOffhand = 2,
  kBoneShoulderRight = 3,
  kBoneShoulderLeft = 4,
  kBoneBack = 5,
  kBoneWeaponWaist = 7,
  kBoneWeaponBack = 8,
  kBoneWeaponLeftWaist = 9,
  kBoneWeaponLeftBack = 10,
  kBoneOffhandBack = 11,
  kBoneMagicBall = 12,
};

// Used both for fading out the old cycle and for fading in its replacement, so the two overlap for
// the same length when the action group changes.
constexpr float kCycleBlend = 0.25f;

// Scales each component before setting the attribute by name: (2, 4, 6) with factor 0.5 arrives as
// (1, 2, 3).
void setVec3(Node* node, const char* key, const std::array<float, 3>& v, float factor) {
  kernel::AttribVec3 value;
  for (int i = 0; i < 3; ++i) value.v[i] = v[static_cast<size_t>(i)] * factor;
  q5Kernel_SetObjectAttrib(node, key, kernel::AttribValue(value));
}

}  // namespace

// The magic ball outranks the stance, and the stance outranks the pack. A left weapon with pack 0
// hangs on bone 9 in peace and on bone 1 in battle. Any other pack has no peace bone and gives -1,
// which boneName turns into an empty name.
int32_t CharacterPlayer::getWeaponBone(int32_t pack, bool battle, Hand hand, bool magicBall) {
  const bool right = hand == Hand::kRight;
  if (magicBall) return kBoneMagicBall;
  if (battle) return right ? kBoneWeapon : kBoneWeaponLeft;
  if (pack == 0) return right ? kBoneWeaponWaist : kBoneWeaponLeftWaist;
  if (pack == 1) return right ? kBoneWeaponBack : kBoneWeaponLeftBack;
  return -1;
}

// Render type 0 marks a core without a peaceful stance, for which setInBattle neither moves
// equipment nor changes the action group.
bool CharacterPlayer::stanceCapable() const {
  CoreCharacterPlayer* core = playerCore();
  return core != nullptr && core->getRenderType() != 0;
}

// Returns a reference, so the empty answer must be a static that outlives the call. It covers a
// missing core as well as the -1 of getWeaponBone.
const std::string& CharacterPlayer::boneName(int32_t slot) const {
  static const std::string kNoBone;
  CoreCharacterPlayer* core = playerCore();
  if (core == nullptr || slot < 0) return kNoBone;
  return core->getBoneName(static_cast<uint32_t>(slot));
}

// The scale sits on the diagonal of the holder's own matrix and therefore applies to whatever
// piece is put in later. The result is null if the object cannot be created, and callers test for
// that.
orvix::utils::AutoRef<Ntransform> CharacterPlayer::makeHolder(float scale) {
  orvix::utils::AutoRef<Ntransform> holder(q5Kernel_CreateObject("Ntransform"));
  if (holder && scale != 1.0f) {
    const float m[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1};
    holder->setMatrix(m);
  }
  return holder;
}

Ntransform* CharacterPlayer::weaponHolder(Hand hand) const {
  return hand == Hand::kRight ? rightWeaponHolder_.get() : leftWeaponHolder_.get();
}

Ntransform* CharacterPlayer::shoulderHolder(bool left) const {
  return left ? leftShoulderHolder_.get() : rightShoulderHolder_.get();
}

// Loads a look into the hand's holder, hangs the holder on the bone that fits look and stance, and
// picks the battle action group. The holder is made once and then reused; only its content and
// bone change. A double weapon fills the left hand by a nested call.
bool CharacterPlayer::attachWeapon(orvix::glrender::IRenderDevice* device, int32_t lookId,
                                   Hand hand) {
  CoreCharacterPlayer* core = playerCore();
  EquipLook* table = EquipLook::instance();
  if (core == nullptr || table == nullptr) return false;
  const bool right = hand == Hand::kRight;
  orvix::utils::AutoRef<Ntransform>& holder = right ? rightWeaponHolder_ : leftWeaponHolder_;
  bool fresh = false;
  if (!holder) {
    holder = makeHolder(core->getWeaponScale());
    if (!holder) return false;
    fresh = true;
  }
  // The look is used below without a null test, so loadWeapon has to answer an entry for every id.
  const EquipLook::WeaponInfo* look =
      table->loadWeapon(device, holder.get(), lookId, weaponEffect_, getLodDistance());

  const EquipLook::WeaponInfo*& stored = right ? rightWeaponLook_ : leftWeaponLook_;
  // The old look must be read before it is overwritten: it tells which bone the holder hangs on
  // now and whether the left hand was filled by a double weapon.
  const EquipLook::WeaponInfo* previous = stored;
  stored = look;
  if (!right) {
    struct Turn {
      int32_t bone;
      float x, y, z;
    };
    static const Turn kClawTurns[] = {{kBoneWeaponLeft, 3.1416f, 0.0f, 0.0f},
                                      {kBoneWeaponLeftBack, -0.7f, 2.7f, -0.7f},
                                      {kBoneWeaponBack, 0.6f, 0.6f, 3.89f}};
    // A look that is not a claw resets the same bones to zero; otherwise the turns of an earlier
    // claw would stay on the next weapon.
    for (const Turn& turn : kClawTurns) {
      if (look->claw)
        setBoneRotation(boneName(turn.bone), turn.x, turn.y, turn.z);
      else
        setBoneRotation(boneName(turn.bone), 0.0f, 0.0f, 0.0f);
    }
  }

  const bool battle = effectiveBattle();
  const int32_t bone = getWeaponBone(look->pack, battle, hand, look->magicBall);
  if (fresh) {
    attach(boneName(bone), holder.get());
  } else if (previous != nullptr) {
    // A core without peaceful stance still moves a weapon between the hand
    // and the magic-ball bone.
    const int32_t old = getWeaponBone(previous->pack, battle, hand, previous->magicBall);
    // Both bones are computed for the present stance, because setInBattle has already moved the
    // holder to match it. In peace, going from pack 0 to pack 1 moves the right holder from bone 7
    // to bone 8; in battle both give bone 0 and nothing moves.
    if (old != bone) {
      detach(boneName(old), holder.get());
      attach(boneName(bone), holder.get());
    }
  }
  // Freshly loaded nodes do not know the avatar's trail setting, so it is passed on after each
  // change of weapon.
  showDynatapes(holder.get(), showWeaponTrails_);
  // Records the id of the look actually loaded, not the one asked for, so a substituted look does
  // not make load try again.
  settle(right ? kSlotWeapon : kSlotWeaponLeft, look->id);

  if (!right) {
    // A left weapon of its own selects group -1. In the nested call for a double weapon,
    // rightWeaponLook_ is already the new double look, so the group chosen for the right hand
    // survives.
    if (!holder->children().empty() &&
        (rightWeaponLook_ == nullptr || !rightWeaponLook_->isDouble)) {
      battleGroup_ = -1;
      refreshActionTables();
      if (effectiveBattle()) setActionGroup(-1);
    }
    return true;
  }
  battleGroup_ = look->actionGroup;
  // Group 0 is the peace group that setInBattle returns to, so it cannot serve in battle and is
  // replaced by -1.
  if (battleGroup_ == 0 && inBattle_) battleGroup_ = -1;
  // Needed even though setActionGroup refreshes too, because that call returns early when the
  // group number is unchanged and is skipped altogether outside battle.
  refreshActionTables();
  if (effectiveBattle()) setActionGroup(battleGroup_);
  // The left hand mirrors a double weapon by receiving the same id, and is handed -1 when a double
  // weapon gives way to a single one. The nested call returns from the left-hand branch above, so
  // it never nests further.
  if (look->isDouble)
    attachWeapon(device, lookId, Hand::kLeft);
  else if (previous != nullptr && previous->isDouble)
    attachWeapon(device, -1, Hand::kLeft);
  return true;
}

bool CharacterPlayer::attachOffhand(orvix::glrender::IRenderDevice* device, int32_t lookId) {
  CoreCharacterPlayer* core = playerCore();
  if (core == nullptr) return false;
  if (!offhandHolder_) {
    offhandHolder_ = makeHolder(core->getOffhandScale());
    if (!offhandHolder_) return false;
    attach(boneName(effectiveBattle() ? kBoneOffhand : kBoneOffhandBack), offhandHolder_.get());
  }
  // Clearing also drops the effect holder that refreshEffects may have put in here, so the flag is
  // raised to have the effect attached again to the new piece.
  offhandHolder_->clear();
  offhandEffectChanged_ = true;
  appliedParts_[kSlotOffhand] = -1;
  // Without a piece in the holder no look stays recorded: the hand query
  // answers an empty hand and no effect is attached to an empty holder.
  offhandLook_ = nullptr;
  EquipLook* table = EquipLook::instance();
  const EquipLook::AttachmentInfo* look =
      table != nullptr ? table->getOffhandInfo(lookId) : nullptr;
  if (look == nullptr) {
    // The applied id is already -1, so this makes both equal and load does not repeat the search.
    // An id of 0 or less is not logged.
    requestedParts_[kSlotOffhand] = -1;
    if (lookId > 0)
      kernel::LogInfo(
          "[CharacterPlayer::attachOffhand]: Can't find the offhand <%d> in this "
          "CoreCharacterPlayer.\r\n",
          lookId);
    return false;
  }
  orvix::utils::AutoRef<Node> model =
      SceneIO::instance().load(device, const_cast<TiXmlElement*>(&look->node), nullptr, nullptr);
  if (!model) {
    if (look->id != 0)
      kernel::LogError("[CharacterPlayer::attachOffhand]: Load the offhand <%d> failed.\r\n",
                       look->id);
    requestedParts_[kSlotOffhand] = -1;
    return false;
  }
  model->setCullDistance(-1.0f);
  model->setLodDistance(getLodDistance());
  offhandHolder_->append(model);
  offhandLook_ = look;
  settle(kSlotOffhand, lookId);
  return true;
}

// A back piece is either a separate node in a holder on the back bone or a mesh of the character's
// own model with a skin. backRecord_ remembers which kind is worn, because each is removed in its
// own way. A negative id means no back piece and counts as success.
bool CharacterPlayer::attachBack(orvix::glrender::IRenderDevice* device, int32_t id) {
  CoreCharacterPlayer* core = playerCore();
  if (core == nullptr) return false;
  if (backRecord_ != nullptr) {
    if (backRecord_->inlineNode && backHolder_) backHolder_->clear();
    if (!backRecord_->mesh.empty()) detachMesh(backRecord_->mesh);
    backRecord_ = nullptr;
    appliedParts_[kSlotBack] = -1;
  }
  if (id < 0) {
    settle(kSlotBack, -1);
    return true;
  }
  const CoreCharacterPlayer::BackInfo* back = core->getBack(id);
  if (back == nullptr) {
    // The old piece is already gone at this point. Wearing 3 and asking for an unknown 99 leaves
    // both ids at -1, with no further attempt.
    requestedParts_[kSlotBack] = appliedParts_[kSlotBack];
    kernel::LogError(
        "[CharacterPlayer::attachBack]: Can't find the back <%d> in this CoreCharacterPlayer.\r\n",
        id);
    return false;
  }
  // For this kind the mesh field is the name of a file to load, whereas in the other branch it
  // names a mesh given to attachMesh.
  if (back->inlineNode) {
    if (!back->mesh.empty()) {
      if (!backHolder_) {
        backHolder_ = makeHolder(core->getHelmScale());
        if (backHolder_) attach(boneName(kBoneBack), backHolder_.get());
      }
      if (backHolder_) {
        backHolder_->clear();
        orvix::utils::AutoRef<Node> model = SceneIO::instance().loadObject(
            device, back->mesh.c_str(), getResourceName(), backHolder_.get());
        if (model) {
          model->setCullDistance(-1.0f);
          model->setLodDistance(getLodDistance());
        }
      }
    }
  } else if (!back->mesh.empty()) {
    if (CharacterRender* renderer = getRenderer())
      renderer->setSlotSkin(device, kSlotBack, back->skin);
    attachMesh(back->mesh, kSlotBack);
  }
  backRecord_ = back;
  settle(kSlotBack, id);
  return true;
}

bool CharacterPlayer::attachShoulder(orvix::glrender::IRenderDevice* device, int32_t lookId) {
  EquipLook* table = EquipLook::instance();
  if (playerCore() == nullptr || table == nullptr) return false;
  if (!leftShoulderHolder_) {
    leftShoulderHolder_ = makeHolder(1.0f);
    rightShoulderHolder_ = makeHolder(1.0f);
    // The holders are kept as a pair: if one cannot be made, both are dropped, so testing the left
    // one alone is enough to know that both exist.
    if (!leftShoulderHolder_ || !rightShoulderHolder_) {
      leftShoulderHolder_.reset();
      rightShoulderHolder_.reset();
      return false;
    }
    attach(boneName(kBoneShoulderLeft), leftShoulderHolder_.get());
    attach(boneName(kBoneShoulderRight), rightShoulderHolder_.get());
  }
  const EquipLook::ShoulderInfo* look = table->loadShoulder(
      device, leftShoulderHolder_.get(), rightShoulderHolder_.get(), lookId, getLodDistance());
  settle(kSlotShoulder, look->id);
  return true;
}

// Rebuilds the offhand effect when either the effect or the item has changed. The old effect is
// taken out first, so an effect id of -1 or a missing item simply leaves none.
void CharacterPlayer::refreshEffects(orvix::glrender::IRenderDevice* device) {
  if (offhandEffectChanged_) {
    offhandEffectChanged_ = false;
    if (offhandHolder_ && offhandEffectHolder_) {
      offhandHolder_->remove(orvix::utils::AutoRef<Node>(offhandEffectHolder_.get()));
      offhandEffectHolder_->clear();
    }
    EquipLook* table = EquipLook::instance();
    if (offhandEffect_ >= 0 && offhandLook_ != nullptr && offhandHolder_ && table != nullptr) {
      if (!offhandEffectHolder_) offhandEffectHolder_ = makeHolder(1.0f);
      const EquipLook::EffectInfo* effect = table->getEffect(offhandEffect_);
      orvix::utils::AutoRef<Node> model;
      if (effect != nullptr && offhandEffectHolder_)
        model = SceneIO::instance().load(device, const_cast<TiXmlElement*>(&effect->element),
                                         nullptr, nullptr);
      if (model) {
        if (std::strcmp(model->GetClassName(), "Nparticlesys") == 0) {
          // Fits the emitter to the item: an effectSize of (0.4, 1, 0.2) emits from (-0.2, -0.5,
          // -0.1) to (0.2, 0.5, 0.1), inside a box width of (0.8, 2, 0.4).
          setVec3(model.get(), "EmitRangeMax", offhandLook_->effectSize, 0.5f);
          setVec3(model.get(), "EmitRangeMin", offhandLook_->effectSize, -0.5f);
          setVec3(model.get(), "AABBWidth", offhandLook_->effectSize, 2.0f);
        }
        offhandEffectHolder_->append(model);
        // The effect holder is reused and still carries the offset of the previous item, hence the
        // reset before the new offset is set.
        offhandEffectHolder_->identity();
        const auto& p = offhandLook_->effectPosition;
        offhandEffectHolder_->translate(orvix::math::Vector3f(p[0], p[1], p[2]));
        // Attached only when a model was loaded, so a failed effect leaves no empty holder under
        // the item.
        offhandHolder_->append(orvix::utils::AutoRef<Node>(offhandEffectHolder_.get()));
      }
    }
  }
  helmEffectChanged_ = false;
}

namespace {

// One hook shared by all avatars. It is null until setBattleModeWalk is called, and setInBattle
// then skips the walk.
CharacterPlayer::BattleModeWalk& filledWalk() {
  static CharacterPlayer::BattleModeWalk walk = nullptr;
  return walk;
}

}  // namespace

void CharacterPlayer::setBattleModeWalk(BattleModeWalk walk) { filledWalk() = walk; }
CharacterPlayer::BattleModeWalk CharacterPlayer::battleModeWalk() { return filledWalk(); }

void CharacterPlayer::setInBattle(bool inBattle) {
  if (inBattle == inBattle_) return;
  inBattle_ = inBattle;
  // Runs ahead of the stance test, so weapon nodes learn of the change even on a core without a
  // peaceful stance.
  if (BattleModeWalk walk = filledWalk()) {
    if (rightWeaponHolder_) walk(rightWeaponHolder_.get(), inBattle);
    if (leftWeaponHolder_) walk(leftWeaponHolder_.get(), inBattle);
  }
  if (!stanceCapable()) return;
  if (inBattle) {
    // As in attachWeapon, 0 is not a battle group. The refresh then updates the battle table
    // before setActionGroup, which may return early.
    if (battleGroup_ == 0) battleGroup_ = -1;
    refreshActionTables();
    setActionGroup(battleGroup_);
  } else {
    setActionGroup(0);
  }
  struct HandState {
    Hand hand;
    const EquipLook::WeaponInfo* look;
    Ntransform* holder;
  };
  const HandState hands[] = {{Hand::kRight, rightWeaponLook_, rightWeaponHolder_.get()},
                             {Hand::kLeft, leftWeaponLook_, leftWeaponHolder_.get()}};
  for (const HandState& h : hands) {
    // A magic ball stays on its own bone in both stances, so there is nothing to move.
    if (h.look == nullptr || h.look->magicBall || h.holder == nullptr) continue;
    // The holder hangs where the opposite stance put it. Entering battle with a right weapon of
    // pack 1 takes it off bone 8 and puts it on bone 0.
    detach(boneName(getWeaponBone(h.look->pack, !inBattle, h.hand, false)), h.holder);
    attach(boneName(getWeaponBone(h.look->pack, inBattle, h.hand, false)), h.holder);
  }
  if (offhandHolder_) {
    detach(boneName(inBattle ? kBoneOffhandBack : kBoneOffhand), offhandHolder_.get());
    attach(boneName(inBattle ? kBoneOffhand : kBoneOffhandBack), offhandHolder_.get());
  }
}

// Switches running cycles to the records with the same ids in the new group. An id the new group
// lacks is logged and its old cycle plays on.
void CharacterPlayer::setActionGroup(int32_t group) {
  if (group == currentGroup_) return;
  currentGroup_ = group;
  refreshActionTables();
  // This is a copy on purpose: imClearCycle and imDoCycle change the active map while the loop
  // runs.
  const auto active = playback().activeCycles();
  for (const auto& [animation, cycle] : active) {
    Action* old = cycle.record;
    if (old == nullptr) continue;
    Action* next = findActionInGroup(old->id, group);
    if (next == nullptr) {
      kernel::LogError("[CharacterPlayer::setActionGroup]: no action<%d> found in group<%d> \r\n",
                       old->id, group);
      continue;
    }
    // Both groups share this animation, so restarting it would only cause a visible blend into
    // itself.
    if (next->animation == old->animation) continue;
    imClearCycle(old, kCycleBlend);
    imDoCycle(next, cycle.weight, kCycleBlend);
  }
  // Cycles still waiting for their animation need the switch too, or resolvePending would later
  // start the old group's record. Answering null leaves an entry unchanged.
  playbackState().rekeyPendingCycles([&](Action* pending) -> Action* {
    Action* next = findActionInGroup(pending->id, group);
    return next != nullptr && next->animation != pending->animation ? next : nullptr;
  });
}

void CharacterPlayer::showWeaponNdynatape(bool show) {
  if (show == showWeaponTrails_) return;
  // Kept as state so that attachWeapon can apply it to weapons loaded later.
  showWeaponTrails_ = show;
  if (rightWeaponHolder_) showDynatapes(rightWeaponHolder_.get(), show);
  if (leftWeaponHolder_) showDynatapes(leftWeaponHolder_.get(), show);
}

// Looks at the first child alone, and answers null if that is an ordinary node without animation
// of its own.
Character* CharacterPlayer::getRightWeaponCharacter() const {
  if (!rightWeaponHolder_ || rightWeaponHolder_->children().empty()) return nullptr;
  return dynamic_cast<Character*>(rightWeaponHolder_->children().front().get());
}

Group* CharacterPlayer::findInRightWeapon(const std::string& key) const {
  if (!rightWeaponHolder_) return nullptr;
  return dynamic_cast<Group*>(rightWeaponHolder_->findByExInfo(key));
}

// Passes a call to equipment that is itself an animated character. Only the right weapon, offhand
// and back holders take part, each with its first child; static pieces fail the cast and are
// skipped.
template <class Call>
void CharacterPlayer::forward(Call call) {
  for (Ntransform* holder : {rightWeaponHolder_.get(), offhandHolder_.get(), backHolder_.get()}) {
    if (holder == nullptr || holder->children().empty()) continue;
    if (auto* equipment = dynamic_cast<ICharacter*>(holder->children().front().get()))
      call(*equipment);
  }
}

bool CharacterPlayer::imDoCycle(Action* action, float weight, float delay) {
  if (!Character::imDoCycle(action, weight, delay)) return false;
  // Equipment receives the action id and not the record, because the record belongs to this
  // character's tables. Starting is forwarded only after the character itself has accepted the
  // action.
  forward([&](ICharacter& e) { e.doCycle(action->id, weight, delay, 0); });
  return true;
}

bool CharacterPlayer::imClearCycle(Action* action, float delay) {
  Character::imClearCycle(action, delay);
  // Stopping is forwarded whatever the base class answers, since the equipment may still play a
  // cycle that the character no longer has.
  forward([&](ICharacter& e) { e.clearCycle(action->id, delay, 0); });
  return true;
}

bool CharacterPlayer::imClearAllCycle(float delay) {
  Character::imClearAllCycle(delay);
  forward([&](ICharacter& e) { e.clearAllCycle(delay); });
  return true;
}

bool CharacterPlayer::imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) {
  if (!Character::imDoAction(action, delayIn, delayOut, autoLock)) return false;
  // The equipment is given false for autoLock even when the character's own action locks; the
  // delays are passed on unchanged.
  forward([&](ICharacter& e) { e.doAction(action->id, delayIn, delayOut, false, 0); });
  return true;
}

bool CharacterPlayer::imRemoveAction(Action* action) {
  Character::imRemoveAction(action);
  forward([&](ICharacter& e) { e.removeAction(action->id, 0); });
  return true;
}

bool CharacterPlayer::imRemoveAllAction() {
  Character::imRemoveAllAction();
  forward([&](ICharacter& e) { e.removeAllAction(); });
  return true;
}

}  // namespace orvix::engine
