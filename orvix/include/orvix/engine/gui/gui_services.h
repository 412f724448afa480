#pragma once
// Process-wide services of the interface toolkit that tests and the host
// replace: the millisecond clock, the GUI scale and the default caption
// colours read from the configuration.
#include <cstdint>

namespace orvix::kernel {
class CoreConfig;
}

namespace orvix::engine {

// The toolkit's millisecond tick. Differences between two ticks are taken
// in unsigned 32-bit arithmetic, so the count may wrap.
using GuiTickSource = uint32_t (*)();
// Installs the clock (null: orvix::kernel::GetTickMs again).
void SetGuiTickSource(GuiTickSource source);
uint32_t GuiTickMs();

// The interval of the current frame in milliseconds, by which the nodes'
// blinking advances (null: the kernel's frame interval again).
using GuiFrameIntervalSource = uint32_t (*)();
void SetGuiFrameIntervalSource(GuiFrameIntervalSource source);
uint32_t GuiFrameIntervalMs();

// The GUI scale factor, 1.0 until changed; pixel metrics are multiplied by
// it and truncated toward zero (ScaleMetric).
float GetGUIScale();
void SetGUIScale(float scale);
int32_t ScaleMetric(int32_t value);

// The default caption colours of colour slots 0 to 4 (r, g, b, a; 0..255),
// read from "DefaultGUITextColor", "DefaultGUITextColor_MouseOn",
// "DefaultGUITextColor_MouseDown" and "DefaultGUITextColor_Disable" of the
// configuration when the first widget is built. Slot 4 copies slot 0.
struct DefaultTextColours {
  int32_t slots[5][4];
};
const DefaultTextColours& GetDefaultTextColours();
// Reads the four variables again from the given store (start-up of a host
// that loads its configuration late, and tests).
void LoadDefaultTextColours(const orvix::kernel::CoreConfig& config);

}  // namespace orvix::engine
