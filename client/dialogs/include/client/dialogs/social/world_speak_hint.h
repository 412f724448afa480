#pragma once
// CWorldSpeakHint, the world-speech confirmation ("world_speak_hint.xml"):
// the cost of a line on the public channel, yes and no, and a box that
// stops the asking (bit 31 of the player's switch word). Yes sends the line
// still waiting in the chat input, no discards it. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

class CWorldSpeakHint : public SingleDialog<CWorldSpeakHint> {
 public:
  static constexpr std::string_view kFamilyClass = "CWorldSpeakHint";
  static constexpr std::string_view kLayout = "world_speak_hint.xml";
  // Set: do not ask before a world line.
  static constexpr uint32_t kNeverAskBit = 31;
  static constexpr int32_t kCoinIconSize = 14;

  CWorldSpeakHint();
  ~CWorldSpeakHint() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // Yes and No: the box's choice into bit 31 (593 only on a change), the
  // dialog hidden, then the waiting line sent or discarded; 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The box from bit 31 and the cost text, then shown; without the cost
  // control nothing else changes.
  void Show(bool show, bool withSound) override;

 private:
  void storeChoice();

  orvix::utils::AutoRef<orvix::engine::Widget> yes_;
  orvix::utils::AutoRef<orvix::engine::Widget> no_;
  orvix::utils::AutoRef<orvix::engine::Widget> neverShow_;
  orvix::utils::AutoRef<orvix::engine::Widget> cost_;
};

}  // namespace client::dialogs
