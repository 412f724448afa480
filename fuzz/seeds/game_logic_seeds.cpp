// Seeds of the game-logic targets that read the server's change records and
// the game's own files: SMS change runs and talk files written with the
// tests' fixture writers, NPC move-event files, and the inventory room
// test's item types, inventories and items to add.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_output.h"
#include "zephrin/sms_bytes.h"
#include "zephrin/talk_files.h"

namespace orvix::seeds {

namespace {

using namespace zephrin::test;

// A run of change records, each after its length byte.
std::string changeRun(const std::vector<std::vector<uint8_t>>& records) {
  std::string run;
  for (const auto& record : records) {
    run += static_cast<char>(record.size());
    run.append(record.begin(), record.end());
  }
  return run;
}

std::vector<uint8_t> cut(std::vector<uint8_t> record, size_t size) {
  record.resize(size);
  return record;
}

void smsSeeds() {
  WriteSeed(
      "fuzz_sms_change", "every_kind",
      changeRun({changeValue(1, 5), changeText(2, "intro"), changeValue(3, 1), changeRecord(4),
                 changeWindow(5, 2, 1), changeWindow(6, 2, 480), changeWindow(7, 2, 1320),
                 changeRecord(8), changeRecord(9), changeText(10, "555")}));
  // Each change twice: the second asks for what is already there.
  WriteSeed("fuzz_sms_change", "repeated",
            changeRun({changeValue(1, 7), changeValue(1, 7), changeText(10, "12345"),
                       changeText(10, "12345"), changeWindow(5, 1, 1), changeWindow(5, 1, 1),
                       changeRecord(9), changeRecord(3), changeRecord(4), changeRecord(4)}));
  // Records the change refuses: each kind one byte short, a text without its
  // zero, kinds 0 and 11, window indexes past the last, texts longer than
  // their fields.
  WriteSeed("fuzz_sms_change", "refused",
            changeRun({cut(changeValue(1, 5), 10), cut(changeWindow(5, 2, 1), 12),
                       cut(changeWindow(6, 2, 60), 15), cut(changeText(2, "abc"), 13),
                       changeRecord(0), changeRecord(11), changeWindow(5, 200, 1),
                       changeWindow(7, 255, -1), changeText(10, std::string(60, '9')),
                       changeText(2, std::string(200, 'i')), cut(changeRecord(1), 6)}));
}

void talkSeeds() {
  WriteSeed("fuzz_talk_bin", "two_groups",
            talkBin({{2, {"two", ""}}, {5, {"five", "\xE4\xBD\xA0"}}}));
  // A group named twice (the second adds to the first), an empty group and
  // the largest id.
  WriteSeed(
      "fuzz_talk_bin", "repeated_group",
      talkBin({{3, {"a", "b", "c"}}, {0, {}}, {3, {"x"}}, {0xFFFFFFFF, {std::string(300, 't')}}}));
  // A text whose length runs past the end, and a group count of zero.
  std::string pastEnd = talkBin({{1, {"whole"}}, {2, {"cut short here"}}});
  pastEnd.resize(pastEnd.size() - 5);
  WriteSeed("fuzz_talk_bin", "length_past_end", pastEnd);
  WriteSeed("fuzz_talk_bin", "no_groups", talkBin({}) + talkBin({{1, {"ignored"}}}));
  // A text count larger than the bytes left could hold.
  std::string manyTexts = talkBin({{4, {"a", "b"}}});
  manyTexts.replace(8, 4, std::string("\xFF\xFF\x00\x00", 4));
  WriteSeed("fuzz_talk_bin", "count_past_end", manyTexts);
}

void moveEventSeeds() {
  WriteSeed(
      "fuzz_move_event", "events",
      std::string(
          "<root><event npcid=\"10\" checktype=\"2\" sensibility=\"5\" para1=\"4\" para2=\"1\">"
          "<executein order=\"2\" in_sa=\"1\" func=\"7\" value1=\"0.5\"/><executeout order=\"1\" "
          "func=\"3\"/></event>"
          "<event npcid=\"10\" checktype=\"3\" sensibility=\"1\"/><event npcid=\"11\" "
          "checktype=\"9\" "
          "sensibility=\"99999999999\"/></root>"));
  // One event of each shape, large enough to hold the tested position, and
  // one event read twice under its npcid with actions of equal order.
  WriteSeed(
      "fuzz_move_event", "shapes",
      std::string(
          "<?xml version=\"1.0\"?>\n<root>\n"
          " <event npcid=\"1\" checktype=\"1\" sensibility=\"1\" para1=\"2\" para2=\"3\" "
          "para3=\"4\">\n"
          "  <executein order=\"1\" in_sa=\"1\" func=\"2\" value1=\"1\" value2=\"2\" value3=\"3\" "
          "value4=\"4\"/>\n </event>\n"
          " <event npcid=\"2\" checktype=\"2\" sensibility=\"1\" para1=\"10\" para2=\"5\">\n"
          "  <executeout order=\"1\" in_sa=\"1\" func=\"5\"/>\n </event>\n"
          " <event npcid=\"3\" checktype=\"3\" sensibility=\"1\" para1=\"1.5\"/>\n"
          " <event npcid=\"3\" checktype=\"1\" sensibility=\"2\">\n"
          "  <executein order=\"4\" func=\"1\"/><executein order=\"4\" in_sa=\"2\" func=\"9\"/>\n"
          " </event>\n</root>\n"));
  // Events and actions missing what they need, numbers past their types,
  // not-a-number areas, and elements that are not events.
  WriteSeed(
      "fuzz_move_event", "refused_and_limits",
      std::string(
          "<root><event checktype=\"1\" sensibility=\"1\"/><event npcid=\"5\" sensibility=\"1\"/>"
          "<event npcid=\"6\" checktype=\"1\"/>"
          "<event npcid=\"-2147483649\" checktype=\"2\" sensibility=\"1\" para1=\"nan\" "
          "para2=\"1e39\">"
          "<executein func=\"1\"/><executein order=\"1\"/><executeout order=\"x\" "
          "func=\"y\"/></event>"
          "<event npcid=\"7\" checktype=\"-1\" sensibility=\"0\" para1=\"-inf\"/>"
          "<other npcid=\"8\" checktype=\"1\" sensibility=\"1\"/></root>"));
  WriteSeed("fuzz_move_event", "no_root",
            std::string("<event npcid=\"1\" checktype=\"1\" sensibility=\"1\"/>"));
}

// The room test's input: item types (kind index, stack maximum, a unique
// flag that a byte of 0 sets, container function id and capacity), the
// inventory's slots (id, count, uses, a frozen flag that a byte of 0 sets,
// held item id and count), then (id, count, times-1000 flag) triples.
// The kinds by index: 0 plain, 1 stacked, 2 by uses, 3 container,
// 4 stacked, 5 plain.
class RoomInput {
 public:
  RoomInput& type(uint8_t kind, uint8_t maximum, bool unique = false, uint8_t function = 0,
                  uint8_t capacity = 0) {
    types_ += {static_cast<char>(kind), static_cast<char>(maximum), unique ? '\0' : '\1',
               static_cast<char>(function), static_cast<char>(capacity)};
    ++typeCount_;
    return *this;
  }
  RoomInput& slot(uint8_t id, uint8_t count, int8_t uses = 0, bool frozen = false,
                  uint8_t heldId = 0, uint8_t heldCount = 0) {
    slots_ += {static_cast<char>(id), static_cast<char>(count),  static_cast<char>(uses),
               frozen ? '\0' : '\1',  static_cast<char>(heldId), static_cast<char>(heldCount)};
    ++slotCount_;
    return *this;
  }
  RoomInput& add(uint8_t id, int8_t count, bool thousands = false) {
    adds_ += {static_cast<char>(id), static_cast<char>(count), thousands ? '\0' : '\1'};
    ++addCount_;
    return *this;
  }
  std::string str() const {
    return static_cast<char>(typeCount_) + types_ + static_cast<char>(slotCount_) + slots_ +
           static_cast<char>(addCount_) + adds_;
  }

