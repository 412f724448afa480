#pragma once
// CDlgTeachRecipes, the recipe teacher ("soce_teachrecipes.xml"): the
// offer of 258 in the server's order, learnt recipes only in the all
// filter, a note of the profession, experience and price needed, and the
// learn request 259 naming the entry's index in the offer.
#include <string_view>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/teach_dialog.h"
#include "client/game/messages/craft_messages.h"

namespace client::dialogs {

class CDlgTeachRecipes : public SingleDialog<CDlgTeachRecipes, CDlgTeach> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgTeachRecipes";
  static constexpr std::string_view kLayout = "soce_teachrecipes.xml";

  CDlgTeachRecipes();
  ~CDlgTeachRecipes() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  static void hideDialog();

  // The game's offer: replaces the entries, greets the user, resets the
  // filters and the selection, and opens the list.
  void setRecipeList(const std::vector<cvgame::msg::TeachRecipeEntry>& entries);

  void applyLearn() override;
  std::string getListItemName(int32_t offer) override;
  std::string getListItemText(int32_t offer) override;
  uint32_t getListItemIcon(int32_t offer) override;
  void setNote() override;
  void compositor() override;

  const std::vector<cvgame::msg::TeachRecipeEntry>& offer() const { return offer_; }

 private:
  std::vector<cvgame::msg::TeachRecipeEntry> offer_;
};

}  // namespace client::dialogs
