// Byte-driven action-bar entries on a recording world: the world (owner,
// skill, inventory, item, pet and script answers), a 10-byte wire record of
// any kind, position and ids, and a pending position; then the icon, the
// tooltip, and the check, the use, the deferred fire and the drawing into a
// cell of a headless eight-cell grid, twice. After each step: the refusal
// code lies in 0-24, the pending and due positions in -1-39; a use sends at
// most one request, and only 1348 in 3 bytes naming a slot of the
// inventory; an action entry outside the action list has icon 0 (the list
// is not read); a drawn cell holds an item exactly when the entry is not
// empty and is locked exactly when the entry was refused, and a cell index
// outside the grid changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/recording_action_bar_world.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/cell_style_fixture.h"

namespace {

using namespace client::hud;
using client::hud::test::RecordingActionBarWorld;

void fail(const char* what) {
  std::fprintf(stderr, "action-bar entry invariant broken: %s\n", what);
  std::abort();
}

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(next()) << (8 * i);
    return value;
  }
  bool bit(uint8_t byte, int n) const { return ((byte >> n) & 1) != 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

ScriptAnswer answer(uint8_t bits) { return static_cast<ScriptAnswer>(bits & 3); }

void buildWorld(Bytes& in, RecordingActionBarWorld& world) {
  const uint8_t flags = in.next();
  world.owner = in.bit(flags, 0);
  world.dead = in.bit(flags, 1);
  world.inBattle = in.bit(flags, 2);
  world.busy = in.bit(flags, 3);
  world.freeSlot = in.bit(flags, 4);
  world.petIndex = in.bit(flags, 5) ? in.next() : 127;
  world.petData = in.bit(flags, 6);
  world.castAccepted = in.bit(flags, 7);
  const uint8_t scripts = in.next();
  world.cooldownAnswer = answer(scripts);
  world.soulSkillAnswer = answer(scripts >> 2);
  world.functionAnswer = answer(scripts >> 4);
  world.changeState = in.bit(scripts, 6);
  world.soulEquipOk = !in.bit(scripts, 7);
  world.state = in.next() & 7;
  world.rage = in.next();
  world.mp = in.next();
  world.petMp = in.next();
  world.petRageValue = in.next();
  world.talent = in.next();
  // One skill record under the id and level the record will name.
  ActionBarSkill skill;
  const uint8_t skillFlags = in.next();
  skill.passive = in.bit(skillFlags, 0);
  skill.usableInBattle = !in.bit(skillFlags, 1);
  skill.usableOutOfBattle = !in.bit(skillFlags, 2);
  skill.onlyWhileDead = in.bit(skillFlags, 3);
  if (in.bit(skillFlags, 4)) skill.weaponMask = in.word();
  if (in.bit(skillFlags, 5)) skill.useItem = in.next();
  if (in.bit(skillFlags, 6)) world.weaponItem = {{in.word(), in.next()}};
  if (in.bit(skillFlags, 7)) world.activeFroms = std::set<uint8_t>{in.next(), in.next()};
  skill.mpCost = in.next();
  skill.rageCost = in.next();
  for (int i = 0; i < 3; ++i) {
    const uint8_t effects[] = {0, 34, 35, 36, 139, 7};
    skill.effect[i] = effects[in.next() % 6];
    skill.effectX[i] = static_cast<int8_t>(in.next());
  }
  const uint16_t skillId = in.next();
  const uint8_t skillLevel = in.next();
  world.addSkill(skillId, skillLevel, skill);
  world.skillIndex[skillId] = static_cast<int8_t>(in.next());
  // The inventory and one item record.
  const size_t slots = in.next() % 9;
  for (size_t i = 0; i < slots; ++i) {
    const uint8_t id = in.next();
    const uint8_t uid = in.next();
    world.inventory.push_back({id, uid, in.bit(in.next(), 0)});
  }
  const uint8_t itemFlags = in.next();
  if (in.bit(itemFlags, 0)) {
    world.addItem(in.next(), in.word(), in.bit(itemFlags, 1));
    world.items.begin()->second.onlyWhileDead = in.bit(itemFlags, 2);
    world.items.begin()->second.frozen = in.bit(itemFlags, 3);
  }
  if (in.bit(itemFlags, 4)) world.equipped[in.next()] = in.next() % 16;
  if (in.bit(itemFlags, 5)) world.recipes.insert({in.next(), in.next()});
  if (in.bit(itemFlags, 6)) world.professions.insert(static_cast<uint16_t>(195 + in.next() % 24));
  // The action panel's records.
  const size_t actions = in.next() % 6;
  for (size_t i = 0; i < actions; ++i) {
    world.actionIcons.push_back(static_cast<uint32_t>(1000 + i));
    world.actionNames.push_back("action" + std::to_string(i));
  }
}

void checkEntry(const ActionBarInfo& entry) {
  if (entry._nInvalid > kLastRefusalCode) fail("refusal code beyond 24");
  const ActionBarTable& table = ActionBarTable::instance();
  if (table.pending() < -1 || table.pending() >= ActionBarTable::kEntries)
    fail("pending position outside the table");
  if (table.due() < -1 || table.due() >= ActionBarTable::kEntries)
    fail("due position outside the table");
}

void checkRequests(const RecordingActionBarWorld& world, size_t before) {
  if (world.sent.size() > before + 1) fail("more than one request for one use");
  for (size_t i = before; i < world.sent.size(); ++i) {
    const std::vector<uint8_t>& bytes = world.sent[i];
    if (bytes.size() != 3) fail("request not 3 bytes");
    if ((bytes[0] | (bytes[1] << 8)) != kLockedItemRequest) fail("request other than 1348");
    if (bytes[2] >= world.inventory.size()) fail("request names a slot the world lacks");
  }
}

class HeadlessManager : public orvix::engine::Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

// An eight-cell grid on its own manager, made for each input (the manager
// goes last and takes the grid's items with it).
struct HeadlessGrid {
  HeadlessGrid() {
    static const bool started = [] {
      q5Kernel_GetKernelServer()->Initialize();
      orvix::engine::RegisterGUIClasses();
      orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
      return true;
    }();
    (void)started;
    const int32_t screen[4] = {0, 0, 320, 240};
    manager.setRect(screen);
    const int32_t rect[4] = {0, 0, 8 * 32, 32};
    grid = orvix::utils::AutoRef<orvix::engine::GUI_cell>(
        manager.createWidget("cell", "", "", nullptr, rect, 3));
    if (!grid) fail("no headless grid");
    grid->setItemCount(8);
  }
  HeadlessManager manager;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> grid;
};

void drawInto(orvix::engine::GUI_cell& grid, ActionBarInfo& entry, int32_t index) {
  const bool inside = index >= 0 && index < grid.getItemCount();
  std::vector<bool> had(8);
  for (int32_t cell = 0; cell < 8; ++cell) had[cell] = grid.getItemAt(cell) != nullptr;
  entry.UpdateToCell(&grid, index);
  checkEntry(entry);
  for (int32_t cell = 0; cell < 8; ++cell)
    if (cell != index && (grid.getItemAt(cell) != nullptr) != had[cell])
      fail("drawing a cell changed another");
  if (!inside) return;
  const bool empty = entry._cType == kBarEmpty;
  if ((grid.getItemAt(index) != nullptr) == empty) fail("a drawn cell's item against its entry");
  if (!empty && grid.isLocked(index) != (entry._nInvalid != 0))
    fail("a drawn cell's lock against the refusal");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The grid starts the kernel: its log goes to a private folder.
  static const bool quiet = (keepKernelLogPrivate(), true);
  (void)quiet;
  Bytes in(data, size);
  RecordingActionBarWorld world;
  buildWorld(in, world);
  uint8_t wire[zephrin::SpeedBarInfo::kWireSize];
  for (uint8_t& byte : wire) byte = in.next();
  const uint8_t kind = in.next();
  const bool vehicle = in.bit(kind, 7);
  ActionBarTable& table = ActionBarTable::instance();
  table.clear();
  const int32_t pending = static_cast<int8_t>(in.next());
  table.setPending(pending);
  SetActionBarWorld(&world);
  ActionBarVehicleInfo vehicleEntry;
  ActionBarInfo userEntry;
  ActionBarInfo& entry = vehicle ? static_cast<ActionBarInfo&>(vehicleEntry) : userEntry;
  if (!entry.read(wire, sizeof(wire))) fail("a full record was not read");
  if (entry._cPos < ActionBarTable::kEntries) table.at(entry._cPos) = userEntry;
  const uint32_t icon = entry.GetIcon();
  if (entry._cType == kBarAction && entry.itemId() >= world.actionIcons.size() && icon != 0)
    fail("an action outside the list has an icon");
  orvix::engine::SuPrompt content;
  entry.Prompt(0, &content);
  HeadlessGrid headless;
  orvix::engine::GUI_cell& grid = *headless.grid;
  const int32_t cellIndex = static_cast<int32_t>(in.next() % 11) - 1;  // -1 to 9
  for (int round = 0; round < 2; ++round) {
    int32_t main = 0, shared = 0;
    entry.Validate(&main, &shared);
    checkEntry(entry);
    const size_t before = world.sent.size();
    entry.Use();
    checkEntry(entry);
    checkRequests(world, before);
    const size_t beforeFire = world.sent.size();
    table.fireDue();
    checkRequests(world, beforeFire);
    checkEntry(entry);
    const size_t beforeDraw = world.sent.size();
    drawInto(grid, entry, cellIndex);
    table.fireDue();
    checkRequests(world, beforeDraw);
  }
  SetActionBarWorld(nullptr);
  table.clear();
  return 0;
}
