// The pet page's GUI events on any bytes, headless: the page on a layout of
// its controls with three fixture pets (a cat and a dog, a lansquenet),
// each step eight bytes: an event of type 1..12 on one of the controls
// (or none) with its data words and drag source, or a change of the game
// around it (the mouse operation, the trade, the stall, the mail and the
// home shown, the item in use, an open question answered, a price
// entered, the stall opening, the release confirmed). It traps on a
// request outside the page's ids, a request of the wrong length, an index
// field outside 0..40 and 127, a skill slot outside 0..9, a home slot
// outside 0..9 (or -1, the window's choice), and any change of a pet
// record but an experience clamp.
#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "headless_gui.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "script/lua_manager.h"

namespace {

using client::dialogs::CDlgPet;
using client::dialogs::kPetNone;
using client::dialogs::kPetRecords;

// The message goes out before the trap, since the trap ends the process at once. The function
// never returns, so a check can go on after it as if its condition held: checkRequest reads
// bytes[33] only once the length test has passed.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "pet page broken: %s\n", what);
  __builtin_trap();
}

// The layout's controls: the rows, then the detail panel's.
std::vector<std::string> controlNames() {
  std::vector<std::string> names;
  for (int row = 1; row <= 6; ++row) {
    char name[40];
    // Window and icon alternate, so row r has its window at place 2(r - 1) and its icon right
    // after it: row 3 is at places 4 and 5.
    std::snprintf(name, sizeof name, "petlist.win%02d", row);
    names.emplace_back(name);
    std::snprintf(name, sizeof name, "pet.cell.petlist.icon%02d", row);
    names.emplace_back(name);
  }
  for (const char* name : {"pet.detailwindow.stage", "pet.edit.petname", "pet.button.namechange",
                           "pet.checkbox.battle", "pet.button.show", "pet.button.discard",
                           "pet.button.feedpet", "pet.statictext.addPoint", "pet.button.addpointok",
                           "pet.cell.skill", "pet.statictext.str", "pet.statictext.vit"})
    names.emplace_back(name);
  for (int a = 0; a < 5; ++a) {
    names.push_back("pet.button.add" + std::to_string(a));
    names.push_back("pet.button.sub" + std::to_string(a));
  }
  return names;
}

// Derives the layout element's tag from the control's name. The first match wins, and "win" is
// looked for anywhere in the name, so "pet.detailwindow.stage" becomes a window just like
// "petlist.win01". A new name with none of these parts becomes a button.
std::string typeOf(const std::string& name) {
  if (name.find(".cell.") != std::string::npos) return "cell";
  if (name.find("win") != std::string::npos) return "window";
  if (name.find("edit") != std::string::npos) return "edit";
  if (name.find("checkbox") != std::string::npos) return "checkbox";
  if (name.find("statictext") != std::string::npos) return "label";
  return "button";
}

// Builds the page's XML, one element per name, each 20 units below the one before so that no two
// share a position. Names go in unescaped, so they must not hold quotes, ampersands or angle
// brackets.
std::string layoutText(const std::vector<std::string>& names) {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<window version=\"2\" id=\"pet.window\">"
      "<rect value=\"0,0,600,500\" align=\"0,0,0,0\"/>";
  int y = 0;
  for (const std::string& name : names) {
    xml += "<" + typeOf(name) + " id=\"" + name + "\"><rect value=\"10," + std::to_string(y) +
           ",30,20\" align=\"0,0,0,0\"/></" + typeOf(name) + ">";
    y += 20;
  }
  return xml + "</window>";
}

// What the service callbacks read and what they record. It is set back to these defaults at the
// start of each input, while the page itself lives on, so state that must not leak from one input
// into the next belongs here.
struct World {
  std::vector<std::vector<uint8_t>> sent;
  std::deque<std::function<void(bool)>> questions;
  std::function<void(const std::string&)> price;
  client::dialogs::PetActionPlayer player;
  client::dialogs::PetActionTrade trade;
  bool stallShown = false, mailShown = false, homeShown = false, composite = false;
  uint8_t useSlot = 255;
  int32_t mouseOperation = 0;
};

// One object for the whole process. The callbacks installed once by install() call this instead of
// holding a copy, so they see the state of the input now running.
World& world() {
  static World w;
  return w;
}

// Accepts 0 to kPetRecords - 1, or kPetNone for no pet. It does not ask whether the record is
// occupied.
void checkIndex(int32_t index, const char* what) {
  if ((index < 0 || index >= kPetRecords) && index != kPetNone) fail(what);
}

