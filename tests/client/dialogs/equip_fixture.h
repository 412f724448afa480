/*
 * Gives the tests an equipment dialog built from a generated "equip.xml", with services that write
 * into plain vectors and counters. Layout and services are in place before the dialog exists, and
 * the first equip() call makes it, so a test may still replace either one beforehand. The service
 * lambdas write through the fixture's own pointer, which is why TearDown destroys the dialog first
 * and then sets empty services. Compact and EquipList build the bytes of the list message out of
 * item records.
 */
#pragma once
// Fixture of the equipment's tests: "equip.xml" with the 14 cells and the
// two set boxes (or without some of them), the equipment's services
// recording the requests, hints and the local player's property updates,
// and the dialog destroyed at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "dialogs_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "zephrin/item.h"

namespace client::dialogs::test {

using Bytes = std::vector<uint8_t>;

inline std::string EquipLayout(bool withSetBoxes = true) {
  orvix::test::LayoutControl window{"window", "equip", {0, 0, 300, 300}};
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    // The cells stand in two rows of seven, 40 apart. Position 9 has column 2 and row 1, which
    // gives x = 84 and y = 44; the set boxes lie below at y = 100.
    const int32_t x = 4 + static_cast<int32_t>(position % 7) * 40;
    const int32_t y = 4 + static_cast<int32_t>(position / 7) * 40;
    window.children.push_back({"cell", kEquipCellNames[position], {x, y, 36, 36}});
  }
  if (withSetBoxes) {
    window.children.push_back({"checkbox", "equip.checkbox.equip0", {4, 100, 20, 20}});
    window.children.push_back({"checkbox", "equip.checkbox.equip1", {30, 100, 20, 20}});
  }
  return orvix::test::WriteAttributeLayout({window});
}

// An item's compact form in its slot.
inline Bytes Compact(uint32_t id, uint8_t slot, uint32_t uid = 0) {
  zephrin::Item item;
  item.nID = id;
  item.cSlot = slot;
  item.nUID = uid;
  item.wCountOrEndure = 10;
  item.wCurrEndureMax = 10;
  zephrin::CompactItem out{};
  // Only the first length bytes of the buffer belong to the compact form, so the copy stops there
  // and the records can be joined without gaps.
  const int32_t length = item.encode(out, false);
  return Bytes(out.begin(), out.begin() + length);
}

// Message 303 of the records' compact forms.
inline Bytes EquipList(const std::vector<Bytes>& records) {
  Bytes body;
  for (const Bytes& record : records) body.insert(body.end(), record.begin(), record.end());
  // The id 303 is 0x012f, written low byte first. The length after it counts the body's bytes, not
  // its records, and has two bytes, so a body must stay below 65536 bytes.
  Bytes message = {0x2f, 0x01, static_cast<uint8_t>(body.size()),
                   static_cast<uint8_t>(body.size() >> 8)};
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

class EquipTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("equip.xml", EquipLayout());
    EquipServices services;
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      requests.emplace_back(bytes, bytes + length);
    };
    services.showHint = [this](const char* key) { hints.emplace_back(key); };
    services.userProperty = [this](int32_t id, int32_t value) {
      properties.emplace_back(id, value);
      return true;
    };
    services.userStringProperty = [this](int8_t type, const char* text) {
      strings.emplace_back(type, text);
      return true;
    };
    services.userMpid = [](orvix::kernel::bxMPID& mpid) {
      mpid = orvix::kernel::bxMPID{7, 1};
      return true;
    };
    services.otherStringProperty = [this](const orvix::kernel::bxMPID&, int8_t type,
                                          const char* text) {
      others.emplace_back(type, text);
      return true;
    };
    services.cameraChoiceChanged = [this](uint8_t choice) { cameraChoices.push_back(choice); };
    services.refreshActionBars = [this] { ++actionBarRefreshes; };
    services.refreshUserLook = [this] { ++lookRefreshes; };
    SetEquipServices(std::move(services));
    Neighbours().endurance.refresh = [this] { ++enduranceRefreshes; };
  }
  void TearDown() override {
    // The dialog goes before the services it calls, so nothing it does while being destroyed
    // reaches an emptied service.
    CDlgEquip::destroy();
    SetEquipServices({});
    DialogsTest::TearDown();
  }

  CDlgEquip& equip() {
    CDlgEquip* dialog = CDlgEquip::Instance();
    // This is an EXPECT because gtest's ASSERT macros can only be used in functions that return
    // void.
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }

  std::vector<Bytes> requests;
  std::vector<std::string> hints;
  std::vector<std::pair<int32_t, int32_t>> properties;
  std::vector<std::pair<int8_t, std::string>> strings;
  std::vector<std::pair<int8_t, std::string>> others;
  std::vector<uint8_t> cameraChoices;
  int actionBarRefreshes = 0;
  int lookRefreshes = 0;
  int enduranceRefreshes = 0;
};

}  // namespace client::dialogs::test
