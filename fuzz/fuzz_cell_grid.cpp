// Byte-driven sequences over three item grids: presses, moves and releases
// with clock steps, the wheel, setItem, removeItem, locks, item size, count
// and scale changes, and resizes. After every step: at most one item is
// dragged and it holds the capture in the top layer; every other item lies
// in layer 3, and an item just released is back at its saved rectangle;
// every grid's events come in the drag protocol's order (a drag start only
// while none runs, a release only after a start, a drop on nothing only
// right after a release, a drop on a grid only from a grid that was just
// released); the layout has at least one row and column.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/cell_style_fixture.h"

namespace {

using namespace orvix::engine;

void fail(const char* what) {
  std::fprintf(stderr, "cell grid invariant broken: %s\n", what);
  std::abort();
}

// Both overrides are empty, so a drag never touches the platform's mouse. checkItems still
// compares getCapture() with the dragged item, so the record of who holds the capture must not
// depend on these two calls.
class FuzzManager : public Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

// The clock the GUI reads through fuzzTick. Only operation 11 moves it, and it is not set back
// between inputs, so time runs on from one World to the next.
uint32_t g_now = 1000000;
uint32_t fuzzTick() { return g_now; }

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // Past the end this gives 0 instead of failing, so a step whose operands run out still completes
  // with zeros.
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  // Maps a byte to -20..235, which reaches points left of and above the 320 by 240 screen as well
  // as all three grids.
  int32_t coordinate() { return static_cast<int32_t>(next()) - 20; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// What the event stream has said about one grid so far. It persists across steps, because a drag
// usually starts in one step and ends in a later one.
struct GridState {
  bool dragging = false;
  // Marks that no event has been seen yet, so a drop cannot pass as following a release.
  uint32_t lastType = 0xFFFFFFFFu;
};

class World {
 public:
  World() {
    const int32_t screen[4] = {0, 0, 320, 240};
    manager_.setRect(screen);
    // Each is x, y, width, height. At scale 1 without spacing, the first holds 3 by 2 cells of 32,
    // fewer than its 12 items, so part of it lies out of view.
    const int32_t rects[3][4] = {{0, 0, 96, 64}, {120, 0, 64, 96}, {0, 120, 160, 40}};
    for (const auto& rect : rects) {
      orvix::utils::AutoRef<GUI_cell> grid(manager_.createWidget("cell", "", "", nullptr, rect, 3));
      if (!grid) fail("no grid was made");
      grid->setStyle("items");
      grid->setItemSize(32, 32);
      grid->setItemCount(12);
      grid->setAcceptDrag(true);
      grid->getScrollBar();
      grids_.push_back(grid);
    }
  }
  // Operation 10 changes a scale that outlives this World; without the reset the next input would
  // start at a scale its own bytes did not choose.
  ~World() { SetGUIScale(1.0f); }

  void step(Bytes& bytes) {
    // The saved rectangle is compared only in the step of the release. Later operations may move
    // or remove the item, so the pointer must not be kept.
    released_ = nullptr;
    const uint8_t operation = bytes.next() % 14;
    GUI_cell* grid = grids_[bytes.next() % 3].get();
    switch (operation) {
      case 0: {
        const Pointer at(bytes);
        manager_.inputButtonDown(at.buttons, at.x, at.y);
        break;
      }
      case 1: {
        const Pointer at(bytes);
        manager_.inputMouseMove(at.buttons, at.x, at.y);
        break;
      }
      case 2: release(bytes); break;
      case 3: {
        // The signed cast also tries slots outside the grid: byte 200 becomes slot -56.
        const int32_t slot = static_cast<int8_t>(bytes.next());
        const int32_t count = bytes.next();
        const int32_t rect[4] = {0, 0, 32, 32};
        grid->setItem("icon", rect, count, (count & 1) != 0, slot, rect, 0);
        break;
      }
      case 4: grid->removeItem(static_cast<int8_t>(bytes.next())); break;
      case 5: {
        const uint8_t value = bytes.next();
        // The low bit says lock or unlock, the other seven give a slot in -64..63: 0x07 locks slot
        // 3, 0xFE unlocks slot -1.
        grid->lockItem(static_cast<int8_t>(value) >> 1, (value & 1) != 0);
        break;
      }
      case 6: {
        const uint8_t value = bytes.next();
        if (value & 2)
          grid->lockAll((value & 1) != 0);
        else
          grid->unlockAll();
        break;
      }
      case 7: {
        grid->showScrollBar(true);
        const Pointer at(bytes);
        // The button number 0..5 doubles as the wheel delta. As signed bytes the products are 0,
        // 51, 102, -103, -52 and -1, so both directions occur.
        manager_.inputMouseWheel(static_cast<int8_t>(at.buttons * 51), at.x, at.y);
        break;
      }
      case 8: {
        // Read before the call because C++ leaves the order of argument evaluation open; two reads
        // inside the call could swap width and height between compilers.
        const int32_t width = static_cast<int8_t>(bytes.next());
        grid->setItemSize(width, bytes.next());
        break;
      }
      case 9: {
        const int64_t value = bytes.next();
        const int32_t shift = bytes.next() % 32;
        // The shift is done in 64 bits, then cut to 32, giving zero, huge and negative counts: 1
        // shifted by 31 becomes -2147483648.
        grid->setItemCount(static_cast<int32_t>(static_cast<uint32_t>(value << shift)));
        break;
      }
      case 10: {
        static const float kScales[] = {0.0f, 0.05f, 0.5f, 1.0f, 2.0f, 3.7f};
        SetGUIScale(kScales[bytes.next() % 6]);
        break;
      }
      case 11: g_now += static_cast<uint32_t>(bytes.next()) * 4; break;
      case 12: {
        const int32_t width = bytes.next();
        const int32_t rect[4] = {grid->getX(), grid->getY(), width, bytes.next()};
        grid->setRect(rect);
        break;
      }
      default: {
        const int32_t spacing = static_cast<int8_t>(bytes.next());
        grid->setColSpacing(spacing);
        // The mask keeps the row spacing in 0..7 even when the column spacing is negative: -1
        // gives 7.
        grid->setRowSpacing(spacing & 7);
        grid->clearItems();
        break;
      }
    }
    check();
  }

 private:
  // Buttons, x and y of one pointer action, read in this order.
  struct Pointer {
    explicit Pointer(Bytes& bytes) : buttons(bytes.next() % 6) {
      x = bytes.coordinate();
      y = bytes.coordinate();
    }
    uint32_t buttons;
    int32_t x = 0, y = 0;
  };

  void release(Bytes& bytes) {
    GUI_cell_data* dragged = draggedItem();
    const Pointer at(bytes);
    manager_.inputButtonUp(at.buttons, at.x, at.y);
    // A button-up need not end the drag, so the item counts as released only if it was dragged
    // before the call and no longer is.
    if (dragged != nullptr && !dragged->isDragging()) released_ = dragged;
  }

  // Searches on after the first hit, since a second dragged item is itself a failure. Null means
  // no drag is running.
  GUI_cell_data* draggedItem() const {
    GUI_cell_data* found = nullptr;
    for (const auto& grid : grids_)
      for (const auto& [slot, item] : grid->items())
        if (item->isDragging()) {
          if (found != nullptr) fail("two items are dragged");
          found = item.get();
        }
    return found;
  }

  void checkItems() {
    GUI_cell_data* dragged = draggedItem();
    if (dragged != nullptr) {
      if (manager_.getCapture() != dragged) fail("a dragged item does not hold the capture");
      if (dragged->getWindowZ() != 6) fail("a dragged item is not in the top layer");
    }
    for (const auto& grid : grids_) {
      if (grid->getColCount() < 1 || grid->getRowCount() < 1) fail("a grid has no cell");
      for (const auto& [slot, item] : grid->items())
        if (item.get() != dragged && item->getWindowZ() != 3) fail("an item left layer 3");
    }
    if (released_ != nullptr) {
      const int32_t* saved = released_->savedRect();
      const int32_t* rect = released_->getRect();
      for (int i = 0; i < 4; ++i)
        if (rect[i] != saved[i]) fail("a released item is not back at its saved rectangle");
    }
  }

  // states_ runs parallel to grids_, so the index of one serves the other. Null means the widget
  // is none of the three grids.
  GridState* stateOf(const Widget* widget) {
    for (size_t i = 0; i < grids_.size(); ++i)
      if (grids_[i].get() == widget) return &states_[i];
    return nullptr;
  }

  void checkEvents() {
    GUIEvent event;
    // Empties the queue, so that each step judges only the events it caused.
    while (manager_.takeEvent(&event)) {
      GridState* state = stateOf(event.widget.get());
      if (state == nullptr) continue;
      switch (event.type) {
        case kEventDragStart:
          if (state->dragging) fail("a drag started twice");
          state->dragging = true;
          break;
        case kEventDragReleased:
          if (!state->dragging) fail("a release without a drag");
          state->dragging = false;
          break;
        case kEventDragNowhere:
          if (state->lastType != kEventDragReleased) fail("a drop on nothing without a release");
          break;
        case kEventDrop: {
          // The event goes to the grid dropped on, while data1Widget names the grid the item came
          // from. Both may be the same grid, which works because lastType is updated only after
          // this check.
          GridState* source = stateOf(event.data1Widget.get());
          if (source == nullptr || source->lastType != kEventDragReleased)
            fail("a drop from no grid just released");
          break;
        }
        default: break;
      }
      // Enter and leave events may fall between a release and its drop, so they do not count as
      // the last event.
      if (event.type != kEventMouseEnter && event.type != kEventMouseLeave)
        state->lastType = event.type;
    }
    // A drag whose item went away ends without a release event.
    if (draggedItem() == nullptr)
      for (GridState& state : states_) state.dragging = false;
  }

  void check() {
    checkItems();
    checkEvents();
  }

  // Declared before grids_, so the manager is destroyed after the grid references are dropped.
  FuzzManager manager_;
  std::vector<orvix::utils::AutoRef<GUI_cell>> grids_;
  GridState states_[3];
  GUI_cell_data* released_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process. The style text must be loaded before the first World asks for the
  // "items" style.
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
    SetGuiTickSource(&fuzzTick);
    return true;
  }();
  (void)started;
  Bytes bytes(data, size);
  World world;
  // The cap bounds the time one input can take; bytes beyond 256 steps are ignored.
  for (int steps = 0; !bytes.empty() && steps < 256; ++steps) world.step(bytes);
  return 0;
}
