#pragma once
// The buff bar's entry of the worn title: listed while a title is worn,
// shown by the title's buff icon and described by the title's tooltip. The
// equipment dialog owns it; it leaves the buff bar when it goes. Main
// thread only.
#include <cstdint>

#include "client/hud/common/buffer_dialog.h"

namespace zephrin {
struct PlayerData;
}

namespace client::dialogs {

class TitleBuff : public client::hud::BuffData {
 public:
  // The worn title is the record's cTitle; the record outlives the entry.
  explicit TitleBuff(const zephrin::PlayerData& record) : record_(record) {}
  ~TitleBuff() override;
  TitleBuff(const TitleBuff&) = delete;
  TitleBuff& operator=(const TitleBuff&) = delete;

  // Listed until taken off the bar.
  bool isActive(uint8_t& reportedType) override;
  // The worn title's tooltip (the item table's); false for no title or an
  // unknown one.
  bool describe(orvix::engine::SuPrompt& content) override;
  // The buff id, as the icon's 16 bits.
  uint16_t getIcon() const override { return static_cast<uint16_t>(buffId_); }

  uint32_t buffId() const { return buffId_; }
  void setBuffId(uint32_t id) { buffId_ = id; }

 private:
  const zephrin::PlayerData& record_;
  uint32_t buffId_ = 0;
};

}  // namespace client::dialogs
