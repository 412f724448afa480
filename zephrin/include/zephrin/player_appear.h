#pragma once
// The player-appearance pack: what the server sends when another player
// comes into view. A detail pack is an 80-byte head (message id, player id,
// further head fields, and at offsets 78-79 the flags of the 13 optional
// sections) followed by the present sections in index order; the normal
// block is 79 bytes. One PlayerAppearPackRead per visible player keeps both
// copies, the place of each section inside the detail copy, and the cursor
// of the section that may be read next.
//
// The text accessors and getEquipEntries take a section's bytes as a span
// and never read past it; length bytes and counts are clamped to what the
// section holds. The texts are returned per call.
#include <cstdint>
#include <span>
#include <string>

struct PlayerAppearPackFlag {
  static constexpr uint32_t kSections = 13;
  uint8_t bytes[2] = {0, 0};

  // Bit index mod 8 of byte index / 8; false with an Error line for an
  // index of 13 or more (compared unsigned).
  bool isHaveFlag(uint32_t index) const;
};

class PlayerAppearPackRead {
 public:
  static constexpr uint32_t kHeadSize = 80;
  static constexpr uint32_t kDetailMax = 763;
  static constexpr uint32_t kNormalSize = 79;
  static constexpr uint32_t kEquipEntrySize = 16;

  struct SectionPlace {
    uint32_t offset = kHeadSize;
    uint32_t size = 0;
  };

  struct EquipEntries {
    uint32_t count = 0;
    std::span<const uint8_t> entries;  // count entries of 16 bytes
  };

  // Exactly 79 bytes; false with an Error line otherwise (nothing changes).
  bool setBuffNormal(const uint8_t* bytes, uint32_t length);
  // 80 to 763 bytes; resets every section place and the cursor. False with
  // an Error line otherwise (nothing changes).
  bool setBuffDetail(const uint8_t* bytes, uint32_t length);
  // The first present section from index on becomes the next to read (13:
  // none). A negative index logs one over-range line and starts at 0.
  void setNextNeedRead(int32_t index);

  PlayerAppearPackFlag flags() const;
  uint32_t nextSection() const { return next_section_; }
  uint32_t detailLength() const { return detail_length_; }
  const uint8_t* normal() const { return normal_; }
  std::span<const uint8_t> detail() const { return {detail_, detail_length_}; }
  // The place of section index (the game core's readers fix the sizes).
  SectionPlace& section(uint32_t index) {
    return sections_[index % PlayerAppearPackFlag::kSections];
  }
  // The bytes of a section, cut to the detail copy (empty when outside it).
  std::span<const uint8_t> sectionBytes(uint32_t index) const;

  // Section type's bytes, read in index order. Empty (data null) when an
  // earlier present section is still unread (an Error line), when the
  // section is absent, and when its size runs past the pack (an Error
  // line; the cursor stays, so every later section stays unread). A read
  // fixes the section's size from its own length and count bytes, moves
  // every later section by the change, and moves the cursor past it.
  std::span<const uint8_t> getData(uint32_t type);
  // The size section type has at offset, from its fixed size or its own
  // length and count bytes; 0 when those bytes lie past the pack.
  uint32_t sectionSizeAt(uint32_t type, uint32_t offset) const;

  static std::string getNameText(std::span<const uint8_t> section);
  static std::string getStallNameText(std::span<const uint8_t> section);
  static std::string getTitleText(std::span<const uint8_t> section);
  static std::string getTeamText1(std::span<const uint8_t> section);
  static std::string getTeamText2(std::span<const uint8_t> section);
  static EquipEntries getEquipEntries(std::span<const uint8_t> section);

 private:
  uint8_t detail_[kDetailMax] = {};
  uint8_t normal_[kNormalSize] = {};
  SectionPlace sections_[PlayerAppearPackFlag::kSections];
  uint32_t next_section_ = 0;
  uint32_t detail_length_ = 0;
};