// Checks one request as the page sent it: bytes 0 and 1 are the id, low byte first (105 and 5 give
// 5 * 256 + 105 = 1385), and byte 2 is the pet index.
void checkRequest(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 3) fail("a request without its fields");
  const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  size_t length = 0;
  switch (id) {
    case 181:
    case 201: length = 3; break;
    case 203:
    case 205: length = 4; break;
    case 213: length = 34; break;
    case 547: length = 13; break;
    case 1385: length = 5; break;
    default: fail("a request outside the page's ids");
  }
  // This must come before the reads of bytes[3] and bytes[33] below, which rely on the length
  // their id requires.
  if (bytes.size() != length) fail("a request of the wrong length");
  checkIndex(bytes[2], "an index field outside 0..40 and 127");
  // Stricter than checkIndex: these two ids need an index below 20, so kPetNone and the third
  // fixture pet's 20 both fail.
  if ((id == 201 || id == 213) && bytes[2] >= 20) fail("a pet request for no pet");
  if (id == 1385 && bytes[3] >= 10) fail("a skill slot outside 0..9");
  // Request 213 has 31 bytes after its index, at 3 to 33, so the name can have at most 30
  // characters before its closing zero.
  if (id == 213 && bytes[33] != 0) fail("a name without its end");
}

void install(const std::vector<std::string>& names, CDlgPet& dialog) {
  client::dialogs::PetDialogServices pets;
  pets.send = [](const uint8_t* bytes, uint32_t length) {
    // The bytes are copied, so the page's buffer need only last for the call. The request is
    // checked after the step, not here.
    world().sent.emplace_back(bytes, bytes + length);
  };
  pets.showHint = [](const std::string&, const std::vector<std::string>&) {};
  pets.postCustomEvent = [](uint32_t, int32_t, int32_t) {};
  pets.refreshNpcQuestMarks = [] {};
  pets.refreshActionBars = [] {};
  client::dialogs::SetPetDialogServices(pets);
  client::dialogs::PetActionServices a;
  a.ask = [](const std::string&, std::function<void(bool)> answer) {
    // Nothing is answered inside the call. The answer waits in the queue until a later step takes
    // it, by which time the trade, the stall or the selection may have changed.
    world().questions.push_back(std::move(answer));
  };
  a.notice = [](const std::string&) {};
  a.askNumber = [](const std::string&, const std::string&, uint32_t limit,
                   std::function<void(const std::string&)> entered) {
    if (limit != CDlgPet::kStallPriceLimit) fail("a price box of another limit");
    world().price = std::move(entered);
  };
  a.chatLogLine = [](const std::string&) {};
  a.player = [] { return world().player; };
  a.ctrlHeld = [] { return true; };
  a.chatFocused = [] { return true; };
  a.addPetLink = [](const client::dialogs::PetLinkBytes&) {};
  a.trade = [] { return world().trade; };
  a.tradeHoldsPet = [](int32_t index) { return index == 1; };
  a.nameFiltered = [](const std::string& name) { return name == "bad"; };
  // Different slots lead to different item cases: a search for function 33 finds slot 7, slot 8 in
  // use means a skill book is pending, and slot 9 carries function 94. A step can put any byte
  // into useSlot, so all three can be reached.
  a.findItemByFunc = [](uint16_t function) -> uint8_t { return function == 33 ? 7 : 255; };
  a.useSlot = [] { return world().useSlot; };
  a.setUseSlot = [](uint8_t slot) { world().useSlot = slot; };
  a.slotHasFunc = [](uint8_t slot, uint16_t function) { return slot == 9 && function == 94; };
  a.useItemOnPet = [](int32_t index) {
    if (index < 0 || index >= 20) fail("an item used on no pet");
    return true;
  };
  a.pendingSkillBook = [](uint32_t& skill, uint32_t& level) {
    // Skill 300 at level 1 is what storePets already gives each fixture pet in its first skill
    // slot.
    skill = 300;
    level = 1;
    return world().useSlot == 8;
  };
  a.mouseOperation = [] { return world().mouseOperation; };
  a.setMouseOperation = [](int32_t mode) { world().mouseOperation = mode; };
  a.skillOnPet = [](int32_t index) {
    if (index < 0 || index >= 20) fail("a skill aimed at no pet");
    return true;
  };
  a.scriptMouseOperation = [](int32_t, int32_t index) { checkIndex(index, "a script index"); };
  a.useSkillEntry = [](int32_t slot) {
    if (slot < 0 || slot >= 10) fail("a skill entry outside 0..9");
    return true;
  };
  a.skillRecord = [](uint16_t skill, uint8_t, std::string& name) {
    name = "Bite";
    return skill != 0;
  };
  a.mailItemsEnabled = [] { return true; };
  client::dialogs::SetPetActionServices(a);

  client::dialogs::DialogNeighbours& n = client::dialogs::Neighbours();
  n.stall.shown = [] { return world().stallShown; };
  n.stall.preparePet = [](int32_t index, int32_t) {
    checkIndex(index, "a stall pet");
    return true;
  };
  n.stall.petPriceEntered = [](int32_t index, const std::string&) {
    checkIndex(index, "a priced pet");
  };
  n.stall.returnPetEntry = [](uint8_t) {};
  n.mailWriting.shown = [] { return world().mailShown; };
  n.mailWriting.addPetAttachment = [](int32_t index, int32_t) { checkIndex(index, "a mail pet"); };
  n.mailWriting.removePetAttachment = [](uint8_t) {};
  n.compositeBox.shown = [] { return world().composite; };
  n.compositeBox.mode = [] { return 6; };
  n.compositeBox.addPet = [](int32_t index, uint8_t) { checkIndex(index, "a composite pet"); };
  n.home.petsShown = [] { return world().homeShown; };
  n.home.petSlotValid = [](int32_t slot) { return slot >= 0 && slot < 10; };
  n.home.depositPet = [](int32_t index, int32_t slot) {
    checkIndex(index, "a deposited pet");
    if (slot < -1 || slot >= 10) fail("a home slot outside 0..9");
  };
  n.home.movePet = [](int32_t, int32_t) {};
  // Two widgets of the page stand for the other windows' cells.
  orvix::engine::Widget* stall = dialog.findCtrl(names[names.size() - 12].c_str());
  // With 34 names, the two places counted from the end are 22 and 23, the "str" and "vit" labels.
  // Ten point buttons follow them, so a change to that loop must change these offsets too.
  orvix::engine::Widget* mail = dialog.findCtrl(names[names.size() - 11].c_str());
  orvix::engine::Widget* home = dialog.findCtrl("pet.detailwindow.stage");
  n.stall.locate = [stall, mail](orvix::engine::Widget* w, int32_t cell, uint8_t& code,
                                 int32_t& place) {
    // On any other widget the outputs stay untouched and false is returned.
    if (w != stall && w != mail) return false;
    code = w == stall ? 12 : 16;
    place = cell;
    return true;
  };
  n.home.locatePet = [home](orvix::engine::Widget* w, int32_t cell, uint8_t& code, int32_t& slot) {
    if (w != home) return false;
    code = 23;
    slot = cell;
    return true;
  };
}

