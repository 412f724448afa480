// The effect table's manager point on SEMgr, the view's effects step, the
// game's effect group, the display figures' model rebuild and the ground
// polygons' height.
#include "client/shell/effects_wiring.h"

#include <tinyxml.h>

#include <string_view>

#include "client/characters/display_figure.h"
#include "client/data/effect_res.h"
#include "client/game/world/game.h"
#include "client/view/view_services.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/effects/nunderpolygon.h"
#include "orvix/engine/effects/se_mgr.h"

namespace client::shell {

namespace {

using orvix::engine::Character;
using orvix::engine::SEMgr;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using Node = orvix::engine::Node;

// The table hands characters over as their link nodes.
Character* characterOf(Node* link) { return dynamic_cast<Character*>(link); }

// Passes the effect table's calls on to the SEMgr singleton and holds no state of its own. Links
// arrive as plain nodes and are cast to characters on the way; a null link or one that is no
// character becomes a null character. The ids that SEMgr returns go back unchanged, and callers
// use the same ids later to set the arrival effect, matrix or life, or to remove the effect.
class TableEffects : public cvdata::EffectManager {
 public:
  cvdata::NodeRef LoadEffectNode(const TiXmlElement& element) override {
    // TinyXML copies the element with its attributes and children, so the loader sees the full
    // subtree and the table's own element stays unchanged. The copy ends with this call.
    TiXmlElement copy(element);  // the scene loader reads a mutable element
    return SEMgr::instance().LoadEffectNode(&copy);
  }
  int32_t insertEffect(Node* node, const Matrix44f& world, float life, orvix::engine::Group* parent,
                       Node* follow, float followSpeed) override {
    return SEMgr::instance().insertEffect(node, &world, life, parent, follow, followSpeed);
  }
  int32_t AddAttach(Node* node, Node* link, const std::string& bone, float scale, float life,
                    const Matrix44f* offset, bool attach, int32_t second) override {
    // The last argument becomes a flag here: any nonzero value counts as true.
    return SEMgr::instance().AddEffectToBone(node, characterOf(link), bone.c_str(), scale, life,
                                             offset, attach, second != 0);
  }
  // A link node that is a character gives its bone; any other link node is
  // the start or the target itself.
  int32_t AddEmission(Node* node, Node* sourceLink, const std::string& sourceBone, Node* targetLink,
                      const std::string& targetBone, float speed, float scale, float life,
                      float acceleration, const Vector3f& muzzleVelocity, float accelerateDelay,
                      Character* sourceModel, Character* targetModel) override {
    // A model given outright wins over the link, which is then not looked at for this end. The
    // target below follows the same rule.
    Character* source = sourceModel != nullptr ? sourceModel : characterOf(sourceLink);
    Character* target = targetModel != nullptr ? targetModel : characterOf(targetLink);
    // Each end goes over as a character or as a bare node, not both. With a character as source
    // and a plain node as target, the source node argument is null and the target node argument
    // carries the link.
    return SEMgr::instance().AddEmission(node, source, sourceBone, target, targetBone, speed, scale,
                                         life, acceleration, &muzzleVelocity, accelerateDelay,
                                         source == nullptr ? sourceLink : nullptr,
                                         target == nullptr ? targetLink : nullptr);
  }
  int32_t AddEmissionToDir(Node* node, Node* link, const std::string& bone, const Vector3f& dir,
                           float speed, float scale, float life, float gravity,
                           bool useBoneAxis) override {
    return SEMgr::instance().AddEmissionToDir(node, characterOf(link), bone, dir, speed, scale,
                                              life, gravity, useBoneAxis);
  }
  int32_t AddEmissionToPos(Node* node, Node* link, const std::string& bone, const Vector3f& pos,
                           float speed, float scale, float life, float gravity) override {
    return SEMgr::instance().AddEmissionToPos(node, characterOf(link), bone, pos, speed, scale,
                                              life, gravity);
  }
  int32_t AddChannel(Node* node, Node* sourceLink, const std::string& sourceBone, Node* targetLink,
                     const std::string& targetBone, float scale, float life) override {
    // Unlike the emission above, there is no bare node to fall back on: an end whose link is no
    // character reaches the manager as null.
    return SEMgr::instance().AddChannel(node, characterOf(sourceLink), sourceBone,
                                        characterOf(targetLink), targetBone, scale, life);
  }
  int32_t AddChannelToPos(Node* node, Node* link, const std::string& bone, const Vector3f& vector,
                          float speed, float scale, float life, float gravity,
                          bool followBoneAxis) override {
    return SEMgr::instance().AddChannelToPos(node, characterOf(link), bone, vector, speed, scale,
                                             life, gravity, followBoneAxis);
  }
  // The position goes in as the direction and comes back as the hit point.
  bool CalcCollidePosition(int32_t, Node* link, const std::string& bone, Vector3f& position,
                           float speed, float gravity, bool useBoneAxis, int32_t) override {
    // Room for values the manager's call asks for; they are dropped when this method returns.
    float coefficients[3] = {0.0f, 0.0f, 0.0f};
    // The result gets its own variable because position is still being read as the direction in
    // the same call. It also leaves the caller's position unchanged when the call returns false.
    Vector3f hit = position;
    if (!SEMgr::instance().CalcCollidePosition(hit, characterOf(link), bone, position, speed,
                                               gravity, useBoneAxis, coefficients))
      return false;
    position = hit;
    return true;
  }
  void SetArriveEffect(int32_t id, Node* node, float scale, float life, bool stick) override {
    SEMgr::instance().SetHitEffect(id, node, scale, life, stick);
  }
  void SetCollideEffect(int32_t id, const std::string& name, float life) override {
    SEMgr::instance().SetCollideEffect(id, name, life);
  }
  void Remove(int32_t id, float fade) override { SEMgr::instance().Remove(id, fade); }
  void SetEffectMatrix(int32_t id, const Matrix44f& world) override {
    SEMgr::instance().SetTransform(id, world);
  }
  void SetEffectLife(int32_t id, float seconds) override {
    SEMgr::instance().SetLifetime(id, seconds);
  }
};

// The effect root the view gave the manager; the game hands over its own
// group while it runs and the manager goes back to this one after.
orvix::utils::AutoRef<Node>& viewEffectRoot() {
  // Made on first use and held by reference count, so the view's root stays alive while a game's
  // group stands in for it.
  static orvix::utils::AutoRef<Node> root;
  return root;
}

// Handles two SEMgr operations itself, both answering 0, and passes everything else to the
// fallback point with its arguments unchanged.
int64_t AnswerGameEffects(std::string_view name, std::string_view operation, int64_t value) {
  if (name == "SEMgr" && operation == "setEffectGroup") {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    // Without a game or its effect node the current root stays, and the answer is still 0.
    if (game != nullptr && game->m_lpNodeEffect != nullptr)
      SEMgr::instance().SetRoot(game->m_lpNodeEffect.get());
    return 0;
  }
  if (name == "SEMgr" && operation == "reset") {
    // Effects are cleared before the root changes, so the clearing still runs under the game's
    // group.
    SEMgr::instance().clear();
    SEMgr::instance().SetRoot(viewEffectRoot().get());
    return 0;
  }
  // Static, so the same point object serves all unhandled calls.
  static cvgame::world::GamePoint notThereYet("GameEffects");
  return notThereYet.call(name, operation, value);
}

}  // namespace

// The object lives until the process ends, so the pointer registered in WireEffects stays valid.
cvdata::EffectManager& ClientEffectManager() {
  static TableEffects effects;
  return effects;
}

// Registers the manager, the game's effect point and the model hook at once, but only stores the
// view's step: the root, sound and ground height are set when the view calls installEffects.
void WireEffects(client::view::ViewServices& services) {
  orvix::engine::InstallEffectsStartHooks();
  cvdata::SetEffectManager(&ClientEffectManager());
  cvgame::world::gamePoints().effects.set(&AnswerGameEffects);
  // A look change's new model takes over the effects on the old one's bones.
  client::characters::DisplayFigure::setModelReplacedPoint(
      [](Character* oldModel, Character* newModel) {
        SEMgr::instance().replaceCharacter(oldModel, newModel);
      });
  services.installEffects = [](orvix::engine::Node* effectRoot,
                               const client::view::EffectHooks& hooks) {
    SEMgr& manager = SEMgr::instance();
    // Remembered here as well as set on the manager, because the reset operation reads it to
    // return from the game's group.
    viewEffectRoot() = effectRoot;
    manager.SetRoot(effectRoot);
    // The hook is copied into the callback, which outlives the hooks reference. An empty hook
    // means silence.
    manager.SetSoundCallback([sound = hooks.sound](const char* name, const float at[3]) {
      if (sound) sound(name, orvix::math::Vector3f(at[0], at[1], at[2]));
    });
    // The ground polygons follow the view's ground height.
    orvix::engine::Nunderpolygon::setHeightFunction(
        [ground = hooks.groundHeight](float x, float z, float reference) {
          // The argument order changes here: x 10, z 20 and reference 5 become ground(10, 5, 20).
          // With no ground hook the height is 0.
          return ground ? ground(x, reference, z) : 0.0f;
        });
  };
}

}  // namespace client::shell
