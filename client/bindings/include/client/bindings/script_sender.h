#pragma once
// The script message sender "Msg_Send1": the global table "SendMsg" encoded
// by the table codec and sent as client message 796, cut into fragments of
// at most 15384 data bytes. Each fragment is one frame:
//   u16 id 796, u8 send type (2 when "SendType" is the number 2, else 1),
//   u32 data length, u16 fragment number (1, 2, ... while more follows,
//   0 for the last), then the data.
// Frames go to the message sink that the client connection fills (its send
// with the wrap flag set); the sink's result is not looked at.
#include <cstddef>
#include <cstdint>
#include <functional>

class LuaMsgBuffer;
struct lua_State;

namespace cvbind {

inline constexpr uint16_t kScriptMessageId = 796;
inline constexpr uint32_t kFragmentDataBytes = 15384;
inline constexpr uint32_t kFrameHeaderBytes = 9;
inline constexpr uint32_t kFrameBytes = kFrameHeaderBytes + kFragmentDataBytes;  // 15393

// Receives each frame (valid for the call only), its length and the wrap
// flag (always true).
using MessageSink = std::function<bool(const uint8_t* frame, uint32_t length, bool wrap)>;

// Fills the sink point; an empty function empties it. With an empty sink
// the frames are dropped with one Info line per send.
void setMessageSink(MessageSink sink);

// Hands one whole client message to the sink (wrap flag set); false, with
// one Info line per run, without a sink.
bool sendClientMessage(const uint8_t* bytes, uint32_t length);

// The process-wide encode buffer: made on first use with capacity and
// growth step 15384; it keeps its capacity between sends.
LuaMsgBuffer& scriptSendBuffer();

// The sender on a given state and buffer: true when every fragment was
// handed to the sink (or dropped for want of one), false with Error lines
// when "SendMsg" is not a table or does not encode; nothing is sent then.
bool sendScriptMessageOn(lua_State* L, LuaMsgBuffer& buffer);

// "Msg_Send1": the sender on the manager's state with the shared buffer.
bool luaCMsg_Send();

// "testEncodeItem": encodes and decodes every extra-data table of
// "ItemManager.ItemExtraList" (slots 0 to 29) through the item-extra codec,
// printing each with "printtable" and logging three Error lines per slot.
void testEncodeItem();

}  // namespace cvbind