// Gives every input the same starting table. The records are written directly, not through
// messages, so the list and the selection have to be refreshed afterwards for the page to show
// them.
void storePets(CDlgPet& dialog) {
  client::dialogs::PetTable& table = dialog.table();
  table.reset();
  const struct {
    int32_t index, mob;
    const char* name;
    uint16_t faith;
  } pets[] = {{0, 1001, "Sample Cat", 950}, {1, 1002, "Dog", 1000}, {20, 2001, "", 500}};
  for (const auto& p : pets) {
    zephrin::PetData& record = table.slot(p.index)->petData;
    record._cPos = static_cast<uint8_t>(p.index);
    record._nMobID = p.mob;
    std::snprintf(record.name, sizeof record.name, "%s", p.name);
    record._cLevel = 5;
    record._wFaith = p.faith;
    record._wAddPoint = 3;
    record.openSkillSlots = 3;
    record.learnedSkillId[0] = 300;
    record.learnedSkillLevel[0] = 1;
    record.learnedSkillId[1] = 301;
    record.learnedSkillLevel[1] = 2;
  }
  table.setAtPosition(20, 20);
  dialog.refreshList();
  dialog.selectPet(0, true);
}

// Compares all records, empty ones included, with their state at the start of the input, not with
// the previous step. Experience may therefore fall and rise again, as long as it never passes its
// starting value.
void checkRecords(CDlgPet& dialog, const std::array<zephrin::PetData, kPetRecords>& before) {
  for (int32_t index = 0; index < kPetRecords; ++index) {
    zephrin::PetData now = dialog.table().slot(index)->petData;
    if (now._nExp > before[static_cast<size_t>(index)]._nExp) fail("experience rose");
    // Levelling this one field lets the comparison cover the whole struct, so a field added to
    // PetData is checked with no change here.
    now._nExp = before[static_cast<size_t>(index)]._nExp;
    if (std::memcmp(&now, &before[static_cast<size_t>(index)], sizeof now) != 0)
      fail("a pet record changed");
  }
  const client::dialogs::PetTable& table = dialog.table();
  for (int32_t index : {table.selected(), table.battle(), table.shown(), table.pendingRelease()})
    checkIndex(index, "a kept index");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> names = controlNames();
  // The skill book, which the page's skill lookups make, kept for the
  // process like the page.
  static client::dialogs::CDlgSkill* const skills = [] {
    // The GUI must be running before either dialog is made. Function-local statics are set up in
    // the order they are declared, so this one has to stay above the page.
    startHeadlessGui();
    return client::dialogs::CDlgSkill::Instance();
  }();
  (void)skills;
  static CDlgPet* dialog = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    // Defines the script functions the page may call: every pet may go to battle, and the release
    // prompt does nothing. The release itself comes from a step that calls doDiscardPet.
    luaL_dostring(L,
                  "CanPutPetToBattle = function() return true end "
                  "Ensure = {showDropPetEnsure = function() end}");
    CDlgPet* made = CDlgPet::Instance();
    TiXmlDocument document;
    document.Parse(layoutText(names).c_str());
    if (!made->createFromDocument(document, false, false, false)) fail("the layout did not load");
    install(names, *made);
    return made;
  }();
  World& w = world();
  // Drops questions, prices and requests left from before, and must precede storePets, whose
  // refresh may already call the services.
  w = World{};
  w.player.present = true;
  w.player.level = 30;
  w.player.actionRefused = false;
  w.player.tradeAllowed = true;
  storePets(*dialog);
  std::array<zephrin::PetData, kPetRecords> before{};
  // Taken after storePets, so the fixture's own writes do not count as changes.
  for (int32_t index = 0; index < kPetRecords; ++index)
    before[static_cast<size_t>(index)] = dialog->table().slot(index)->petData;
  // At most 128 steps are run, and a tail shorter than eight bytes is ignored: 20 bytes give two
  // steps.
  for (size_t at = 0; at + 8 <= size && at < 8 * 128; at += 8) {
    const uint8_t* step = data + at;
    auto widgetAt = [&](uint8_t pick) -> orvix::engine::Widget* {
      // Picks run from 0 to 35: 0 to 33 name a control, 34 gives the window's close button and 35
      // gives no widget.
      if (pick >= names.size()) {
        orvix::engine::GUI_window* window = dialog->getWindow();
        return pick % 2 == 0 && window != nullptr ? window->getCloseButton().get() : nullptr;
      }
      return dialog->findCtrl(names[pick].c_str());
    };
    if (step[0] < 200) {
      orvix::engine::GUIEvent event;
      event.type = 1u + step[0] % 12u;
      event.widget = widgetAt(step[1] % (names.size() + 2));
      // 255 becomes the largest 32-bit value, which reads as -1 when signed, so a missing cell can
      // be tried as well as cells 0 to 254.
      event.data1 = step[2] == 255 ? UINT32_MAX : step[2];
      // The two bytes land in separate 16-bit halves: 5 and 2 give 2 * 65536 + 5 = 131077.
      event.data2 = static_cast<uint32_t>(step[3] | step[4] << 16);
      event.data1Widget = widgetAt(step[5] % (names.size() + 2));
      dialog->ProcessMsg(&event);
    } else {
      // The 56 values from 200 to 255 fall evenly on the eight cases, seven each.
      switch (step[0] % 8) {
        case 0: w.mouseOperation = std::array<int32_t, 5>{0, 11, 18, 31, 40}[step[1] % 5]; break;
        case 1:
          // One byte sets all eight flags together, so a step also clears those whose bit is zero:
          // 12 shows the stall and the mail and turns the other six off.
          w.trade.shown = step[1] & 1;
          w.trade.confirmed = step[1] & 2;
          w.stallShown = step[1] & 4;
          w.mailShown = step[1] & 8;
          w.homeShown = step[1] & 16;
          w.composite = step[1] & 32;
          w.player.stallOpen = step[1] & 64;
          w.player.actionRefused = step[1] & 128;
          break;
        case 2: w.useSlot = step[1]; break;
        case 3:
          if (!w.questions.empty()) {
            // The answer is moved out and removed from the queue before it runs, because it may
            // ask a further question and so change the queue during the call.
            std::function<void(bool)> answer = std::move(w.questions.front());
            w.questions.pop_front();
            answer(step[1] & 1);
          }
          break;
        case 4:
          // The callback is kept after use, so later steps can enter a price again, even after the
          // page has moved on to another pet.
          if (w.price) w.price(std::to_string(step[1]));
          break;
        case 5: dialog->takeBackShownPet(step[1] & 1); break;
        case 6: dialog->doDiscardPet(); break;
        default:
          if (auto* edit = dialog->findCtrl("pet.edit.petname"))
            edit->setCaptionString(std::string(step[1] % 40, static_cast<char>('a' + step[2] % 3)));
          break;
      }
    }
    // Checking and clearing after every step ties a failure to the step that caused it.
    for (const std::vector<uint8_t>& request : w.sent) checkRequest(request);
    w.sent.clear();
    checkRecords(*dialog, before);
  }
  // Lets go of the page's callbacks now instead of holding them until the next input.
  w.questions.clear();
  w.price = nullptr;
  return 0;
}
