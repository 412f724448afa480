#pragma once
// A weak handle on a dialog. It answers the dialog while the dialog manager
// holds it and null once the dialog was destroyed, whoever destroyed it (its
// own close, the manager destroying every shown dialog, another owner), and
// also when a later dialog happens to be made at the same address: the
// handle remembers the dialog's serial, which no later dialog carries. The
// handle never touches a destroyed dialog. Main thread only.
#include <cstdint>

namespace orvix::engine {

class CDlgBase;

class DialogHandle {
 public:
  DialogHandle() = default;
  // A handle on the dialog (null: an empty handle).
  explicit DialogHandle(CDlgBase* dialog);

  // The dialog while it lives and the manager holds it, else null.
  CDlgBase* get() const;
  // Lets the dialog go: get answers null from now on.
  void reset();
  // Destroys the dialog through the manager while it lives, then lets it go.
  void destroy();

 private:
  CDlgBase* dialog_ = nullptr;
  uint64_t serial_ = 0;
};

}  // namespace orvix::engine
