#pragma once
// The messages between an embedded game window and the program hosting it
// (docs/window-embedding.md): their encoding in a ClientMessage's five words
// and the cursor block of command 14, and the checks a receiver makes on
// them. No X calls here, so the checks can run on any bytes, and both the
// game's window layer and the launcher use them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::window {

inline constexpr char kWindowMessageAtomName[] = "_ORVIX_WINDOW_MESSAGE";
inline constexpr char kHostCommandAtomName[] = "_ORVIX_HOST_COMMAND";
inline constexpr char kHostCursorAtomName[] = "_ORVIX_HOST_CURSOR";
// Atoms of this name space that are none of the above are refused.
inline constexpr char kHostAtomPrefix[] = "_ORVIX_";

// The window messages between the two sides, numbered as the host programs
// number them.
enum HostMessageNumber : uint32_t {
  kMsgAttach = 0x590,  // wParam: the render window attaching
  kMsgDetach = 0x591,
  kMsgHostMode = 0x5F8,    // wParam 0 naked at the size in lParam, else fullscreen
  kMsgHostNotice = 0xFA1,  // wParam 1 fullscreen, 0 windowed
};

// The commands the game hands to its host window.
enum HostCommand : uint32_t {
  kHostCapture = 11,      // 1 capture, 0 release
  kHostCursorShow = 12,   // 1 show, 0 hide
  kHostInputMethod = 13,  // 1 open, 0 close
  kHostCursorImage = 14,  // the value is the block's length
};

inline constexpr int kCursorSide = 32;
inline constexpr size_t kCursorBlockSize = 4 + kCursorSide * kCursorSide * 4;  // 4100

// The atoms as one display interned them.
struct HostAtoms {
  unsigned long windowMessage = 0;
  unsigned long hostCommand = 0;
  unsigned long cursor = 0;
  unsigned long cardinal = 6;  // XA_CARDINAL
};

// One ClientMessage as it travels: its type, format and five words.
struct HostWire {
  unsigned long type = 0;
  int format = 32;
  uint32_t words[5] = {0, 0, 0, 0, 0};
};

struct HostMessage {
  enum class Kind : uint8_t { Window, Command };
  Kind kind = Kind::Window;
  uint32_t number = 0;    // the message number, or the command
  uint32_t wParam = 0;    // a command's value
  int32_t lParam = 0;     // window messages only
  uint32_t sender = 0;    // the sending X window
  uint32_t property = 0;  // command 14: the atom of the cursor property
};

// Which side takes the message: the game takes only the host's mode
// request, the host everything else.
enum class HostReceiver : uint8_t { Game, Host };

enum class HostDecode : uint8_t {
  Accepted,
  NotOurs,  // a type of the window system: left to it, not logged
  Refused,  // ours but malformed or not for this side: logged
};

HostWire encodeHostMessage(const HostAtoms& atoms, const HostMessage& message);
// The reason of a refusal goes to *refusal (a short phrase, no line end).
HostDecode decodeHostMessage(const HostAtoms& atoms, HostReceiver receiver, const HostWire& wire,
                             HostMessage* message, std::string* refusal);

// The cursor image of command 14: the hot spot and 32 rows of 32 pixels,
// top row first, each 0xAARRGGBB.
struct HostCursorImage {
  int hotX = 0;
  int hotY = 0;
  uint32_t pixels[kCursorSide * kCursorSide] = {};
};

// Writes the 4100-byte block (the hot spot word, then the pixels, all
// little-endian). The hot spot must be inside the image.
void encodeCursorBlock(const HostCursorImage& image, uint8_t block[kCursorBlockSize]);
// The property as read: its type, format and bytes. False with the reason
// when it is not exactly one block of the right type or its hot spot lies
// outside the image.
bool decodeCursorBlock(const HostAtoms& atoms, unsigned long type, int format, const uint8_t* bytes,
                       size_t size, HostCursorImage* image, std::string* refusal);

}  // namespace platform::window
