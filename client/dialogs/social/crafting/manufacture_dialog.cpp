// The manufacture window's controls, its count field and the entry points
// the running client calls.
#include "client/dialogs/social/crafting/manufacture_dialog.h"

#include <string>

#include "client/data/recipe.h"
#include "manufacture_calls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using namespace manufacture;

namespace {

using orvix::utils::AutoRef;

// Binds the window's named controls to the make logic held in work_ and keeps the count field and
// work_.countText in step. onInitDlg looks the controls up once; the typed accessors then cast
// them on each use and give null for a control that is absent or of another class. Steps that may
// read or change the count go through withCountField. The static entry points at the end forward
// to the single window: two use Instance(), the others use existing() and do nothing when it
// returns null.
constexpr uint16_t kMeleeSmith = 201;
constexpr uint16_t kTailor = 204;

AutoRef<orvix::engine::Widget> control(orvix::engine::CDlgBase& dialog, const std::string& name) {
  return AutoRef<orvix::engine::Widget>(dialog.findCtrl(name.c_str()));
}

// dynamic_cast turns an empty handle or a widget of another class into null, which is why callers
// test the result before using it.
template <class Control>
Control* as(const AutoRef<orvix::engine::Widget>& widget) {
  return dynamic_cast<Control*>(widget.get());
}

}  // namespace

CDlgManufacture::~CDlgManufacture() = default;

bool CDlgManufacture::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgManufacture::onInitDlg() {
  professionCell_ = control(*this, "manufacture.cell.profession");
  professionName_ = control(*this, "manufacture.label.professionname");
  level_ = control(*this, "manufacture.statictext.professionlevel");
  exp_ = control(*this, "manufacture.progressbar.exp");
  // The control names end in a number counted from 0, and that number is also the value the rarity
  // filter is compared with. The class boxes below follow the same scheme.
  for (int32_t i = 0; i < kRarities; ++i) {
    rarities_[i] = control(*this, "manufacture.checkbox.reciperare" + std::to_string(i));
    if (auto* box = rarityBox(i)) box->setChecked(false);
  }
  for (int32_t i = 0; i < kClasses; ++i) {
    classes_[i] = control(*this, "manufacture.checkbox.recipeclasses" + std::to_string(i));
    if (auto* box = classBox(i)) box->setChecked(false);
  }
  list_ = control(*this, "manufacture.listbox.recipe");
  product_ = control(*this, "manufacture.cell.product");
  productName_ = control(*this, "manufacture.editlog.productname");
  count_ = control(*this, "manufacture.edit.productcount");
  if (orvix::engine::GUI_edit* field = countField()) {
    field->setEditMode(orvix::engine::kEditModeNumber);
    // Each edit of the text runs onCountTyped, which applies the limit while the user types.
    field->setTextChanged([this] { onCountTyped(); });
  }
  setCountFieldText(work_.countText);
  for (int32_t i = 0; i < kMaterials; ++i) {
    materials_[i] = control(*this, "manufacture.cell.material" + std::to_string(i));
    materialNames_[i] = control(*this, "manufacture.editlog.materialname" + std::to_string(i));
  }
  make_ = control(*this, "manufacture.button.make");
  makeAll_ = control(*this, "manufacture.button.makeall");
  if (!makeAll_)
    orvix::kernel::LogInfo(
        "[CDlgManufacture::onInitDlg] button 'manufacture.button.makeall' not found!\r\n");
  // The drawing code uses only item index 0 of these cells, so each is given room for one item.
  for (orvix::engine::GUI_cell* cell :
       {productCell(), as<orvix::engine::GUI_cell>(professionCell_)})
    if (cell != nullptr) cell->setItemCount(1);
  for (int32_t i = 0; i < kMaterials; ++i)
    if (orvix::engine::GUI_cell* cell = materialCell(i)) cell->setItemCount(1);
}

orvix::engine::GUI_listbox* CDlgManufacture::recipeList() const {
  return as<orvix::engine::GUI_listbox>(list_);
}
// The index is checked before the array is read, so an index out of range gives null just as a
// missing control does.
orvix::engine::GUI_checkbox* CDlgManufacture::rarityBox(int32_t index) const {
  return index >= 0 && index < kRarities ? as<orvix::engine::GUI_checkbox>(rarities_[index])
                                         : nullptr;
}
orvix::engine::GUI_checkbox* CDlgManufacture::classBox(int32_t index) const {
  return index >= 0 && index < kClasses ? as<orvix::engine::GUI_checkbox>(classes_[index])
                                        : nullptr;
}
orvix::engine::GUI_edit* CDlgManufacture::countField() const {
  return as<orvix::engine::GUI_edit>(count_);
}
orvix::engine::GUI_cell* CDlgManufacture::materialCell(int32_t index) const {
  return index >= 0 && index < kMaterials ? as<orvix::engine::GUI_cell>(materials_[index])
                                          : nullptr;
}
orvix::engine::Widget* CDlgManufacture::materialName(int32_t index) const {
  return index >= 0 && index < kMaterials ? materialNames_[index].get() : nullptr;
}
orvix::engine::GUI_cell* CDlgManufacture::productCell() const {
  return as<orvix::engine::GUI_cell>(product_);
}
orvix::engine::Widget* CDlgManufacture::productName() const { return productName_.get(); }
orvix::engine::GUI_progressbar* CDlgManufacture::expBar() const {
  return as<orvix::engine::GUI_progressbar>(exp_);
}

