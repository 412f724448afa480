#pragma once
// CDlgTeach, the base of the recipe and skill teachers: a greeting, the
// all and learnable filter boxes, a list of rows coloured by whether the
// entry is learnt (0), learnable now (1) or not yet (2), an icon cell, a
// name, a note listing the requirements and a study button. A list
// rebuild keeps the selected row index, checked against the rows every
// time. Hiding ends the NPC contact unless the game resets its dialogs.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_listbox;
class GUI_checkbox;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

using TeachColour = std::array<int32_t, 4>;

// A list row: the entry's index in the offer and its state.
struct TeachRow {
  uint16_t offer = 0;
  uint8_t state = 0;
};

class CDlgTeach : public orvix::engine::CDlgSingleton {
 public:
  static constexpr uint8_t kLearnt = 0;
  static constexpr uint8_t kLearnable = 1;
  static constexpr uint8_t kNotYet = 2;
  static constexpr TeachColour kFirstColour = {248, 241, 63, 255};
  static constexpr TeachColour kSelectedLearnt = {200, 200, 200, 255};
  static constexpr TeachColour kSelectedNotYet = {255, 128, 0, 255};
  static constexpr TeachColour kLearntColour = {128, 128, 128, 255};
  static constexpr TeachColour kLearnableColour = {89, 152, 0, 255};
  static constexpr TeachColour kNotYetColour = {200, 0, 0, 255};
  static constexpr size_t kListTextBytes = 128;

  ~CDlgTeach() override;

  // Hiding ends the NPC contact while the game does not reset its dialogs.
  void Show(bool show, bool withSound) override;
  // Left clicks on the close button, the filter boxes, the list and the
  // study button (2 when handled).
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Rebuilds the rows and the list, selects the remembered row again and
  // shows the dialog.
  void openTeachList();
  // Selects a row and shows its details; an index outside the rows falls
  // back to row 0.
  virtual void selectEntry(int32_t index);
  virtual void clearDetails();
  virtual void applyLearn() = 0;
  virtual std::string getListItemName(int32_t offer) = 0;
  // The list text of an entry, cut to 127 bytes.
  virtual std::string getListItemText(int32_t offer) = 0;
  virtual uint32_t getListItemIcon(int32_t offer) = 0;
  virtual void setNote() = 0;
  virtual void compositor() = 0;
  void colorRow(int32_t index);

  // The offer's price discounted by the contacted NPC: (1 - d) p + 0.5
  // truncated, the price itself without a contact.
  static uint32_t discountedPrice(uint32_t price);

  // ---- read-outs ----
  const std::vector<TeachRow>& rows() const { return rows_; }
  int32_t selected() const { return selected_; }
  bool firstColored() const { return firstColored_ != 0; }
  uint32_t shownIcon() const { return shownIcon_; }
  orvix::engine::GUI_listbox* list() const;
  orvix::engine::GUI_checkbox* allBox() const;
  orvix::engine::GUI_checkbox* canBox() const;
  orvix::engine::Widget* studyButton() const { return study_.get(); }
  std::string helloText() const;
  std::string nameText() const;
  std::string noteText() const;
  TeachColour rowColour(int32_t row) const;

 protected:
  CDlgTeach() = default;
  // Binds the base's controls by their names (a missing one stays null)
  // and sets the list's options.
  void bindBase(const char* hello, const char* all, const char* can, const char* list,
                const char* icon, const char* name, const char* note, const char* study);
  // Filters: a click on the box of the current filter keeps it checked.
  void chooseFilter(bool all);
  bool indexOk(int32_t offer, size_t size, const char* who) const;
  void setNoteText(const std::string& text);
  void setHello(const std::string& text);
  // The details of the selected row once selectEntry has chosen it.
  virtual void afterSelect() {}
  bool isClose(orvix::engine::Widget* widget);

  std::vector<TeachRow> rows_;
  int32_t selected_ = -1;
  int32_t showAll_ = 1;
  int32_t firstColored_ = 0;
  uint32_t shownIcon_ = 0;
  orvix::utils::AutoRef<orvix::engine::Widget> hello_, all_, can_, list_, icon_, name_, note_,
      study_;
};

}  // namespace client::dialogs
