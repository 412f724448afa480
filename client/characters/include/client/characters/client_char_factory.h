#pragma once
// The figures of the client's characters, made by kind. A figure is what
// the screens and the game object ask of a character's body: its look and
// look record, name, visibility, equipment, facing, actions, the frame
// update, the pick test and the highlight, and the scene node that carries
// it. One maker per kind makes them; a kind without a maker of its own gets
// the default, the display figure (display_figure.h). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"

namespace orvix::engine {
class Ntransform;
}

namespace client::characters {

class ActorLua;
struct CharModelConfig;

// The kinds the factory makes: a player character (the role list, the
// creation scene, the portrait and the preview, other players in the
// world), the local player in the world, an NPC (or corpse), a shown pet,
// a mercenary and a vehicle (its figure is built from its look as an NPC's
// is).
enum class ClientCharKind : int32_t {
  Player = 0,
  User = 1,
  Npc = 2,
  Pet = 3,
  Mercenary = 4,
  Vehicle = 5
};
inline constexpr int kClientCharKindCount = 6;
// "CClientCharPlayer", "CClientCharUser", "CClientCharNPC", "CClientCharPet",
// "CClientCharMercenary" and "CClientCharVehicle"; a value outside the kinds
// names the player.
const char* ClientCharKindName(ClientCharKind kind);

class ClientCharFigure {
 public:
  virtual ~ClientCharFigure() = default;

  virtual ClientCharKind kind() const = 0;
  // The node to hang under a group of the scene: it carries the placement
  // (position and facing) and the model.
  virtual orvix::engine::Ntransform* node() = 0;

  // The look by id (the look table is read first when it is empty); the
  // same look again does nothing. False when no model stands for it.
  virtual bool setLook(uint32_t lookId, int32_t reload) = 0;
  // The look id shown (0 without one) and its table entry (null without).
  virtual uint32_t getLook() const = 0;
  virtual const CharModelConfig* GetModelConfig() const = 0;
  // The seven bytes of the look record.
  virtual void setLookInfo(const uint8_t* info) = 0;
  virtual const uint8_t* getLookInfo() const = 0;
  virtual void setName(const std::string& name) = 0;
  virtual const std::string& name() const = 0;
  // Whether the model stands in the scene, and whether its name shows.
  virtual void setPetShowVisible(bool modelShown, int32_t nameShown) = 0;
  virtual bool modelShown() const = 0;
  // The equipment block; the bytes taken.
  virtual uint32_t setEquipData(const uint8_t* bytes, uint32_t length) = 0;
  virtual void setEquipShowSet(uint8_t set, int32_t refresh, int32_t flag, uint32_t id) = 0;
  virtual void setModelVariant(int32_t variant) = 0;

  virtual void setPosition(const orvix::math::Vector3f& position) = 0;
  virtual const orvix::math::Vector3f& position() const = 0;
  // The facing, at once (setDirection) or as the character turns (SetDir);
  // a direction without a horizontal part or not finite is ignored.
  virtual void setDirection(const orvix::math::Vector3f& direction) = 0;
  virtual void SetDir(const orvix::math::Vector3f& direction) = 0;
  virtual const orvix::math::Vector3f& direction() const = 0;
  // Turns the facing around the vertical axis.
  virtual void turn(float radians) = 0;
  virtual void setAction(int32_t action, int32_t flag) = 0;
  virtual void update(float seconds) = 0;
  // Whether the ray meets the figure, and how far along it; a hidden
  // figure is never met.
  virtual bool checkPositionCollision(const orvix::math::Vector3f& origin,
                                      const orvix::math::Vector3f& direction, float& distance) = 0;
  virtual void setHighlight(bool on) = 0;

  // The actor whose scripts build the figure's model and take its look
  // colours from the next look on (null: the figure builds and keeps them
  // itself). The actor outlives the figure, or is set back to null first.
  virtual void setModelActor(ActorLua*) {}

  // The actor's battle state, equipment components and look colours.
  virtual void setBattleState(bool first, bool second) = 0;
  virtual bool equip(int32_t position, int32_t component) = 0;
  virtual void setHairColor(const orvix::math::Vector4f& colour) = 0;
  virtual void setSkinColor(const orvix::math::Vector4f& colour) = 0;
  virtual void setEyeColor(const orvix::math::Vector4f& colour) = 0;
};

class CClientCharBase;

class ClientCharFactory {
 public:
  using Maker = std::function<std::unique_ptr<ClientCharFigure>(ClientCharKind kind)>;

  // The character class of the kind, of the creation kind given (the
  // NPC and the mercenary live in the world only; a pet of this kind is
  // a pet, not a lansquenet). A value outside the kinds makes a player.
  // The vehicle's class lives above the characters: the game makes its
  // vehicles itself, and the vehicle kind gives null with an Error line.
  static std::unique_ptr<CClientCharBase> makeCharacter(ClientCharKind kind, int32_t createKind);

  // The kind's maker; an empty one gives the kind the default again.
  static void setMaker(ClientCharKind kind, Maker maker);
  // A figure of the kind from its maker.
  static std::unique_ptr<ClientCharFigure> make(ClientCharKind kind);
  // The default: a display figure of the kind.
  static std::unique_ptr<ClientCharFigure> makeDefault(ClientCharKind kind);
};

}  // namespace client::characters
