// The skill teacher's window: its controls, the offer, the modes and
// their buttons, the clicks, and the names, texts and icons of its rows.
#include "client/dialogs/social/teach_skills.h"

#include "client/data/text_format.h"
#include "client/dialogs/social/teach_services.h"
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;
// What ProcessMsg returns for a click it has dealt with; it returns 0 for everything else.
constexpr int32_t kSkillClickHandled = 2;

// A string table's format applied to the arguments, cut to bytes - 1.
std::string skillText(const char* key, std::initializer_list<cvdata::FormatArg> args,
                      size_t bytes = 128) {
  std::string out;
  cvdata::FormatChecked(out, bytes - 1, InstalledTeachServices().text(key).c_str(), args);
  return out;
}

}  // namespace

CDlgTeachSkills::CDlgTeachSkills() = default;
CDlgTeachSkills::~CDlgTeachSkills() = default;

bool CDlgTeachSkills::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgTeachSkills::onInitDlg() {
  bindBase("soce_teachskills.statictext.hello", "soce_teachskills.checkbox.all",
           "soce_teachskills.checkbox.can", "soce_teachskills.listbox.name",
           "soce_teachskills.cell.skill", "soce_teachskills.statictext.skillname",
           "soce_teachskills.edit.skillnote", "soce_teachskills.button.study");
  using namespace orvix::engine;
  level_ = findCtrl("soce_teachskills.statictext.skilllevel");
  quit_ = findCtrl("soce_teachskills.button.quit");
  break_ = findCtrl("soce_teachskills.button.break");
  breakBox_ = findCtrl("soce_teachskills.checkbox.break");
  // A control of another class is dropped here, and that is what makes the unchecked static_cast
  // in breakBox() valid.
  if (dynamic_cast<GUI_checkbox*>(breakBox_.get()) == nullptr) breakBox_ = nullptr;
  // Each slot holds a control's name if it was not found and null if it was. A break box of the
  // wrong class is reported too, as it has just been cleared.
  const char* missing[] = {
      level_ ? nullptr : "soce_teachskills.statictext.skilllevel",
      quit_ ? nullptr : "soce_teachskills.button.quit",
      break_ ? nullptr : "soce_teachskills.button.break",
      breakBox_ ? nullptr : "soce_teachskills.checkbox.break",
  };
  for (const char* name : missing)
    if (name != nullptr) orvix::kernel::LogError("[CDlgTeachSkills::OnInitDlg]: no %s\r\n", name);
  // The note keeps its first line in view; the break button shows in the
  // break list only.
  if (auto* note = dynamic_cast<Container*>(findCtrl("soce_teachskills.edit.skillnote")))
    note->setAutoScroll(false);
  if (break_) break_->setVisible(false);
}

void CDlgTeachSkills::hideDialog() {
  if (CDlgTeachSkills* dialog = existing()) dialog->Show(false, true);
}

orvix::engine::GUI_checkbox* CDlgTeachSkills::breakBox() const {
  return static_cast<orvix::engine::GUI_checkbox*>(breakBox_.get());
}

std::string CDlgTeachSkills::levelText() const {
  return level_ ? level_->getCaption() : std::string();
}

void CDlgTeachSkills::setLevelText(const std::string& text) {
  if (level_) level_->setCaptionString(text);
}

// Takes a new offer and starts over in the full list with nothing selected. The old selection
// cannot be kept, because it counts rows built from the previous offer.
void CDlgTeachSkills::setSkillList(const std::vector<msg::TeachSkillEntry>& entries) {
  const TeachServices& services = InstalledTeachServices();
  offer_ = entries;
  setHello(skillText("STRING_TEACH_NPC_SKILL_HELLO", {services.userName()}));
  if (allBox() != nullptr) allBox()->setChecked(true);
  if (canBox() != nullptr) canBox()->setChecked(false);
  if (breakBox() != nullptr) breakBox()->setChecked(false);
  mode_ = kModeAll;
  // Has to follow the change of mode_, which decides the button that shows.
  applyButtons();
  selected_ = -1;
  firstColored_ = 0;
  openTeachList();
}

// Study and break share the window by turns: exactly one is meant to be visible, and mode_ picks
// it. Either may be missing from the layout.
void CDlgTeachSkills::applyButtons() {
  if (study_) study_->setVisible(mode_ != kModeBreak);
  if (break_) break_->setVisible(mode_ == kModeBreak);
}

