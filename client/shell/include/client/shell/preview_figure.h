#pragma once
// The character preview's characters over the client's own: a client
// character with its display figure, as the preview reads a source and
// drives its figure. The character holds what the game knows of it (its
// id, kind, equipment records and shown set, cosplay look, model variant
// and look-change window); the figure shows the look and carries the node.
// The preview's own figure is a player character made for the preview,
// whose actor scripts build its model. Main thread only.
#include <memory>

#include "client/shell/char_preview.h"

namespace client::characters {
class CClientCharBase;
class ClientCharFigure;
}  // namespace client::characters

namespace client::shell {

class FigurePreviewCharacter : public PreviewCharacter {
 public:
  // Over a character and its figure that others own and keep while this
  // lives.
  FigurePreviewCharacter(client::characters::CClientCharBase& character,
                         client::characters::ClientCharFigure& figure);
  // Owning both.
  FigurePreviewCharacter(std::unique_ptr<client::characters::CClientCharBase> character,
                         std::unique_ptr<client::characters::ClientCharFigure> figure);
  ~FigurePreviewCharacter() override;

  uint32_t charId() const override;
  void setCharId(uint32_t id) override;
  // The look shown without a cosplay look, and the cosplay look (0 none).
  int32_t ownLook() const override { return ownLook_; }
  int32_t cosplayLook() const override;
  // Shows the look; without a cosplay look in force it is the own look. A
  // negative look is refused.
  void setLook(int32_t look, int32_t reload) override;
  const uint8_t* lookInfo() const override;
  void setLookInfo(const uint8_t* info) override;
  zephrin::Item* equipRecords() override;
  uint8_t shownSet() const override;
  void setEquipShowSet(uint8_t set, int32_t refresh, int32_t flag, uint32_t id) override;
  // The figure keeps the record's item at its position (0..27).
  void refreshEquip(int32_t position, int32_t refresh, uint32_t id) override;
  // The model variant.
  int32_t displayForm() const override;
  void setDisplayForm(int32_t form) override;
  // The character's kind (1 for players and the local player).
  int32_t charType() const override;
  // The look-change window opens again.
  void resetLookState() override;
  // A cosplay look over the own look, or (0) the own look again.
  void cosplay(int32_t look, int32_t flag) override;
  orvix::engine::Node* modelNode() override;
  orvix::math::Vector3f direction() const override;
  void setDirection(const orvix::math::Vector3f& direction) override;
  void SetDir(const orvix::math::Vector3f& direction) override;
  void setAction(int32_t action, int32_t flag) override;
  // A model still loading or the look-change window still open.
  bool lookChanging() const override;
  // The pick box of the look: 0.6 wide and the look's height (1.8 without
  // one), scaled by the look; 0 without a look.
  float widthValue() const override;
  float heightValue() const override;
  // The character's frame update (which runs the look-change window down),
  // then the figure's.
  void update(float dt, int32_t flag) override;
  void setAnimationTime(double seconds) override { animationTime_ = seconds; }
  double animationTime() const { return animationTime_; }

  client::characters::CClientCharBase& character() { return *character_; }
  client::characters::ClientCharFigure& figure() { return *figure_; }

 private:
  // Shows the look on the figure and opens the look-change window.
  void show(int32_t look, int32_t reload);

  std::unique_ptr<client::characters::CClientCharBase> ownedCharacter_;
  std::unique_ptr<client::characters::ClientCharFigure> ownedFigure_;
  client::characters::CClientCharBase* character_;
  client::characters::ClientCharFigure* figure_;
  int32_t ownLook_ = 0;
  double animationTime_ = 0.0;
};

// The preview's own figure: a player character made for the preview
// (creation kind 2) with its actor table initialised, and a player figure
// of the factory whose model the character's actor scripts build.
std::unique_ptr<PreviewCharacter> MakePreviewFigure();

}  // namespace client::shell
