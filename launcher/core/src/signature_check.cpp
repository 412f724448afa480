// Ed25519 signature checks through OpenSSL.
#include "signature_check.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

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

}  // namespace

bool IsEd25519KeyText(const std::string& keyHex) {
  std::vector<uint8_t> key;
  return decodeHexKey(keyHex, key);
}

bool Ed25519SignatureMatches(const std::vector<uint8_t>& message,
                             const std::vector<uint8_t>& signature, const std::string& keyHex) {
  std::vector<uint8_t> key;
  if (!decodeHexKey(keyHex, key) || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()),
      EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  if (!publicKey || !context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
    return false;
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                          message.size()) == 1;
}

}  // namespace launcher::core
