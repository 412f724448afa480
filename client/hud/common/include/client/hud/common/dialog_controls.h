#pragma once
// A dialog's control bound by its layout name as the kind its dialog keeps
// it as: null when the layout has no control of that name or kind.
#include <string>

#include "orvix/engine/gui/dialog.h"

namespace client::hud {

template <class T>
void BindControl(orvix::engine::CDlgBase& dialog, orvix::utils::AutoRef<T>& reference,
                 const char* name) {
  reference = dynamic_cast<T*>(dialog.findCtrl(name));
}

template <class T>
void BindControl(orvix::engine::CDlgBase& dialog, orvix::utils::AutoRef<T>& reference,
                 const std::string& name) {
  BindControl(dialog, reference, name.c_str());
}

}  // namespace client::hud
