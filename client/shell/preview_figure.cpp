// The preview's characters over a client character and its display figure.
#include "client/shell/preview_figure.h"

#include <cmath>
#include <cstring>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_factory.h"
#include "client/characters/client_char_player.h"
#include "client/characters/display_figure.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"

namespace client::shell {

using client::characters::CClientCharBase;
using client::characters::ClientCharFigure;
using orvix::math::Vector3f;

namespace {

// The look-change window a new look opens, in seconds.
constexpr float kLookRefreshSeconds = 0.4f;

}  // namespace

// Borrows both objects: the owned pointers stay null, so the destructor frees neither, and the
// caller must keep both alive as long as this object. The figure's present look becomes the look
// to return to after a cosplay.
FigurePreviewCharacter::FigurePreviewCharacter(CClientCharBase& character, ClientCharFigure& figure)
    : character_(&character), figure_(&figure) {
  ownLook_ = static_cast<int32_t>(figure.getLook());
}

// Takes ownership of both, and neither may be null, as the figure is read at once. Members are
// initialised in the order the class declares them, so the owning pointers must be declared before
// the raw ones that are read from them.
FigurePreviewCharacter::FigurePreviewCharacter(std::unique_ptr<CClientCharBase> character,
                                               std::unique_ptr<ClientCharFigure> figure)
    : ownedCharacter_(std::move(character)),
      ownedFigure_(std::move(figure)),
      character_(ownedCharacter_.get()),
      figure_(ownedFigure_.get()) {
  ownLook_ = static_cast<int32_t>(figure_->getLook());
}

// The figure goes before its character, whose actor built its model.
FigurePreviewCharacter::~FigurePreviewCharacter() {
  // The figure lets go of its actor while the character still exists. For borrowed objects this
  // and both resets do nothing.
  if (ownedFigure_ != nullptr) ownedFigure_->setModelActor(nullptr);
  ownedFigure_.reset();
  ownedCharacter_.reset();
}

uint32_t FigurePreviewCharacter::charId() const { return character_->getDBID(); }
void FigurePreviewCharacter::setCharId(uint32_t id) { character_->setDBID(id); }
int32_t FigurePreviewCharacter::cosplayLook() const {
  return static_cast<int32_t>(character_->_nCosplayLook);
}

// Shared by setLook and cosplay. It puts a look on the figure and brings the character's config,
// refresh time and model pointers in line with it, but leaves ownLook_ and the cosplay fields to
// its callers.
void FigurePreviewCharacter::show(int32_t look, int32_t reload) {
  auto* display = dynamic_cast<client::characters::DisplayFigure*>(figure_);
  // Taken before setLook, as comparing the pointers afterwards is how a replaced model is noticed.
  // A figure that is not a DisplayFigure gives null and skips the model handover.
  const orvix::engine::Character* before = display != nullptr ? display->character() : nullptr;
  figure_->setLook(static_cast<uint32_t>(look), reload);
  character_->_pModelConfig = figure_->GetModelConfig();
  character_->_fModelRefreshTime = kLookRefreshSeconds;
  // A new model is the character's, loading until it has loaded.
  if (display != nullptr && display->character() != before) {
    orvix::engine::Character* model = display->character();
    // The old model has to be saved before _model is overwritten on the next line.
    character_->_modelPrev = character_->_model;
    character_->_model = model;
    character_->_bModelLoading = model != nullptr && !model->isLoaded() ? 1 : 0;
  }
}

// A negative look is ignored. ownLook_ follows only while no cosplay look is worn, so cosplay(0)
// returns to the last look set without one.
void FigurePreviewCharacter::setLook(int32_t look, int32_t reload) {
  if (look < 0) return;
  if (character_->_nCosplayLook == 0) ownLook_ = look;
  show(look, reload);
}

const uint8_t* FigurePreviewCharacter::lookInfo() const { return figure_->getLookInfo(); }

void FigurePreviewCharacter::setLookInfo(const uint8_t* info) {
  figure_->setLookInfo(info);
  // Copied back from the figure, not from the argument, so the character holds what the figure
  // really kept. The figure's buffer must be at least as long as the character's array.
  std::memcpy(character_->_lookInfo, figure_->getLookInfo(), sizeof character_->_lookInfo);
}

zephrin::Item* FigurePreviewCharacter::equipRecords() { return character_->getEquipArray(); }
uint8_t FigurePreviewCharacter::shownSet() const { return character_->_cShowEquipSet; }

void FigurePreviewCharacter::setEquipShowSet(uint8_t set, int32_t refresh, int32_t flag,
                                             uint32_t id) {
  character_->_cShowEquipSet = set;
  figure_->setEquipShowSet(set, refresh, flag, id);
}

// The character's equipment records are the source: the item ID at this position is put on the
// figure. The other two arguments have no effect here.
void FigurePreviewCharacter::refreshEquip(int32_t position, int32_t, uint32_t) {
  if (position < 0 || position >= client::characters::kEquipCount) return;
  figure_->equip(position, static_cast<int32_t>(character_->getEquipArray()[position].nID));
}

int32_t FigurePreviewCharacter::displayForm() const { return character_->_nModelVariant; }

// Forms 0 to 6 are accepted; anything else leaves both the character and the figure unchanged.
void FigurePreviewCharacter::setDisplayForm(int32_t form) {
  if (form < 0 || form > 6) return;
  character_->_nModelVariant = form;
  figure_->setModelVariant(form);
}

int32_t FigurePreviewCharacter::charType() const { return character_->getType(); }

void FigurePreviewCharacter::resetLookState() {
  character_->_bModelFlag = 1;
  character_->_fModelRefreshTime = kLookRefreshSeconds;
}

// Look 0 takes the cosplay off. With an own look of 3, cosplay(50, 1) shows 50 and a later
// cosplay(0, 0) shows 3 again. Asking for the look already worn returns early, so a different flag
// alone changes nothing.
void FigurePreviewCharacter::cosplay(int32_t look, int32_t flag) {
  if (look < 0) return;
  const int32_t worn = static_cast<int32_t>(character_->_nCosplayLook);
  if (look == worn) return;
  character_->_nCosplayLook = static_cast<uint32_t>(look);
  character_->_bCosplayActive = flag != 0 ? 1 : 0;
  show(look != 0 ? look : ownLook_, 1);
}

orvix::engine::Node* FigurePreviewCharacter::modelNode() { return figure_->node(); }
Vector3f FigurePreviewCharacter::direction() const { return figure_->direction(); }

void FigurePreviewCharacter::setDirection(const Vector3f& direction) {
  figure_->setDirection(direction);
  // The character gets the direction read back from the figure, so the two agree even if the
  // figure adjusted what it was given.
  character_->setDirection(figure_->direction());
}

void FigurePreviewCharacter::SetDir(const Vector3f& direction) {
  figure_->SetDir(direction);
  character_->setDirection(figure_->direction());
}

void FigurePreviewCharacter::setAction(int32_t action, int32_t flag) {
  character_->setAction(action, flag);
  figure_->setAction(action, flag);
}

// True while the model is marked as loading or the refresh time is still above a tiny tolerance,
// which keeps a float remainder from counting as a change.
bool FigurePreviewCharacter::lookChanging() const {
  return character_->_bModelLoading != 0 || character_->_fModelRefreshTime > 0.000001f;
}

float FigurePreviewCharacter::widthValue() const {
  const client::characters::CharModelConfig* look = figure_->GetModelConfig();
  if (look == nullptr) return 0.0f;
  // The absolute value keeps the width positive for a mirrored model: a scale of -1.2 gives 1.2
  // times kFigureWidth. Without a config the width is 0.
  return client::characters::kFigureWidth * std::fabs(look->_vScale3[0]);
}

float FigurePreviewCharacter::heightValue() const {
  const client::characters::CharModelConfig* look = figure_->GetModelConfig();
  if (look == nullptr) return 0.0f;
  // A config height of 0 or less means the default height. A height of 2.0 with a vertical scale
  // of 1.5 gives 3.0.
  const float height =
      look->_fHeight > 0.0f ? look->_fHeight : client::characters::kFigureDefaultHeight;
  return height * std::fabs(look->_vScale3[1]);
}

void FigurePreviewCharacter::update(float dt, int32_t flag) {
  character_->update(dt, flag, 0);
  // A refresh time that has dropped below zero is put back to exactly 0.
  if (character_->_fModelRefreshTime < 0.0f) character_->_fModelRefreshTime = 0.0f;
  figure_->update(dt);
}

std::unique_ptr<PreviewCharacter> MakePreviewFigure() {
  auto character =
      std::make_unique<client::characters::CClientCharPlayer>(client::characters::kCreatePreview);
  character->luaInitialize();
  std::unique_ptr<ClientCharFigure> figure =
      client::characters::ClientCharFactory::make(client::characters::ClientCharKind::Player);
  if (figure == nullptr) return nullptr;
  // The figure keeps working with this raw pointer after the move below, since moving a unique_ptr
  // does not move the character itself. If no figure was made, the early return frees the
  // character.
  figure->setModelActor(character.get());
  return std::make_unique<FigurePreviewCharacter>(std::move(character), std::move(figure));
}

}  // namespace client::shell
