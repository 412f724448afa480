#include "script/lua_buffer_script.h"

#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>

#include "script/lua_buffer.h"
#include "script/registration_once.h"

namespace orvix::kernel {

namespace {

// Scripts pass numbers; the low bytes of their integer value are stored, so
// -1 and 255 both write the byte 0xFF.
template <uint32_t Width>
bool SetValue(luaBuffer& buffer, uint32_t offset, uint32_t value) {
  return buffer.SetData(offset, value, Width);
}

template <uint32_t Width>
uint32_t GetUnsigned(const luaBuffer& buffer, uint32_t offset) {
  return buffer.GetData(offset, Width);
}

template <uint32_t Width>
int32_t GetSigned(const luaBuffer& buffer, uint32_t offset) {
  const uint32_t value = buffer.GetData(offset, Width);
  const uint32_t shift = 32 - 8 * Width;
  return static_cast<int32_t>(value << shift) >> shift;
}

bool SetString(luaBuffer& buffer, uint32_t offset, const std::string& text) {
  return buffer.SetString(offset, text);
}

}  // namespace

void regLuaBuffer(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "regLuaBuffer")) return;
  using namespace luabind;
  module(L)[class_<luaBuffer>("luaBuffer")
                .def(constructor<>())
                .def(constructor<uint32_t>())
                .def(constructor<const luaBuffer&>())
                .property("Size", &luaBuffer::GetSize, &luaBuffer::Resize)
                .def("CopyFrom", &luaBuffer::CopyFrom)
                .def("GetUint8", &GetUnsigned<1>)
                .def("GetSint8", &GetSigned<1>)
                .def("GetUint16", &GetUnsigned<2>)
                .def("GetSint16", &GetSigned<2>)
                .def("GetUint32", &GetUnsigned<4>)
                .def("GetSint32", &GetSigned<4>)
                .def("GetString", &luaBuffer::GetString)
                .def("GetMPID", &luaBuffer::GetMPID)
                .def("SetUint8", &SetValue<1>)
                .def("SetSint8", &SetValue<1>)
                .def("SetUint16", &SetValue<2>)
                .def("SetSint16", &SetValue<2>)
                .def("SetUint32", &SetValue<4>)
                .def("SetSint32", &SetValue<4>)
                .def("SetString", &SetString)];
}

}  // namespace orvix::kernel