// Gives an empty string when the window has no count control; withCountField tests for the control
// itself, so that this doesn't wipe the stored text.
std::string CDlgManufacture::countFieldText() const {
  if (!count_) return std::string();
  count_->prepareCaption();
  return count_->getCaption();
}

void CDlgManufacture::setCountFieldText(const std::string& text) {
  if (count_) count_->setCaptionString(text);
}

// Passes the typed text through the work's limit and writes the field only if the limit changed
// it. With a maximum of 5, typing 9 turns the field to 5, while typing 3 leaves the field
// untouched.
void CDlgManufacture::onCountTyped() {
  work_.countText = countFieldText();
  work_.onCountTextChanged();
  if (work_.countText != countFieldText()) setCountFieldText(work_.countText);
}

// Copies the field into work_.countText, runs the step and copies the text back. Without the first
// copy the step would see an old count; without the last, a corrected count would stay hidden from
// the user.
void CDlgManufacture::withCountField(const std::function<void()>& step) {
  if (count_) work_.countText = countFieldText();
  step();
  setCountFieldText(work_.countText);
}

// The base call comes first because the draw methods return at once while the window is hidden.
// Changes made while it was hidden therefore appear here.
void CDlgManufacture::Show(bool show, bool withSound) {
  CDlgSingleton::Show(show, withSound);
  if (!show) return;
  drawProfession();
  drawRecipes();
  drawMaterials();
}

// Choosing the current profession again keeps the chosen recipe. A real change drops it, since it
// was looked up for the old profession, and enables the class filter for types 201 and 204 only.
void CDlgManufacture::chooseProfession(uint16_t profession) {
  if (profession == work_.profession) return;
  work_.profession = profession;
  work_.recipe = nullptr;
  work_.classFilterEnabled = profession == kMeleeSmith || profession == kTailor;
  drawProfession();
  drawRecipes();
}

// The profession is switched first, because that switch clears the chosen recipe and would undo
// the choice made below. A key that finds no recipe leaves the current choice alone. The final
// Show redraws everything, so it doesn't matter if the window was hidden until then.
void CDlgManufacture::open(uint32_t recipeKey, uint16_t profession) {
  chooseProfession(profession);
  const cvdata::ManufactureRecipeInfo* recipe =
      answer(services().recipeByKey, static_cast<const cvdata::ManufactureRecipeInfo*>(nullptr),
             recipeKey);
  if (recipe != nullptr && recipe != work_.recipe) {
    work_.recipe = recipe;
    drawMaterials();
  }
  Show(true, false);
}

void CDlgManufacture::make(bool all) {
  run(services().hideStall);
  // The maximum goes into the field, not into work_, because withCountField reads the field next
  // and would overwrite a value set directly.
  if (all) setCountFieldText(std::to_string(work_.maxCount));
  withCountField([this] { work_.sendStartMakeMsg(); });
}

void CDlgManufacture::setProfession(uint32_t recipeKey, uint16_t profession) {
  Instance()->open(recipeKey, profession);
}
void CDlgManufacture::selectProfession(uint16_t profession) {
  Instance()->chooseProfession(profession);
}
void CDlgManufacture::clearCells() {
  if (CDlgManufacture* d = existing()) d->emptyCells();
}
void CDlgManufacture::updateProfession() {
  if (CDlgManufacture* d = existing()) d->drawProfession();
}
void CDlgManufacture::updateRecipe() {
  if (CDlgManufacture* d = existing()) d->drawRecipes();
}
void CDlgManufacture::recolorRecipeList() {
  if (CDlgManufacture* d = existing()) d->colourRecipes();
}
void CDlgManufacture::updateMaterials() {
  if (CDlgManufacture* d = existing()) d->drawMaterials();
}
void CDlgManufacture::onMakeStart(uint16_t type, uint16_t recipeId, uint32_t ms) {
  if (CDlgManufacture* d = existing()) d->work_.onMakeStart(type, recipeId, ms);
}
void CDlgManufacture::onMakeFinished() {
  // The remaining count is written to countText and may be corrected by the restart, so this call
  // is wrapped to bring the result into the field. onMakeStart and cancelMake leave the text alone
  // and need no wrapper.
  if (CDlgManufacture* d = existing()) d->withCountField([d] { d->work_.onMakeFinished(); });
}
void CDlgManufacture::cancelMake() {
  if (CDlgManufacture* d = existing()) d->work_.cancelMake();
}
void CDlgManufacture::bringToFront() {
  // The qualified name picks the base class's method; the unqualified one would find this static
  // function again.
  if (CDlgManufacture* d = existing()) d->CDlgSingleton::bringToFront();
}

}  // namespace client::dialogs
