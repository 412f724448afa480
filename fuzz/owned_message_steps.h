#pragma once
// The items and message steps of the fuzz targets that drive the goods
// dialogs (trade, stalls, mail) through the message table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/data/item_writer.h"
#include "orvix/kernel/bx_mpid.h"

// The item table the goods dialogs work on: a stackable potion (1001, up to
// 20) and a sword (1004), both tradable.
inline std::vector<cvdata::test::TestItem> PotionAndSwordTable() {
  cvdata::test::TestItem potion = cvdata::test::ItemOfKind(1001, 0x1000, 20);
  cvdata::test::TestItem sword = cvdata::test::ItemOfKind(1004, 0x1, 100);
  potion.flags = sword.flags = 0x4;
  return {potion, sword};
}

// One message from the input at `at`: a byte picking its id among `ids`, a
// side byte (side % 3: 0 names `first`, 1 `second` by MPID right after the
// id, 2 neither), a 16-bit length and as many of the bytes that follow as
// there are. False when fewer than four bytes remain.
inline bool NextOwnedMessage(const uint8_t* data, size_t size, size_t& at, const uint16_t* ids,
                             size_t idCount, const orvix::kernel::bxMPID& first,
                             const orvix::kernel::bxMPID& second, uint16_t& id,
                             std::vector<uint8_t>& message) {
  if (at + 4 > size) return false;
  id = ids[data[at] % idCount];
  const uint8_t side = data[at + 1];
  const size_t wanted = data[at + 2] | data[at + 3] << 8;
  at += 4;
  const size_t taken = wanted < size - at ? wanted : size - at;
  message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  if (side % 3 != 2) {
    const orvix::kernel::bxMPID& who = side % 3 == 0 ? first : second;
    for (const uint32_t word : {who.key, who.index})
      for (int shift = 0; shift < 32; shift += 8)
        message.push_back(static_cast<uint8_t>(word >> shift));
  }
  message.insert(message.end(), data + at, data + at + taken);
  at += taken;
  return true;
}