 private:
  std::string types_, slots_, adds_;
  int typeCount_ = 0, slotCount_ = 0, addCount_ = 0;
};

void inventorySeeds() {
  // Plain, stacked (at most 20) and a container (function 9, 50 places);
  // an inventory with a stack of 10 and the container; two items to add.
  WriteSeed("fuzz_inventory_room", "stacks_and_container",
            RoomInput()
                .type(0, 1)
                .type(1, 20, false, 9)
                .type(3, 1, false, 9, 50)
                .slot(2, 10)
                .slot(3, 0)
                .slot(0, 0)
                .add(2, 25)
                .add(1, 1)
                .str());
  // A unique item already held, and an item counted by uses topped up.
  WriteSeed("fuzz_inventory_room", "unique_and_uses",
            RoomInput()
                .type(5, 1, true)
                .type(2, 30)
                .slot(1, 1)
                .slot(2, 0, 25)
                .slot(0, 0)
                .add(2, 10)
                .add(1, 1)
                .str());
  // A frozen container and a partly filled one of the same function, and
  // stacks added by the thousand and taken away.
  WriteSeed("fuzz_inventory_room", "containers_and_thousands",
            RoomInput()
                .type(4, 39, false, 2)
                .type(3, 1, false, 2, 59)
                .type(3, 1, false, 1, 10)
                .slot(2, 0, 0, true, 1, 3)
                .slot(2, 0, 0, false, 1, 40)
                .slot(3, 0)
                .slot(0, 0)
                .add(1, 5, true)
                .add(1, -3)
                .add(1, 19)
                .str());
  // No inventory at all, and items of no known type.
  WriteSeed("fuzz_inventory_room", "nothing", RoomInput().type(1, 0).add(7, 1).add(1, 0).str());
}

}  // namespace

void GameLogicSeeds() {
  smsSeeds();
  talkSeeds();
  moveEventSeeds();
  inventorySeeds();
}

}  // namespace orvix::seeds
