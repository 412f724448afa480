// The buff and title descriptions for scripts.
#include <luabind/luabind.hpp>

#include "common/packed_field.h"
#include "orvix/kernel/logger.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"
#include "zephrin/internal_text.h"

namespace zephrin {
namespace {

// The out-of-range lines of "BuffInfo", written in the internal code page.
const std::string& rangeLine(int which) {
  // Converted once, on the first bad index, and kept for the life of the program, so the returned
  // reference stays valid. The callers pass 0, 1 or 2, matching the order here.
  static const std::string lines[3] = {internalText("[BuffInfo::getFunc]nIndex超出范围了. \r\n"),
                                       internalText("[BuffInfo::getValueX]nIndex超出范围了. \r\n"),
                                       internalText("[BuffInfo::getValueY]nIndex超出范围了. \r\n")};
  return lines[which];
}

// The macro fills value and tells whether index had an entry. The return type is int so that a
// script gets the 16-bit entry as a plain number.
int buffFunc(const BuffInfo& buff, int index) {
  uint16_t value = 0;
  if (ZEPHRIN_PACKED_ENTRY(buff, func, index, value)) return value;
  // Goes through "%s" so that no byte of the converted text is taken as a format.
  orvix::kernel::LogError("%s", rangeLine(0).c_str());
  // The largest 16-bit value marks a bad index, so a stored 65535 looks the same to a script.
  return 65535;
}
uint32_t buffValueX(const BuffInfo& buff, int index) {
  uint32_t value = 0;
  if (ZEPHRIN_PACKED_ENTRY(buff, valueX, index, value)) return value;
  orvix::kernel::LogError("%s", rangeLine(1).c_str());
  // The marker is the largest 32-bit value here, since the entries are 32 bits wide.
  return 4294967295u;
}
// Works as buffValueX does on the other array and logs its own line, so the log shows which getter
// had the bad index.
uint32_t buffValueY(const BuffInfo& buff, int index) {
  uint32_t value = 0;
  if (ZEPHRIN_PACKED_ENTRY(buff, valueY, index, value)) return value;
  orvix::kernel::LogError("%s", rangeLine(2).c_str());
  return 4294967295u;
}

// Unlike the buff getters, the three title getters log nothing themselves and have no marker value
// of their own; what a bad index gives is left to the macro.
int titleFunc(const TitleInfo& title, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(title, func, index);
}
uint32_t titleValueX(const TitleInfo& title, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(title, valueX, index);
}
uint32_t titleValueY(const TitleInfo& title, int index) {
  return ZEPHRIN_PACKED_ENTRY_OR_ZERO(title, valueY, index);
}

}  // namespace

void registerBuffRecords(lua_State* L) {
  // Buffs and titles register under separate names, so neither function depends on the other
  // having run.
  if (!orvix::script::beginScriptRegistration(L, "registerBuffRecords")) return;
  // The properties have a getter and no setter, so scripts can read them but not assign them. The
  // getters are free functions whose first parameter is the record, which lets scripts call them
  // as methods.
  luabind::module(L)[luabind::class_<BuffInfo>("BuffInfo")
                         .property("_nID", ZEPHRIN_GET(BuffInfo, _nID))
                         .property("_cType", ZEPHRIN_GET(BuffInfo, _cType))
                         .property("_cLevel", ZEPHRIN_GET(BuffInfo, _cLevel))
                         .property("_cStackMax", ZEPHRIN_GET(BuffInfo, _cStackMax))
                         .def("getFunc", &buffFunc)
                         .def("getValueX", &buffValueX)
                         .def("getValueY", &buffValueY)];
}

void registerTitleRecords(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerTitleRecords")) return;
  // Scripts use other method names here than on BuffInfo, so code written for one class does not
  // run on the other unchanged.
  luabind::module(L)[luabind::class_<TitleInfo>("TitleInfo")
                         .def("GetTitleInfoFunc", &titleFunc)
                         .def("GetTitleInfoValueX", &titleValueX)
                         .def("GetTitleInfoValueY", &titleValueY)
                         .property("_nTime", ZEPHRIN_GET(TitleInfo, _nTime))];
}

}  // namespace zephrin
