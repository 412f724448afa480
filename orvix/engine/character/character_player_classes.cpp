// The avatar's attribute tables, its class-table entries and its script
// class "OVCharacterPlayer".
#include <luabind/luabind.hpp>

#include <memory>

#include "orvix/engine/character/character_player.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector4f.h"
#include "script/registration_once.h"

namespace orvix::engine {

using kernel::PersistentAttribAccessor;

// The table is built on the first call. Its constructor asks for Character's table, so the parent
// exists before the child whichever of them is requested first.
CharacterPlayer::CharacterPlayer_ScriptInterface&
CharacterPlayer::CharacterPlayer_ScriptInterface::instance() {
  static CharacterPlayer_ScriptInterface table;
  return table;
}

namespace {

using IntAccessor = PersistentAttribAccessor<CharacterPlayer, int32_t>;

// The accessor takes plain member function pointers with no room for a slot argument. Making the
// slot a template argument gives each attribute its own getter and setter; the last argument is
// the default, 0.
template <int Slot>
std::unique_ptr<IntAccessor> partEntry(const char* key) {
  return std::make_unique<IntAccessor>(key, nullptr, &CharacterPlayer::setAttribPart<Slot>,
                                       &CharacterPlayer::attribPart<Slot>, 0);
}

}  // namespace

CharacterPlayer::CharacterPlayer_ScriptInterface::CharacterPlayer_ScriptInterface()
    : ScriptInterfaceTable(&Character::Character_ScriptInterface::instance()) {
  add(std::make_unique<PersistentAttribAccessor<CharacterPlayer, std::string>>(
      "file", nullptr, &CharacterPlayer::setAttribFile, &CharacterPlayer::attribFile,
      std::string()));
  // The template argument decides which slot an attribute drives, not the key. When adding a slot,
  // check the pair here and the case in CharacterPlayer::applySlot together.
  add(partEntry<kSlotBodySkin>("Pifu"));
  add(partEntry<kSlotHair>("Toufa"));
  add(partEntry<kSlotEyes>("Yanjing"));
  add(partEntry<kSlotFace>("Lian"));
  add(partEntry<kSlotHeadOrnament>("Toushi"));
  add(partEntry<kSlotHead>("Tou"));
  add(partEntry<kSlotMask>("Mianju"));
  add(partEntry<kSlotBody>("Shenti"));
  add(partEntry<kSlotHands>("Shou"));
  add(partEntry<kSlotLegs>("Tui"));
  add(partEntry<kSlotFeet>("Jiao"));
  add(partEntry<kSlotBack>("Pifeng"));
  add(partEntry<kSlotWeapon>("Weapon"));
  add(partEntry<kSlotWeaponLeft>("WeaponLeft"));
  add(partEntry<kSlotOffhand>("Offhand"));
  add(partEntry<kSlotShoulder>("Shoulder"));
  // Drives kSlotHelm, which applySlot only marks as applied. The script method setHelm goes to
  // kSlotHeadOrnament instead, the slot behind the key Toushi, so the two are not interchangeable.
  add(partEntry<kSlotHelm>("Helm"));
  // Effects default to -1 and not to 0, because 0 is a valid effect id: refreshEffects loads an
  // offhand effect for any id from 0 upward.
  add(std::make_unique<IntAccessor>("WeaponEffect", nullptr,
                                    &CharacterPlayer::setAttribWeaponEffect,
                                    &CharacterPlayer::attribWeaponEffect, -1));
  add(std::make_unique<IntAccessor>("OffhandEffect", nullptr,
                                    &CharacterPlayer::setAttribOffhandEffect,
                                    &CharacterPlayer::attribOffhandEffect, -1));
  add(std::make_unique<IntAccessor>("HelmEffect", nullptr, &CharacterPlayer::setAttribHelmEffect,
                                    &CharacterPlayer::attribHelmEffect, -1));
  add(std::make_unique<IntAccessor>("InBattle", nullptr, &CharacterPlayer::setAttribInBattle,
                                    &CharacterPlayer::attribInBattle, 0));
  add(std::make_unique<IntAccessor>("ShowWeaponNdynatape", nullptr,
                                    &CharacterPlayer::setAttribShowWeaponNdynatape,
                                    &CharacterPlayer::attribShowWeaponNdynatape, 0));
}

Ncharplayer::Ncharplayer_ScriptInterface& Ncharplayer::Ncharplayer_ScriptInterface::instance() {
  static Ncharplayer_ScriptInterface table;
  return table;
}

// Adds no entries of its own; attributes are found through the parent table, so whatever
// CharacterPlayer gains is available here as well.
Ncharplayer::Ncharplayer_ScriptInterface::Ncharplayer_ScriptInterface()
    : ScriptInterfaceTable(&CharacterPlayer::CharacterPlayer_ScriptInterface::instance()) {}

// EquipLook and CoreCharacterPlayer are bound directly to the root object table, while the two
// avatar classes get the tables defined above with their attributes.
void SetPlayerEngineClasses() {
  auto* root = &kernel::q5Object::q5Object_ScriptInterface::Instance();
  setEngineClass<EquipLook>("EquipLook", root);
  setEngineClass<CoreCharacterPlayer>("CoreCharacterPlayer", root);
  setEngineClass<CharacterPlayer>("CharacterPlayer",
                                  &CharacterPlayer::CharacterPlayer_ScriptInterface::instance());
  setEngineClass<Ncharplayer>("Ncharplayer", &Ncharplayer::Ncharplayer_ScriptInterface::instance());
}

namespace {

using orvix::math::Vector4f;

// A free function with the object as first parameter can be bound by luabind like a method, and
// the slot fixed at compile time leaves scripts just the id to pass. It only records the request,
// so the avatar changes at its next load.
template <int Slot>
void scriptSetPart(CharacterPlayer& avatar, int32_t id) {
  avatar.setPart(Slot, id);
}

// Scripts work with Vector4f while the avatar's colour setters take the kernel's attribute type.
// Components are copied in the order x, y, z, w without scaling or clamping.
kernel::AttribVec4 colourOf(const Vector4f& c) {
  kernel::AttribVec4 out;
  out.v[0] = c.x;
  out.v[1] = c.y;
  out.v[2] = c.z;
  out.v[3] = c.w;
  return out;
}

void scriptSetHairColor(CharacterPlayer& a, const Vector4f& c) {
  a.setAttribHairColor(colourOf(c));
}
void scriptSetSkinColor(CharacterPlayer& a, const Vector4f& c) {
  a.setAttribSkinColor(colourOf(c));
}
void scriptSetEyeColor(CharacterPlayer& a, const Vector4f& c) { a.setAttribEyeColor(colourOf(c)); }
// These two wrappers give the script property its getter and setter. Assigning to it runs the
// whole of setInBattle, which also moves weapons and switches action groups.
bool scriptBattleState(const CharacterPlayer& a) { return a.isInBattle(); }
void scriptSetBattleState(CharacterPlayer& a, bool on) { a.setInBattle(on); }

// Yields null, which a script sees as nil, when the object is not a CharacterPlayer. The raw
// pointer holds no reference, so the script has to keep the AutorefObject while it uses the
// result.
CharacterPlayer* autorefToCharacterPlayer(const kernel::AutorefObject& object) {
  return dynamic_cast<CharacterPlayer*>(object.get());
}

}  // namespace

// Character must already be registered in this Lua state, since luabind needs a known base class
// when it registers a derived one. A refusal from beginScriptRegistration ends the call before
// anything is bound.
void RegisterPlayerCharacterScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "RegisterPlayerCharacterScripts")) return;
  using luabind::class_;
  using luabind::def;
  // Method names and slots do not always match by word: setHelm sets kSlotHeadOrnament, setWaist
  // sets kSlotLegs and setHeadSkin sets kSlotFace. Scripts depend on these names, so renaming a
  // slot constant must leave the strings alone.
  luabind::module(L)[class_<CharacterPlayer, Character>("OVCharacterPlayer")
                         .def("setTou", &scriptSetPart<kSlotHead>)
                         .def("setWeapon", &scriptSetPart<kSlotWeapon>)
                         .def("setWeaponLeft", &scriptSetPart<kSlotWeaponLeft>)
                         .def("setOffhand", &scriptSetPart<kSlotOffhand>)
                         .def("setShoulder", &scriptSetPart<kSlotShoulder>)
                         .def("setBody", &scriptSetPart<kSlotBody>)
                         .def("setHand", &scriptSetPart<kSlotHands>)
                         .def("setFoot", &scriptSetPart<kSlotFeet>)
                         .def("setBack", &scriptSetPart<kSlotBack>)
                         .def("setHelm", &scriptSetPart<kSlotHeadOrnament>)
                         .def("setWaist", &scriptSetPart<kSlotLegs>)
                         .def("setHeadSkin", &scriptSetPart<kSlotFace>)
                         .def("setHairColor", &scriptSetHairColor)
                         .def("setSkinColor", &scriptSetSkinColor)
                         .def("setEyeColor", &scriptSetEyeColor)
                         .def("getItemTypeInRightHand", &CharacterPlayer::getItemTypeInRightHand)
                         .def("getItemTypeInLeftHand", &CharacterPlayer::getItemTypeInLeftHand)
                         .def("showWeaponNdynatape", &CharacterPlayer::showWeaponNdynatape)
                         .property("_bBattleState", &scriptBattleState, &scriptSetBattleState),
                     def("AutorefObject2CharacterPlayer", &autorefToCharacterPlayer)];
}

}  // namespace orvix::engine