// Makes the three boxes act like one choice. A new mode ticks its own box, clears the others and
// opens the list again from the top.
void CDlgTeachSkills::chooseMode(uint16_t mode) {
  orvix::engine::GUI_checkbox* boxes[] = {allBox(), canBox(), breakBox()};
  // The mode is used as an index into boxes, so the array's order must match the mode numbers and
  // larger values have to be turned away first.
  if (mode > kModeBreak) return;
  if (mode == mode_) {
    // A click on the box of the current mode ticks it again, so the user cannot leave all three
    // empty. The list is not rebuilt in this case.
    if (boxes[mode] != nullptr) boxes[mode]->setChecked(true);
    applyButtons();
    return;
  }
  for (uint16_t i = 0; i <= kModeBreak; ++i)
    if (boxes[i] != nullptr) boxes[i]->setChecked(i == mode);
  // compositor filters by mode_, so the new value must be in place before the list is opened
  // again.
  mode_ = mode;
  if (orvix::engine::GUI_listbox* rows = list()) rows->scrollTo(0, false);
  openTeachList();
  // The break list starts with its first row selected; the other modes make no selection here.
  if (mode_ == kModeBreak) selectEntry(0);
  applyButtons();
}

// Turns clicks into actions by comparing the clicked widget with the bound controls, and leaves
// other events and unknown widgets unhandled with 0.
int32_t CDlgTeachSkills::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  // This test also protects the comparisons below: a control missing from the layout is held as
  // null, and a null widget would match it.
  if (widget == nullptr) return 0;
  if (widget == quit_.get() || isClose(widget)) {
    Show(false, true);
    firstColored_ = 0;
  } else if (widget == break_.get()) {
    // The mode must be set before applyLearn, which copies it into the request.
    applyMode_ = msg::TeachLearnSkill::kBreak;
    applyLearn();
  } else if (widget == study_.get()) {
    applyMode_ = msg::TeachLearnSkill::kStudy;
    applyLearn();
  } else if (widget == all_.get()) {
    chooseMode(kModeAll);
  } else if (widget == can_.get()) {
    chooseMode(kModeCanLearn);
  } else if (widget == breakBox_.get()) {
    chooseMode(kModeBreak);
  } else if (widget == list_.get()) {
    // The click's data1 carries the row that was hit.
    selectEntry(static_cast<int32_t>(event->data1));
  } else {
    return 0;
  }
  return kSkillClickHandled;
}

void CDlgTeachSkills::clearDetails() {
  // The base class does not know the level text, so that is cleared separately after its own
  // fields.
  CDlgTeach::clearDetails();
  setLevelText("");
}

// Needs selected_ to be a valid row, since it indexes rows_ and offer_ without a test, unlike
// setNote.
void CDlgTeachSkills::afterSelect() {
  const msg::TeachSkillEntry& entry = offer_[rows_[static_cast<size_t>(selected_)].offer];
  const auto record = InstalledTeachServices().skill(entry.skillId, entry.level);
  // A record of level 0 leaves the level text blank, the same as no record at all.
  if (!record || record->level == 0) {
    setLevelText("");
    return;
  }
  setLevelText(skillText("STRING_TEACH_NPC_LEVEL", {static_cast<int32_t>(record->level)}));
}

// Takes a place in offer_, not a row number, and returns an empty string for a bad index or a
// missing record. In the log line below, id is the skill id and type is the level.
std::string CDlgTeachSkills::getListItemName(int32_t offer) {
  if (!indexOk(offer, offer_.size(), "CDlgTeachSkills::getListItemName")) return {};
  const msg::TeachSkillEntry& entry = offer_[static_cast<size_t>(offer)];
  const auto record = InstalledTeachServices().skill(entry.skillId, entry.level);
  if (!record) {
    orvix::kernel::LogError(
        "[CDlgTeachSkills::getListItemName]: recipe(id:%d, type:%d) info not find! \r\n",
        entry.skillId, entry.level);
    return {};
  }
  return record->name;
}

std::string CDlgTeachSkills::getListItemText(int32_t offer) {
  const TeachServices& services = InstalledTeachServices();
  const std::string name = getListItemName(offer);
  // A bad index also ends here, because getListItemName has already tested it and answered with an
  // empty name. That is why offer_ can be indexed below without another check.
  if (name.empty()) return services.text("STRING_TEACH_NPC_NAME_NULL");
  return skillText("STRING_TEACH_NPC_LIST_LEVEL",
                   {name, static_cast<int32_t>(offer_[static_cast<size_t>(offer)].level)},
                   kListTextBytes);
}

// Follows getListItemName in its checks and its log line, with 0 as the answer when there is no
// icon to give.
uint32_t CDlgTeachSkills::getListItemIcon(int32_t offer) {
  if (!indexOk(offer, offer_.size(), "CDlgTeachSkills::getListItemIcon")) return 0;
  const msg::TeachSkillEntry& entry = offer_[static_cast<size_t>(offer)];
  const auto record = InstalledTeachServices().skill(entry.skillId, entry.level);
  if (!record) {
    orvix::kernel::LogError(
        "[CDlgTeachSkills::getListItemIcon]: recipe(id:%d, type:%d) info not find! \r\n",
        entry.skillId, entry.level);
    return 0;
  }
  return record->icon;
}

}  // namespace client::dialogs
