#pragma once
// Ed25519 checks through OpenSSL, shared by the launcher's self-update and
// the signed game-file list: a public key is 64 hex digits of the raw key
// (taken from the configuration), a signature the raw 64 bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::core {

// True when keyHex is 64 hex digits.
bool IsEd25519KeyText(const std::string& keyHex);

// True when signature is the key's Ed25519 signature of message; false for
// a key that does not read, a signature that is not 64 bytes, or a mismatch.
bool Ed25519SignatureMatches(const std::vector<uint8_t>& message,
                             const std::vector<uint8_t>& signature, const std::string& keyHex);

}  // namespace launcher::core
