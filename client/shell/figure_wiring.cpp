// The screens' figures from the client character factory.
#include "client/shell/figure_wiring.h"

#include <cmath>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_factory.h"
#include "client/shell/select_scene_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"

namespace client::shell {

using client::characters::ClientCharFactory;
using client::characters::ClientCharFigure;
using client::characters::ClientCharKind;
using orvix::math::Vector3f;

namespace {

// A figure hung under a group for as long as the screen keeps it.
class HungFigure {
 public:
  // Takes over the figure and hangs its node under the group. The figure must not be null, while a
  // null group is allowed and simply leaves the node unhung. The body reads figure_ and not the
  // parameter, which is already empty after the move. A node is appended here and nowhere else, so
  // a figure without a node at this moment stays out of the group.
  HungFigure(std::unique_ptr<ClientCharFigure> figure, orvix::engine::Group* group)
      : figure_(std::move(figure)), group_(group) {
    if (group_ != nullptr && figure_->node() != nullptr)
      group_->append(orvix::engine::Group::NodeRef(figure_->node()));
  }
  // The body runs before the members are destroyed, so figure_ can still name the node that must
  // leave the group. The tests mirror the constructor's, so a node that was not hung for want of a
  // group is not removed either.
  ~HungFigure() {
    if (group_ != nullptr && figure_->node() != nullptr)
      group_->remove(orvix::engine::Group::NodeRef(figure_->node()));
  }
  // Appending and removing must stay paired, one object to one hung node. The declared destructor
  // also rules out an implicit move, so displays are built in place and handed around by pointer.
  HungFigure(const HungFigure&) = delete;
  HungFigure& operator=(const HungFigure&) = delete;

  ClientCharFigure& figure() { return *figure_; }

 private:
  std::unique_ptr<ClientCharFigure> figure_;
  orvix::utils::AutoRef<orvix::engine::Group> group_;
};

// A role's figure on the select screen. It passes calls through to the figure in hung_, whose
// destruction takes the node out of the group.
class RoleDisplay : public RoleFigure {
 public:
  RoleDisplay(std::unique_ptr<ClientCharFigure> figure, orvix::engine::Group* group)
      : hung_(std::move(figure), group) {}
  // Drives the same switch that MakeRoleFigure turns off, so a new role figure waits for
  // setShown(true).
  void setShown(bool shown) override { figure().setPetShowVisible(shown, 0); }
  void setDirection(float x, float y, float z) override { figure().setDirection({x, y, z}); }
  void turn(float radians) override { figure().turn(radians); }
  void update(float seconds) override { figure().update(seconds); }
  // The idle action belongs to the look, so it is read from the model config on each call. A
  // figure without a config plays action 0.
  void playIdle() override {
    const client::characters::CharModelConfig* look = figure().GetModelConfig();
    figure().setAction(look != nullptr ? look->_nIdleAction : 0, 0);
  }

 private:
  ClientCharFigure& figure() { return hung_.figure(); }
  HungFigure hung_;
};

class NewCharDisplay : public NewCharFigure {
 public:
  NewCharDisplay(std::unique_ptr<ClientCharFigure> figure, orvix::engine::Group* group,
                 PickRay pickRay)
      : hung_(std::move(figure), group), pickRay_(std::move(pickRay)) {}
  // Negative ids are dropped before the cast, which would turn -1 into 4294967295 and ask for that
  // look.
  void setLook(int32_t lookId) override {
    if (lookId >= 0) figure().setLook(static_cast<uint32_t>(lookId), 1);
  }
  // The choice joins the look record; the colours go to the figure.
  void applyChoice(LookChoice kind, uint8_t index, bool) override {
    // kind indexes the seven-byte record below, so this range test is what keeps the write inside
    // it. kChoiceCount must therefore not exceed 7.
    if (kind < 0 || kind >= kChoiceCount) return;
    uint8_t record[7] = {};
    // setLookInfo takes the whole record, so the current seven bytes are copied first and one is
    // replaced. Writing index 3 into kind 1, for example, leaves the other six choices as they
    // were.
    std::copy(figure().getLookInfo(), figure().getLookInfo() + 7, record);
    record[kind] = index;
    figure().setLookInfo(record);
    const client::characters::CharModelConfig* look = figure().GetModelConfig();
    // Without a config the choice is already in the record, but there is no colour table to read
    // from.
    if (look == nullptr) return;
    // Looks the index up in one colour table. With five options, index 4 gives the last one and
    // index 5 gives false, which leaves the figure's colour unchanged although the record holds
    // the new index.
    const auto colour = [index](const std::vector<client::characters::ColorOption>& options,
                                orvix::math::Vector4f& out) {
      if (index >= options.size()) return false;
      const client::characters::ColorOption& o = options[index];
      out = orvix::math::Vector4f(o.r, o.g, o.b, o.a);
      return true;
    };
    // Filled only when the lookup succeeds, and read only then. A kind that is none of the three
    // colours changes the record alone.
    orvix::math::Vector4f value;
    if (kind == kChoiceHairColor && colour(look->_detail.hairColors, value))
      figure().setHairColor(value);
    if (kind == kChoiceSkinColor && colour(look->_detail.skinColors, value))
      figure().setSkinColor(value);
    if (kind == kChoiceEyeColor && colour(look->_detail.eyeColors, value))
      figure().setEyeColor(value);
  }
  void resetAction() override { figure().setAction(0, 0); }
  void equip(int32_t position, int32_t item) override { figure().equip(position, item); }
  void setBattleState(int32_t first, int32_t second) override {
    figure().setBattleState(first != 0, second != 0);
  }
  void playAction(int32_t action) override { figure().setAction(action, 0); }
  void setPosition(const Vector3f& position) override { figure().setPosition(position); }
  void update(float seconds) override { figure().update(seconds); }
  void turn(float radians) override { figure().turn(radians); }
  // The two integer arguments are ignored, as the ray comes from pickRay_. A missing PickRay or
  // one that refuses counts as no hit, and distance is then left untouched.
  bool pickDistance(int32_t, int32_t, float& distance) override {
    Vector3f origin, direction;
    if (!pickRay_ || !pickRay_(origin, direction)) return false;
    return figure().checkPositionCollision(origin, direction, distance);
  }
  void setHighlight(bool on) override { figure().setHighlight(on); }

