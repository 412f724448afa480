// The cache-folder input's texts, layout and check.
#include "launcher/core/folder_input.h"

#include <algorithm>
#include <cstdio>

#include "platform/disk_space.h"

namespace launcher::core {

const char* LoadingText(int number) {
  switch (number) {
    case 107: return "The folder has less than %u MB free. Use it anyway?";
    case 108: return "Choose the cache folder of \"";
    case 109: return "Browse";
    case 110: return "OK";
    case 111: return "Press Alt+Enter to leave full screen.";
    case 115: return "The game has ended.";
    case 116: return "The game runs in full screen.";
    default: return "";
  }
}

std::string LowSpaceQuestion(uint32_t neededMegabytes) {
  char text[160];
  std::snprintf(text, sizeof text, LoadingText(107), neededMegabytes);
  return text;
}

std::string BrowseTitle(const std::string& productId) {
  return LoadingText(108) + productId + "\":";
}

FolderInputLayout LayOutFolderInput(int width, int height) {
  WidgetPlace area{0, 0, width, height};
  if (area.width > 600) {
    area.x = (area.width - 600) / 2;
    area.width = 600;
  }
  if (area.height > 400) {
    area.y = (area.height - 400) / 2;
    area.height = 400;
  }
  if (area.width > 20) {
    area.x += 10;
    area.width -= 20;
  }
  if (area.height > 20) {
    area.y += 10;
    area.height -= 20;
  }
  const int middle = area.y + area.height / 2 + 20;
  FolderInputLayout layout;
  layout.entry = {area.x, middle, std::max(0, area.width - 50), 20};
  layout.browse = {area.x + area.width - 50, middle, 50, 20};
  layout.accept = {area.x + area.width - 50, area.y + area.height - 20, 50, 20};
  return layout;
}

ChosenFolder CheckChosenFolder(const std::string& text, uint32_t neededMegabytes) {
  if (text.empty()) return ChosenFolder::kIgnore;
  if (neededMegabytes == 0) return ChosenFolder::kTake;
  uint64_t free = 0;
  if (platform::freeSpaceBytes(text, free) && free / 1000000 < neededMegabytes)
    return ChosenFolder::kAsk;
  return ChosenFolder::kTake;
}

}  // namespace launcher::core
