/*
 * Turns a failed bounds check into the log line for the kind of field that was being read.
 * takeField calls it once take has reported that the field does not fit, and passes its false
 * straight on to the decoder.
 */
#include "codec/received_fields.h"

#include "orvix/kernel/logger.h"

namespace zephrin::codec {

using orvix::kernel::LogError;

// The position logged is normally the end the field would have needed, because take moves it
// before reporting failure: a number starting at 10 in a span of 12 logs 18 over range 12.
bool fieldFailed(Field kind, int32_t position, ByteSpan bytes, int i) {
  const int32_t size = bytes.size;
  // There is no default label, so a new Field value needs its own case here; without one it would
  // fail with no line logged.
  switch (kind) {
    case Field::Count:
      // The count comes before the elements, so i has no meaning for it and is left out.
      LogError(
          "[LuaUtil::decodeTable]: ReadSize(%d) over range(%d)! when read parameter count! \r\n",
          position, size);
      break;
    case Field::Type:
      LogError(
          "[LuaUtil::decodeTable]: ReadSize(%d) over range(%d)! when read parameter(%d)'s type! "
          "\r\n",
          position, size, i);
      break;
    case Field::Boolean:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TBOOLEAN: ReadSize(%d) over range(%d)! when read "
          "parameter(%d)! \r\n",
          position, size, i);
      break;
    case Field::Number:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TNUMBER: ReadSize(%d) over range(%d)! when read "
          "parameter(%d)! \r\n",
          position, size, i);
      break;
    case Field::StringLength:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TSTRING - type: ReadSize(%d) over range(%d)! when read "
          "parameter(%d)'s length! \r\n",
          position, size, i);
      break;
    case Field::String:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TSTRING - string: ReadSize(%d) over range(%d)! when read "
          "parameter(%d)'s length! \r\n",
          position, size, i);
      break;
    case Field::ClassNameLength:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TUSERDATA - class name - type: ReadSize(%d) over range(%d)! "
          "when read parameter(%d)'s length! \r\n",
          position, size, i);
      break;
    case Field::ClassName:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TUSERDATA - class name - string: ReadSize(%d) over "
          "range(%d)! when read parameter(%d)'s length! \r\n",
          position, size, i);
      break;
    case Field::DataLength:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TUSERDATA - class data - type: ReadSize(%d) over range(%d)! "
          "when read parameter(%d)'s length! \r\n",
          position, size, i);
      break;
    case Field::Data:
      LogError(
          "[LuaUtil::decodeTable]:LUA_TUSERDATA - class data - data: ReadSize(%d) over range(%d)! "
          "when read parameter(%d)'s length! \r\n",
          position, size, i);
      break;
  }
  // The constant result lets a caller log and fail in one return statement.
  return false;
}

}  // namespace zephrin::codec
