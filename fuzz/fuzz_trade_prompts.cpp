// The trade display configuration: the input is a total (u32), the length
// and bytes of the buff name the scripts answer, then the bytes of
// trade_config.xml. The file is read afresh and every price kind's prompt
// is formatted for the total. Oracle: each prompt stays below its 1024-byte
// buffer; a colour whose element the file lacks keeps its default; the
// script state's stack top is where it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/data/goods.h"
#include "data_folder_fuzz.h"
#include "script/lua_manager.h"

namespace {

constexpr size_t kHead = 5;

struct Setup {
  FuzzDataFolder folder;
  lua_State* L = nullptr;
  Setup() {
    if (!folder.mount("/fuzztradeprompts")) std::abort();
    L = LuaManager::getInstance()->getCurrentState();
    if (L == nullptr ||
        luaL_dostring(L, "lua_buffer = { getBuffName = function() return BUFF end }") != 0)
      std::abort();
  }
};

Setup& setup() {
  static Setup made;
  return made;
}

// A colour whose element the file lacks keeps its default.
void checkColour(const cvdata::TradeConfigClient::Colour& colour, std::string_view file,
                 const char* element) {
  if (file.find(element) != std::string_view::npos) return;
  if (colour != cvdata::TradeConfigClient::Colour{1, 0, 0, 0}) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& made = setup();
  if (size < kHead) return 0;
  const uint32_t total = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                         uint32_t{data[3]} << 24;
  const size_t nameLength = std::min<size_t>(data[4], size - kHead);
  const std::string_view name(reinterpret_cast<const char*>(data + kHead), nameLength);
  const std::string_view file(reinterpret_cast<const char*>(data + kHead + nameLength),
                              size - kHead - nameLength);
  made.folder.write("trade_config.xml", file);
  lua_pushlstring(made.L, name.data(), name.size());
  lua_setglobal(made.L, "BUFF");

  cvdata::TradeConfigClient& config = cvdata::TradeConfigClient::getInstance();
  config = cvdata::TradeConfigClient();
  checkColour(config.getColorN(), file, "color_n");
  checkColour(config.getColorY(), file, "color_y");

  const int top = lua_gettop(made.L);
  cvdata::PriceFuncManager& kinds = cvdata::PriceFuncManager::getInstance();
  for (int32_t type = 1; type <= 8; ++type) {
    cvdata::PriceFunc* kind = kinds.getPriceFunc(type);
    if (kind == nullptr) std::abort();
    std::string out;
    if (kind->getPromptString(total, out) && out.size() >= cvdata::PriceFunc::kPromptBytes)
      std::abort();
    kind->getIcon(total);
  }
  if (lua_gettop(made.L) != top) std::abort();
  return 0;
}
