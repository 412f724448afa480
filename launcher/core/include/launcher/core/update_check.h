#pragma once
// Checks of a downloaded launcher before it may run: the version file's
// CRC-32 and an Ed25519 signature over the version number and the file.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::core {

// "ver.txt": a decimal version, white space, a hexadecimal CRC-32. False
// when either number does not read.
bool ParseVersionFile(const std::string& text, int& version, uint32_t& crc);

enum class UpdateCheck {
  kAccepted,
  kNoKey,         // no usable public key: no update may run
  kBadCrc,        // the file's CRC-32 differs from the version file's (0 included)
  kBadSignature,  // missing, malformed or not made by the key
};

// Checks the file. keyHex is the configuration's "update_key": 64 hex
// digits of a raw Ed25519 public key. signature is the raw 64-byte
// signature ("ov_launcher.sig") of these bytes: the version in decimal, a
// line feed ("\n"), then the file.
UpdateCheck CheckLauncherUpdate(const std::vector<uint8_t>& file, int version, uint32_t crc,
                                const std::vector<uint8_t>& signature, const std::string& keyHex);

const char* UpdateCheckText(UpdateCheck result);

}  // namespace launcher::core
