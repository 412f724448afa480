// The toolkit's clock, GUI scale, default caption colours and the node
// registration point.
#include <cstdio>

#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/widget_node_calls.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_start.h"

namespace orvix::engine {
namespace {

GuiTickSource g_tickSource = nullptr;
GuiFrameIntervalSource g_frameIntervalSource = nullptr;
float g_guiScale = 1.0f;
WidgetNodeCalls g_nodeCalls;

DefaultTextColours& storedColours() {
  static DefaultTextColours colours{};
  return colours;
}

bool& coloursRead() {
  static bool read = false;
  return read;
}

}  // namespace

void SetGuiTickSource(GuiTickSource source) { g_tickSource = source; }

uint32_t GuiTickMs() {
  return g_tickSource != nullptr ? g_tickSource() : orvix::kernel::GetTickMs();
}

void SetGuiFrameIntervalSource(GuiFrameIntervalSource source) { g_frameIntervalSource = source; }

uint32_t GuiFrameIntervalMs() {
  return g_frameIntervalSource != nullptr ? g_frameIntervalSource() : q5Kernel_GetFrameInterval();
}

float GetGUIScale() { return g_guiScale; }
void SetGUIScale(float scale) { g_guiScale = scale; }
int32_t ScaleMetric(int32_t value) { return static_cast<int32_t>(value * g_guiScale); }

void LoadDefaultTextColours(const orvix::kernel::CoreConfig& config) {
  static const char* const kNames[4] = {"DefaultGUITextColor", "DefaultGUITextColor_MouseOn",
                                        "DefaultGUITextColor_MouseDown",
                                        "DefaultGUITextColor_Disable"};
  DefaultTextColours& colours = storedColours();
  for (int slot = 0; slot < 4; ++slot) {
    int32_t* colour = colours.slots[slot];
    colour[0] = colour[1] = colour[2] = 0;
    colour[3] = 255;
    if (const char* text = config.getStringVar(kNames[slot]))
      std::sscanf(text, "%d,%d,%d", &colour[0], &colour[1], &colour[2]);
  }
  for (int channel = 0; channel < 4; ++channel)
    colours.slots[4][channel] = colours.slots[0][channel];
  coloursRead() = true;
}

const DefaultTextColours& GetDefaultTextColours() {
  if (!coloursRead()) LoadDefaultTextColours(orvix::kernel::CoreConfig::instance());
  return storedColours();
}

void SetWidgetNodeCalls(const WidgetNodeCalls& calls) { g_nodeCalls = calls; }
const WidgetNodeCalls& GetWidgetNodeCalls() { return g_nodeCalls; }

}  // namespace orvix::engine
