#pragma once
// Signing in the tests: a fresh Ed25519 key pair per test (OpenSSL), the
// CRC-32 that the version file carries, and the signed messages built here
// from their documented layouts, never by the launcher's own code, so a
// launcher that checks other bytes fails the tests.
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace orvix::test {

// A fresh Ed25519 key pair, made for the test.
class SigningKey {
 public:
  SigningKey() {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY_keygen_init(context.get());
    EVP_PKEY_keygen(context.get(), &key_);
  }
  ~SigningKey() { EVP_PKEY_free(key_); }

  std::string publicHex() const {
    uint8_t raw[32];
    size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_, raw, &length);
    std::string hex;
    char digits[3];
    for (const uint8_t byte : raw) {
      std::snprintf(digits, sizeof digits, "%02x", byte);
      hex += digits;
    }
    return hex;
  }

  std::vector<uint8_t> sign(const std::vector<uint8_t>& message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_);
    std::vector<uint8_t> signature(64);
    size_t length = signature.size();
    EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size());
    return signature;
  }

 private:
  EVP_PKEY* key_ = nullptr;
};

// A launcher update's signed bytes: the version in decimal, a line feed,
// the file.
inline std::vector<uint8_t> updateMessage(int version, const std::vector<uint8_t>& file) {
  std::vector<uint8_t> message;
  for (const char c : std::to_string(version)) message.push_back(static_cast<uint8_t>(c));
  message.push_back('\n');
  message.insert(message.end(), file.begin(), file.end());
  return message;
}

// A game-file list's signed bytes: "patchfilelist ", the list's length in
// decimal, a line feed, the list, then the SHA-256 file.
inline std::vector<uint8_t> fileListMessage(const std::string& list, const std::string& hashes) {
  const std::string text = "patchfilelist " + std::to_string(list.size()) + "\n" + list + hashes;
  return std::vector<uint8_t>(text.begin(), text.end());
}

// SHA-256 in lower-case hex.
inline std::string sha256Of(const std::string& bytes) {
  unsigned char digest[32];
  EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_sha256(), nullptr);
  std::string hex;
  char digits[3];
  for (const unsigned char byte : digest) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

inline uint32_t crcOf(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(
      ::crc32(::crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace orvix::test