 private:
  ClientCharFigure& figure() { return hung_.figure(); }
  HungFigure hung_;
  PickRay pickRay_;
};

}  // namespace

// Builds a role's figure from its server entry, or returns null when the factory makes none.
std::unique_ptr<RoleFigure> MakeRoleFigure(const cvgame::msg::RoleEntry& role,
                                           orvix::engine::Group* group) {
  std::unique_ptr<ClientCharFigure> figure = ClientCharFactory::make(ClientCharKind::Player);
  if (figure == nullptr) return nullptr;
  const cvgame::msg::RoleRecord& record = role.record;
  figure->setName(cvgame::msg::fieldText(record.name, sizeof record.name));
  // Taken before the move below. Moving the unique_ptr changes the owner and not the object's
  // address, so the reference stays good as long as display lives.
  ClientCharFigure& made = *figure;
  auto display = std::make_unique<RoleDisplay>(std::move(figure), group);
  made.setLook(record.look, 1);
  // The same seven-byte layout that NewCharDisplay::applyChoice edits: four look fields, then
  // lookField5 at index 4, and zeros in the last two places.
  const uint8_t info[7] = {record.lookFields[0],
                           record.lookFields[1],
                           record.lookFields[2],
                           record.lookFields[3],
                           record.lookField5,
                           0,
                           0};
  made.setLookInfo(info);
  made.setPetShowVisible(false, 0);
  made.setEquipData(role.equip.data(), static_cast<uint32_t>(role.equip.size()));
  made.setEquipShowSet(record.equipSet, 1, 0, record.roleId);
  made.setModelVariant(0);
  return display;
}

// Only the position is taken from the entry. No look is set here, so the caller chooses one
// through setLook.
std::unique_ptr<NewCharFigure> MakeNewCharFigure(const NewCharClass& entry,
                                                 orvix::engine::Group* group, PickRay pickRay) {
  std::unique_ptr<ClientCharFigure> figure = ClientCharFactory::make(ClientCharKind::Player);
  if (figure == nullptr) return nullptr;
  figure->setPosition(entry.position);
  return std::make_unique<NewCharDisplay>(std::move(figure), group, std::move(pickRay));
}

orvix::utils::AutoRef<orvix::engine::Node> MakePortraitModel(uint32_t lookId) {
  std::unique_ptr<ClientCharFigure> figure = ClientCharFactory::make(ClientCharKind::Player);
  // A look that cannot be set gives null, so the caller gets no model instead of an empty one.
  if (figure == nullptr || !figure->setLook(lookId, 1)) return nullptr;
  // The node keeps its model when the figure goes.
  return orvix::utils::AutoRef<orvix::engine::Node>(figure->node());
}

// Gives the camerapos text of a look, loading the config table on first use. False means the look
// is unknown and camerapos is untouched; a known look without the attribute gives true and an
// empty text.
bool PortraitLookEntry(uint32_t lookId, std::string& camerapos) {
  if (!client::characters::CharModelConfigLoaded()) client::characters::LoadCharModelConfig();
  const client::characters::CharModelConfig* look = client::characters::GetModelConfig(lookId);
  if (look == nullptr) return false;
  const char* text = look->_xmlNode.Attribute("camerapos");
  camerapos = text != nullptr ? text : "";
  return true;
}

// The lambda keeps a reference to the view, so the view must outlive the select screen's services.
// The group is looked up each time a figure is made, not once at wiring time.
void WireFigures(client::view::MyView& view) {
  CSelect::services().makeFigure = [&view](const cvgame::msg::RoleEntry& role) {
    return MakeRoleFigure(role, SelectFigureGroup(view));
  };
  PortraitServices portrait;
  portrait.lookEntry = &PortraitLookEntry;
  portrait.makeModel = &MakePortraitModel;
  CPortrait3d::SetServices(std::move(portrait));
}

// The returned function reads the view's ray at each call and holds the view by reference, so it
// must not be used after the view is gone.
PickRay ViewPickRay(client::view::MyView& view) {
  return [&view](Vector3f& origin, Vector3f& direction) {
    const client::view::Ray& ray = view.pickRay();
    const float length =
        std::sqrt(ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y +
                  ray.direction.z * ray.direction.z);
    // Refuses a ray without a usable direction. The finite test is needed for NaN, which would
    // pass the comparison with 1e-6. The direction goes out unscaled: (0, 3, 4) has length 5 and
    // is handed on as it is.
    if (!std::isfinite(length) || length < 1e-6f) return false;
    origin = ray.origin;
    direction = ray.direction;
    return true;
  };
}

}  // namespace client::shell
