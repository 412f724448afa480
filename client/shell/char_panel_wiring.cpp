// The character panel's ties to the client: the dialogs' preview over the
// character preview, with the shown character read as the preview's
// source (the item mall frames, turns and animates it itself); the panel's HP and MP refresh for
// the skill book; the item functions' refresh of the player's HP and MP.
#include "client/shell/char_panel_wiring.h"

#include <array>

#include "client/bindings/item_functions.h"
#include "client/characters/client_char_base.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/shell/char_preview.h"
#include "client/shell/dialog_portrait.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"

namespace client::shell {

namespace {

using client::characters::CClientCharBase;

// A character as the preview's source: the preview only reads its look,
// equipment and kind; it never changes a source, so the setters do nothing.
class CharacterSource : public PreviewCharacter {
 public:
  explicit CharacterSource(CClientCharBase& character) : character_(&character) {}

  uint32_t charId() const override { return character_->getDBID(); }
  void setCharId(uint32_t) override {}
  int32_t ownLook() const override { return static_cast<int32_t>(character_->getLook()); }
  int32_t cosplayLook() const override { return static_cast<int32_t>(character_->_nCosplayLook); }
  void setLook(int32_t, int32_t) override {}
  const uint8_t* lookInfo() const override { return character_->_lookInfo; }
  void setLookInfo(const uint8_t*) override {}
  zephrin::Item* equipRecords() override { return character_->getEquipArray(); }
  uint8_t shownSet() const override { return character_->_cShowEquipSet; }
  void setEquipShowSet(uint8_t, int32_t, int32_t, uint32_t) override {}
  void refreshEquip(int32_t, int32_t, uint32_t) override {}
  int32_t displayForm() const override { return character_->_nModelVariant; }
  void setDisplayForm(int32_t) override {}
  int32_t charType() const override { return character_->getType(); }
  void resetLookState() override {}
  void cosplay(int32_t, int32_t) override {}
  orvix::engine::Node* modelNode() override { return nullptr; }
  orvix::math::Vector3f direction() const override { return {0, 0, 1}; }
  void setDirection(const orvix::math::Vector3f&) override {}
  void SetDir(const orvix::math::Vector3f&) override {}
  void setAction(int32_t, int32_t) override {}
  bool lookChanging() const override { return false; }
  float widthValue() const override { return 0.0f; }
  float heightValue() const override { return 0.0f; }
  void update(float, int32_t) override {}
  void setAnimationTime(double) override {}

 private:
  CClientCharBase* character_;
};

class DialogCharPreview : public cvgame::CharPreviewView {
 public:
  DialogCharPreview(orvix::engine::NodeContainerV& control, CClientCharBase& character)
      : source_(character) {
    preview_.attach(&control, &source_);
  }
  void advance(float seconds) override {
    if (!paused_) preview_.update(seconds);
  }
  void setTurn(bool left, bool right) override { preview_.setTurn(left, right); }
  void pause() override { paused_ = true; }
  void resume() override {
    paused_ = false;
    preview_.refresh();
  }

  void putOwnLook() override { preview_.putSourceLook(); }
  // The figure's base point (its feet at the origin) and its half extents
  // from the look's pick box; zeros without a figure.
  std::array<float, 6> modelValues() const override {
    const PreviewCharacter* figure = preview_.figure();
    if (figure == nullptr) return {};
    const float halfWidth = figure->widthValue() * 0.5f;
    return {0.0f, 0.0f, 0.0f, halfWidth, figure->heightValue() * 0.5f, halfWidth};
  }
  bool lookChanging() const override {
    const PreviewCharacter* figure = preview_.figure();
    return figure != nullptr && figure->lookChanging();
  }
  void turnBy(float radians) override { preview_.turnBy(radians); }
  void playAction(int32_t action) override { preview_.playAction(action); }
  void setOrthoBox(float left, float right, float bottom, float top, float nearPlane,
                   float farPlane) override {
    preview_.setOrthoBox({left, right, bottom, top, nearPlane, farPlane});
  }
  void lookFrom(const std::array<float, 3>& eye, const std::array<float, 3>& at) override {
    preview_.lookFrom(orvix::math::Vector3f(eye[0], eye[1], eye[2]),
                      orvix::math::Vector3f(at[0], at[1], at[2]));
  }

 private:
  // The source lives as long as the preview that reads it.
  CharacterSource source_;
  CCharPreview preview_;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<cvgame::CharPreviewView> MakeDialogCharPreview(orvix::engine::Widget* control,
                                                               CClientCharBase* character) {
  auto* node = control != nullptr ? dynamic_cast<orvix::engine::NodeContainerV*>(control->getNode())
                                  : nullptr;
  if (node == nullptr || character == nullptr) return nullptr;
  return std::make_unique<DialogCharPreview>(*node, *character);
}

cvgame::ShellViews ClientShellViews() {
  cvgame::ShellViews views;
  views.charPreview = &MakeDialogCharPreview;
  views.portrait = &MakeDialogPortrait;
  return views;
}

void WireCharacterPanel() {
  using client::dialogs::CDlgEquip;
  client::dialogs::Neighbours().characterPanel.refreshHpMp = [] {
    if (CDlgEquip* equip = CDlgEquip::existing()) equip->refreshUserHPMP(false);
  };
  // The scripts' argument is the flag that skips the maxima.
  cvbind::itemScriptPoints().refreshUserHPMP = [](int32_t argument) {
    if (CDlgEquip* equip = CDlgEquip::existing()) equip->refreshUserHPMP(argument != 0);
  };
}

}  // namespace client::shell
