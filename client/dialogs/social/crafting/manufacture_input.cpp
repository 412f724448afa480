// The manufacture window's input and tooltips: the buttons, the list, the
// filter boxes, Enter in the count field, and the tooltips of the list,
// the material cells and the product.
#include "client/data/item_db.h"
#include "client/data/recipe.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "manufacture_calls.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"

namespace client::dialogs {

using namespace manufacture;

namespace {
// Turns clicks, the Enter key and hover requests into changes of work_ followed by a redraw.
// ProcessMsg compares the clicked widget with the stored controls and calls the matching choose
// method or make; a filter or recipe choice updates work_ first, because the draw methods read it
// from there. OnPrompt finds its item through the same controls and the current recipe. Clicks
// that match nothing return 0.
constexpr int32_t kHandled = 2;
}  // namespace

// The row indexes recipeIds as the last list build left it. If the lookup fails, recipe becomes
// null and drawMaterials leaves the cells empty.
void CDlgManufacture::chooseRecipe(int32_t row) {
  if (row < 0 || row >= static_cast<int32_t>(work_.recipeIds.size())) return;
  const uint32_t id = work_.recipeIds[static_cast<size_t>(row)];
  work_.selectedRecipeId = static_cast<int32_t>(id);
  work_.recipe =
      answer(services().recipe, static_cast<const cvdata::ManufactureRecipeInfo*>(nullptr),
             static_cast<uint16_t>(id), work_.profession);
  colourRecipes();
  drawMaterials();
  // Comes after drawMaterials, which copies the count back into the field. It also sets 1 when the
  // same recipe is clicked again, a case in which the work would keep the old count.
  setCountFieldText("1");
}

void CDlgManufacture::chooseRarity(int32_t index) {
  if (index == work_.rarityFilter) return;
  work_.rarityFilter = index;
  drawRecipes();
}

void CDlgManufacture::chooseClass(int32_t index) {
  // Besides a repeated choice, this ignores clicks while the profession has no class filter, so
  // the stored filter keeps its value until the filter is enabled again.
  if (index == work_.classFilter || !work_.classFilterEnabled) return;
  work_.classFilter = index;
  drawRecipes();
}

int32_t CDlgManufacture::ProcessMsg(orvix::engine::GUIEvent* event) {
  // The widget is known to be non-null after this test, so a control that was never found can't
  // match in the comparisons below.
  if (event == nullptr || event->type != orvix::engine::kEventClick || !event->widget) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  if (widget == make_.get() || widget == makeAll_.get()) {
    make(widget == makeAll_.get());
    return kHandled;
  }
  if (widget == list_.get()) {
    // The row arrives in data1 and is read as signed; a negative value means no row, and the click
    // is reported as not handled.
    if (static_cast<int32_t>(event->data1) < 0) return 0;
    chooseRecipe(static_cast<int32_t>(event->data1));
    return kHandled;
  }
  for (int32_t i = 0; i < kRarities; ++i) {
    if (widget != rarities_[i].get()) continue;
    chooseRarity(i);
    return kHandled;
  }
  for (int32_t i = 0; i < kClasses; ++i) {
    if (widget != classes_[i].get()) continue;
    chooseClass(i);
    return kHandled;
  }
  return 0;
}

int32_t CDlgManufacture::ProcessKeyDown(uint32_t key) {
  if (key != kEnterKey || !count_) return 0;
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  // Enter is taken only while the count field has the focus; otherwise 0 is returned. Taking it
  // just removes the focus and doesn't start a make.
  if (root.getFocus() != count_.get()) return 0;
  root.setFocus(nullptr);
  return 1;
}

bool CDlgManufacture::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  // The base class gets the first chance, and a prompt it has filled is left as it is.
  if (CDlgSingleton::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  cvdata::SuPromptLines lines(*content);
  if (control == list_.get()) {
    const int32_t row = promptData1();
    if (row < 0 || row >= static_cast<int32_t>(work_.recipeIds.size())) return false;
    table.addRecipeText(work_.profession, static_cast<uint16_t>(work_.recipeIds[row]), &lines, true,
                        false, true);
    return true;
  }
  const cvdata::ManufactureRecipeInfo* recipe = work_.recipe;
  if (recipe == nullptr) return false;
  // A material cell gives a prompt only if its row in the recipe names an item; for an unused row
  // the result is false.
  for (int32_t i = 0; i < kMaterials; ++i)
    if (control == materials_[i].get())
      return recipe->materials[i] != 0 &&
             table.createCommonItemPrompt(recipe->materials[i], &lines);
  if (control != product_.get()) return false;
  const uint32_t product = ManufactureWork::displayedProduct(*recipe);
  // The zero test comes first, so the item table isn't asked for a recipe without a product.
  return product != 0 && table.createItemPromptBase(table.getItemInfo(product), &lines, nullptr,
                                                    nullptr, 1, static_cast<int32_t>(recipe->rare));
}

}  // namespace client::dialogs
