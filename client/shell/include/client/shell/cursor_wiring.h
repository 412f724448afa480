#pragma once
// The client's mouse cursor: the types that the screens and the scripts
// ask for go to the icon table, whose cursor images the main view's device
// draws at the pointer. Main thread only.
#include <cstdint>

namespace orvix::engine {
class View;
}

namespace client::shell {

// The icon table loads its icons and cursors on the view's device (once
// the display is open); the view's clear takes them back before the device
// goes.
void UseViewDeviceForIcons(orvix::engine::View& view);

// The screens' and scripts' cursor request.
void SetClientCursor(int32_t type);

}  // namespace client::shell
