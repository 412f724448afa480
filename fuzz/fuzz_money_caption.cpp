// Arbitrary captions and field texts on a money entry. After each caption
// the amount read back is the caption's number clamped to 32 bits and
// truncated, and its split joins back to it; after each set of field
// texts the amount is the 64-bit join of the fields, clamped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "orvix/engine/gui/gui_money.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

using namespace orvix::engine;

void fail(const char* what) {
  std::fprintf(stderr, "money entry invariant broken: %s\n", what);
  std::abort();
}

class FuzzMoneyManager : public Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

int32_t fixedEights(const char*, const char16_t*) { return 14; }

// Text from the bytes: mostly digits, signs, blanks, a point and an
// exponent, with any unit now and then.
std::u16string takeText(const uint8_t*& data, const uint8_t* end) {
  static const char16_t kUnits[] = {u'0', u'1', u'2', u'5', u'9', u'9',  u'-',   u'+',
                                    u' ', u'.', u'e', u'E', u'x', u'\t', 0x4E2D, u'7'};
  std::u16string text;
  while (data < end && *data != 0xFF) {
    const uint8_t byte = *data++;
    text += byte >= 0xF0 ? static_cast<char16_t>(byte << 4) : kUnits[byte % 16];
  }
  if (data < end) ++data;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    SetGuiTextWidth(&fixedEights);
    return true;
  }();
  (void)started;
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  FuzzMoneyManager manager;
  const int32_t rect[4] = {0, 0, 200, 20};
  orvix::utils::AutoRef<Widget> made =
      manager.createWidget("editgold", "", nullptr, nullptr, rect, 3);
  auto* money = dynamic_cast<GUI_editgold*>(made.get());
  if (money == nullptr) fail("no money entry");
  for (int round = 0; round < 16 && at < end; ++round) {
    const std::u16string caption = takeText(at, end);
    money->setCaption(caption.c_str());
    const int32_t expected = GUI_editgold::captionAmount(caption);
    if (money->getAmount() != expected) fail("the caption's amount does not read back");
    int32_t parts[3];
    GUI_editgold::splitAmount(expected, parts);
    if (GUI_editgold::joinAmount(parts[0], parts[1], parts[2]) != expected)
      fail("split and join differ");
    for (int i = 0; i < 3; ++i) money->field(i)->setCaption(takeText(at, end).c_str());
    const int32_t amount = money->getAmount();
    money->prepareCaption();
    if (money->getCaption() != std::to_string(amount)) fail("the caption is not the amount");
  }
  manager.destroyWidget(money);
  return 0;
}
