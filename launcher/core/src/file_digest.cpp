// SHA-256 of a file through OpenSSL, read in pieces.
#include "launcher/core/file_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace launcher::core {

bool FileSha256(const std::string& path, std::string& hexOut) {
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return false;
  char piece[65536];
  while (in.read(piece, sizeof piece) || in.gcount() > 0)
    if (EVP_DigestUpdate(context.get(), piece, static_cast<size_t>(in.gcount())) != 1) return false;
  if (in.bad()) return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return false;
  hexOut.clear();
  char digits[3];
  for (unsigned int index = 0; index < length; ++index) {
    std::snprintf(digits, sizeof digits, "%02x", digest[index]);
    hexOut += digits;
  }
  return true;
}

}  // namespace launcher::core
