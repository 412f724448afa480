#pragma once
// The widgets a character shows over its head: made on the interface while
// one is made, taken off it again, pictured from the icon table, and shown
// or hidden by their projected depth.
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/autoref.h"

namespace client::characters {

using HeadWidgetRef = orvix::utils::AutoRef<orvix::engine::Widget>;

// A widget of the type ("label", "button") with no name, parent or place
// yet; none while no interface is made. Labels only show: the pointer goes
// through them to the world.
HeadWidgetRef makeHeadWidget(const char* type);
// Taken off the interface that made it while that still exists; the
// reference is cleared.
void destroyHeadWidget(HeadWidgetRef& widget);
// The icon table's picture of the icon on the widget.
void showHeadIcon(orvix::engine::Widget& widget, int32_t icon);
// In front of the far plane a widget shows, beyond it not; exactly on it
// it keeps what it had.
void showByDepth(orvix::engine::Widget& widget, float depth);

}  // namespace client::characters
