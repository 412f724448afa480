// The characters as the effect and sound tables see them.
#include "client/characters/char_table_points.h"

#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>

#include "client/bindings/world_functions.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/data/effect_res.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/points.h"

namespace client::characters {
namespace {

using orvix::engine::Node;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// Lets the effect and sound tables ask about characters through two adapter objects, so the tables
// need not read a character's members themselves. One adapter answers for bones, models, place and
// scale. The other answers for the listener, lookups and script objects, and passes the questions
// about the running game on to replaceable hooks. Both adapters are function-local statics.
// installCharacterTablePoints hands out their addresses together with the conversion from script
// values, and setSoundWorldHooks may run before or after it because both reach the same object.
class CharacterEffectPoints : public cvdata::EffectCharacters {
 public:
  // On false, link is left as it was. On true it is a plain pointer that carries no reference of
  // its own, so the caller must not keep it longer than the character keeps its model.
  bool getBone(CClientCharBase* character, int32_t point, Node*& link, std::string& bone) override {
    orvix::utils::AutoRef<orvix::engine::Character> model;
    if (!character->getBone(point, model, bone)) return false;
    link = model.get();
    return true;
  }
  orvix::engine::Character* animatedModel(CClientCharBase* character) override {
    return character->_model.get();
  }
  Vector3f position(CClientCharBase* character) override { return character->_vPosition; }
  Vector3f direction(CClientCharBase* character) override { return character->_vDirection; }
  Matrix44f worldMatrix(CClientCharBase* character) override {
    // Without a transform node the matrix is a bare translation to _vPosition, so it carries no
    // rotation or scale.
    if (character->_transform) return character->_transform->getWorldMatrix();
    Matrix44f world;
    const Vector3f& at = character->_vPosition;
    world.MakeTranslation(at.x, at.y, at.z);
    return world;
  }
  // The look record's model scale and effect scale; 1 and 1 without one.
  void lookScales(CClientCharBase* character, float& first, float& second) override {
    const CharModelConfig* look = character->_pModelConfig;
    first = look != nullptr ? look->_vScale3[0] : 1.0f;
    second = look != nullptr ? look->_fEffectScale : 1.0f;
  }
  float modelExtent(CClientCharBase* character) override {
    // The result is the length of the vector in entries 3 to 5 of the box: 3, 4 and 12 give 13.
    const float* box = character->_modelBox;
    return std::sqrt(box[3] * box[3] + box[4] * box[4] + box[5] * box[5]);
  }
  Node* transformNode(CClientCharBase* character) override { return character->_transform.get(); }
  bool boneWorldMatrix(Node* link, const std::string& bone, Matrix44f& out) override {
    // A null link and a node that is no Character both come out of the cast as null, so either
    // returns false with out untouched.
    const auto* model = dynamic_cast<const orvix::engine::Character*>(link);
    orvix::engine::BoneMatrix matrix{};
    if (model == nullptr || !model->getBoneTransform(bone, matrix)) return false;
    float elements[16];
    for (int i = 0; i < 16; ++i) elements[i] = matrix[static_cast<size_t>(i)];
    // The order of the factors matters: the link's world matrix comes first, the bone's matrix
    // second.
    Matrix44f::Multiply(out, link->getWorldMatrix(), Matrix44f(elements));
    return true;
  }
};

class CharacterSoundWorld : public cvdata::SoundWorld {
 public:
  // Each hook is tested before it is called, so an unset one answers with the origin, false or
  // null.
  SoundWorldHooks hooks;

  Vector3f listener() override { return hooks.listener ? hooks.listener() : Vector3f(0, 0, 0); }
  bool inGame() override { return hooks.inGame && hooks.inGame(); }
  CClientCharBase* lookup(const cvdata::SoundEntity& entity) override {
    return hooks.lookup ? hooks.lookup(entity) : nullptr;
  }
  cvdata::SoundEntity entityOf(CClientCharBase* character) override {
    return {static_cast<uint8_t>(character->GetCharType()), character->getMPID().value()};
  }
  Vector3f positionOf(CClientCharBase* character) override { return character->_vPosition; }
  void clearLinkedId(CClientCharBase* character, uint32_t tag) override {
    character->clearLinkedId(tag);
  }
  void pushScriptObject(lua_State* L, CClientCharBase* character) override {
    // Both branches push one value, so the script's stack stays balanced for a character without a
    // script object.
    if (character->_objActor.is_valid())
      character->_objActor.push(L);
    else
      lua_pushnil(L);
  }
};

CharacterEffectPoints& effectPoints() {
  static CharacterEffectPoints points;
  return points;
}

CharacterSoundWorld& soundWorld() {
  static CharacterSoundWorld world;
  return world;
}

// A value of another class fails the conversion, which the script sees as
// the error of its call.
CClientCharBase* readCharacter(const luabind::object& value) {
  // Nil and an invalid object mean "no character" and return before the conversion is tried.
  if (!value.is_valid() || luabind::type(value) == LUA_TNIL) return nullptr;
  return luabind::object_cast<CClientCharBase*>(value);
}

}  // namespace

void setSoundWorldHooks(SoundWorldHooks hooks) {
  // This must come before the move below, which takes the contents of hooks. The listener alone
  // decides whether the point counts as filled.
  orvix::kernel::MarkPointFilled("SoundWorldHooks", static_cast<bool>(hooks.listener));
  soundWorld().hooks = std::move(hooks);
}

void installCharacterTablePoints() {
  // The initialiser of a local static runs once, so repeated calls install nothing again.
  static const bool installed = [] {
    cvdata::SetEffectCharacters(&effectPoints());
    cvdata::SetSoundWorld(&soundWorld());
    cvbind::worldScriptPoints().character = &readCharacter;
    return true;
  }();
  (void)installed;
}

}  // namespace client::characters
