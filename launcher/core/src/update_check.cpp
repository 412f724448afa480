// The CRC-32 and Ed25519 checks of a downloaded launcher.
#include "launcher/core/update_check.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace launcher::core {

namespace {

bool decodeHexKey(const std::string& hex, std::vector<uint8_t>& out) {
  if (hex.size() != 64) return false;
  out.clear();
  for (size_t at = 0; at < hex.size(); at += 2) {
    unsigned byte = 0;
    char tail = 0;
    if (std::sscanf(hex.substr(at, 2).c_str(), "%2x%c", &byte, &tail) != 1) return false;
    out.push_back(static_cast<uint8_t>(byte));
  }
  return true;
}

bool signatureMatches(const std::vector<uint8_t>& message, const std::vector<uint8_t>& signature,
                      const std::vector<uint8_t>& key) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!publicKey || !context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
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

std::vector<uint8_t> SignedUpdateMessage(int version, const std::vector<uint8_t>& file) {
  const std::string head = std::to_string(version) + "\n";
  std::vector<uint8_t> message(head.begin(), head.end());
  message.insert(message.end(), file.begin(), file.end());
  return message;
}

UpdateCheck CheckLauncherUpdate(const std::vector<uint8_t>& file, int version, uint32_t crc,
                                const std::vector<uint8_t>& signature, const std::string& keyHex) {
  std::vector<uint8_t> key;
  if (!decodeHexKey(keyHex, key)) return UpdateCheck::kNoKey;
  const uLong actual = ::crc32(::crc32(0, nullptr, 0), file.data(), static_cast<uInt>(file.size()));
  if (actual != crc) return UpdateCheck::kBadCrc;
  if (signature.size() != 64 || !signatureMatches(SignedUpdateMessage(version, file), signature, key))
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
