// The CRC-32 and Ed25519 checks of a downloaded launcher.
#include "launcher/core/update_check.h"

#include <zlib.h>

#include <sstream>

#include "signature_check.h"

namespace launcher::core {

namespace {

// The signed bytes: the version in decimal, a line feed, then the file.
std::vector<uint8_t> signedUpdateMessage(int version, const std::vector<uint8_t>& file) {
  const std::string head = std::to_string(version) + "\n";
  std::vector<uint8_t> message(head.begin(), head.end());
  message.insert(message.end(), file.begin(), file.end());
  return message;
}

}  // namespace

bool ParseVersionFile(const std::string& text, int& version, uint32_t& crc) {
  std::istringstream in(text);
  int readVersion = 0;
  unsigned long readCrc = 0;
  if (!(in >> readVersion) || !(in >> std::hex >> readCrc) || readCrc > 0xFFFFFFFFul) return false;
  version = readVersion;
  crc = static_cast<uint32_t>(readCrc);
  return true;
}

UpdateCheck CheckLauncherUpdate(const std::vector<uint8_t>& file, int version, uint32_t crc,
                                const std::vector<uint8_t>& signature, const std::string& keyHex) {
  if (!IsEd25519KeyText(keyHex)) return UpdateCheck::kNoKey;
  const uLong actual = ::crc32(::crc32(0, nullptr, 0), file.data(), static_cast<uInt>(file.size()));
  if (actual != crc) return UpdateCheck::kBadCrc;
  if (!Ed25519SignatureMatches(signedUpdateMessage(version, file), signature, keyHex))
    return UpdateCheck::kBadSignature;
  return UpdateCheck::kAccepted;
}

const char* UpdateCheckText(UpdateCheck result) {
  switch (result) {
    case UpdateCheck::kAccepted: return "accepted";
    case UpdateCheck::kNoKey: return "no update key";
    case UpdateCheck::kBadCrc: return "CRC-32 differs";
    case UpdateCheck::kBadSignature: return "signature does not match";
  }
  return "";
}

}  // namespace launcher::core
