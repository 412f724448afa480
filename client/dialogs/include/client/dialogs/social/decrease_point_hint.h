#pragma once
// CDecreasePointHint, the confirmation before summoning a friend or
// teleporting to one ("summon_msgbox.xml"): OK, Cancel and a box that
// mirrors bit 35 of the local player's switch word (summon and teleport
// without asking). Either button writes the box into the bit and sends the
// word (593) only when it changed; OK then hands the pending pair to the
// confirmed action, which sends the summon or the teleport. The pending
// pair is one for the process and stays until the next setPending. Main
// thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

class CDecreasePointHint : public SingleDialog<CDecreasePointHint> {
 public:
  static constexpr std::string_view kFamilyClass = "CDecreasePointHint";
  static constexpr std::string_view kLayout = "summon_msgbox.xml";
  static constexpr uint32_t kFreeSummonBit = 35;

  // What OK sends: (database id, name) as the pending pair holds them.
  using ConfirmedAction = std::function<void(uint32_t dbid, const std::string& name)>;

  CDecreasePointHint();
  ~CDecreasePointHint() override;

  // The pair the next OK sends: (friend's id, "") for a summon, (0, the
  // friend's name) for a teleport.
  static void setPending(uint32_t dbid, std::string name);
  static uint32_t pendingId();
  static const std::string& pendingName();
  // The action OK runs with the pair; an empty one leaves OK with an Info
  // line and nothing sent.
  static void setConfirmedAction(ConfirmedAction action);

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // The box from bit 35, then shown.
  void Show(bool show, bool withSound) override;
  // OK and Cancel (left clicks): the box's state into bit 35 (593 only on
  // a change), OK then the pending pair sent, the box hidden; 2 when
  // handled, 0 for anything else.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

 private:
  void storeChoice();

  orvix::utils::AutoRef<orvix::engine::Widget> okButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancelButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> skipBox_;
};

}  // namespace client::dialogs
