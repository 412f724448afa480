#pragma once
// Where the seed writer puts its files, <root>/<target>/<name>, and the
// groups of seeds kept in files of their own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvix::seeds {

// The folder every seed goes below; set once before any seed is written.
void SetSeedRoot(const std::filesystem::path& root);
const std::filesystem::path& SeedRoot();
// Writes one seed; ends the program with a message when it cannot.
void WriteSeed(const std::string& target, const std::string& name, const std::string& bytes);
void WriteSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes);

// Images of every kind the codecs read (image_seeds.cpp).
void ImageSeeds();
// Texts the launcher, the downloader and the kernel read (text_seeds.cpp).
void TextSeeds();
// Binary forms of the render-pass records (render_record_seeds.cpp).
void RenderRecordSeeds();

}  // namespace orvix::seeds
