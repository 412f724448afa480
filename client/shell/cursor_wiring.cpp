/*
 * Passes the view's render device, through a static call, and the cursor type, through the
 * instance, to CIconRes.
 */
#include "client/shell/cursor_wiring.h"

#include "client/data/icon_res.h"
#include "orvix/engine/view.h"

namespace client::shell {

void UseViewDeviceForIcons(orvix::engine::View& view) {
  cvdata::CIconRes::setRenderDevice(view.getDevice());
}

void SetClientCursor(int32_t type) { cvdata::CIconRes::instance().setCursorType(type); }

}  // namespace client::shell
