// The character's attribute table and its script class "OVCharacter".
#include <luabind/luabind.hpp>

#include <memory>

#include "orvix/engine/character/character.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"
#include "script/registration_once.h"

namespace orvix::engine {

using orvix::kernel::AttribVec4;
using orvix::kernel::PersistentAttribAccessor;

// Exposes the character to the outside in two ways: as named attributes with defaults, and as a
// Lua class. The attribute table is built once, on first use, and is chained to the Node table, so
// a character also has the attributes of its base. The script side goes through small adapters
// that turn Vector3f objects into the separate numbers the Character methods take.
Character::Character_ScriptInterface& Character::Character_ScriptInterface::instance() {
  static Character_ScriptInterface table;
  return table;
}

// Each entry ties a name to a setter, a getter and a default. The template's value type has to
// match what both methods take and return, so changing a type means changing all of them together.
Character::Character_ScriptInterface::Character_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using Strings = std::vector<std::string>;
  // Default for the three colour attributes; all four components must be set, so the loop covers
  // the fourth as well.
  AttribVec4 white;
  for (float& v : white.v) v = 1.0f;
  // The setter only stores the list, so a bad entry cannot show up here but only later, when the
  // character is collected.
  add(std::make_unique<PersistentAttribAccessor<Character, Strings>>(
      "bind", "boneBind", &Character::setAttribBind, &Character::attribBind, Strings()));
  // Reading this back gives the current pose once a mixer exists, which need not be the text that
  // was set.
  add(std::make_unique<PersistentAttribAccessor<Character, std::string>>(
      "bone", "multiline", &Character::setAttribBone, &Character::attribBone, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Character, int32_t>>(
      "bboxall", "", &Character::setAttribBboxAll, &Character::attribBboxAll, 0));
  add(std::make_unique<PersistentAttribAccessor<Character, AttribVec4>>(
      "HairColor", "color", &Character::setAttribHairColor, &Character::attribHairColor, white));
  add(std::make_unique<PersistentAttribAccessor<Character, AttribVec4>>(
      "EyeColor", "color", &Character::setAttribEyeColor, &Character::attribEyeColor, white));
  add(std::make_unique<PersistentAttribAccessor<Character, AttribVec4>>(
      "SkinColor", "color", &Character::setAttribSkinColor, &Character::attribSkinColor, white));
  add(std::make_unique<PersistentAttribAccessor<Character, std::string>>(
      "action", nullptr, &Character::setAttribAction, &Character::attribAction, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Character, std::string>>(
      "cycle", nullptr, &Character::setAttribCycle, &Character::attribCycle, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Character, float>>(
      "CycleRandomTime", nullptr, &Character::setAttribCycleRandomTime,
      &Character::attribCycleRandomTime, 0.0f));
  // The two ends of the range are separate attributes, so they are set one after the other and a
  // setter cannot count on its partner being up to date.
  add(std::make_unique<PersistentAttribAccessor<Character, float>>(
      "ActionRandomTimeFrom", nullptr, &Character::setAttribActionRandomFrom,
      &Character::attribActionRandomFrom, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<Character, float>>(
      "ActionRandomTimeTo", nullptr, &Character::setAttribActionRandomTo,
      &Character::attribActionRandomTo, 0.0f));
}

namespace {

using orvix::math::Vector3f;

bool scriptSetRotation(Character& c, const std::string& bone, const Vector3f& v) {
  return c.setBoneRotation(bone, v.x, v.y, v.z);
}
// Results come back through the vector the script passes in, so the script must create one first
// and test the returned bool before using it.
bool scriptGetRotation(Character& c, const std::string& bone, Vector3f& v) {
  return c.getBoneRotation(bone, v.x, v.y, v.z);
}
bool scriptSetTranslation(Character& c, const std::string& bone, const Vector3f& v) {
  return c.setBoneTranslation(bone, v.x, v.y, v.z);
}
// On failure the script's vector keeps its old contents, because Character writes the numbers only
// when the bone was found.
bool scriptGetTranslation(Character& c, const std::string& bone, Vector3f& v) {
  return c.getBoneTranslation(bone, v.x, v.y, v.z);
}
bool scriptSetScale(Character& c, const std::string& bone, const Vector3f& v) {
  return c.setBoneScale(bone, v.x, v.y, v.z);
}
bool scriptGetScale(Character& c, const std::string& bone, Vector3f& v) {
  return c.getBoneScale(bone, v.x, v.y, v.z);
}
// Returns nothing, so a script gets no result from attaching; the same holds for detaching.
void scriptAttach(Character& c, const std::string& bone, Node* node) { c.attach(bone, node); }
void scriptDetach(Character& c, const std::string& bone, Node* node) { c.detach(bone, node); }
// An empty reference or an object of another type gives null, which Lua sees as nil. The result is
// a plain pointer and keeps nothing alive by itself.
Character* autorefToCharacter(const kernel::AutorefObject& object) {
  return dynamic_cast<Character*>(object.get());
}

}  // namespace

void RegisterCharacterNodeScripts(lua_State* L) {
  // Stops a repeated call from registering the same class again in luabind.
  if (!orvix::script::beginScriptRegistration(L, "RegisterCharacterNodeScripts")) return;
  using luabind::class_;
  using luabind::def;
  // Luabind needs the classes in bases to be registered in this state beforehand, so Node and
  // ICharacter must come first. getEquipment is bound directly, as its arguments need no
  // unpacking; a bone with nothing on it can give nil.
  luabind::module(L)[class_<Character, luabind::bases<Node, ICharacter>>("OVCharacter")
                         .def("attach", &scriptAttach)
                         .def("detach", &scriptDetach)
                         .def("getEquipment", &Character::getEquipment)
                         .def("setBoneRotation", &scriptSetRotation)
                         .def("getBoneRotation", &scriptGetRotation)
                         .def("setBoneTranslation", &scriptSetTranslation)
                         .def("getBoneTranslation", &scriptGetTranslation)
                         .def("setBoneScale", &scriptSetScale)
                         .def("getBoneScale", &scriptGetScale),
                     def("AutorefObject2Character", &autorefToCharacter)];
}

}  // namespace orvix::engine
