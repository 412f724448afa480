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
void WriteSeed(const std::string& target, const std::string& name,
               const std::vector<uint8_t>& bytes);

// Images of every kind the codecs read (image_seeds.cpp).
void ImageSeeds();
// Texts the launcher, the downloader and the kernel read (text_seeds.cpp).
void TextSeeds();
// Binary forms of the render-pass records (render_record_seeds.cpp).
void RenderRecordSeeds();
// Texture descriptions, DDS headers, texture scripts, shader texts and
// texture-map records and groups (texture_seeds.cpp).
void TextureSeeds();
// Virtual paths and streams (vfs_seeds.cpp).
void VfsSeeds();
// The kernel's variable file and the debugger's workspace (settings_seeds.cpp).
void SettingsSeeds();
// Scene XML, "engine.xml" and reference-box texts (scene_seeds.cpp).
void SceneSeeds();
// Packet streams, message queues and connections (network_seeds.cpp).
void NetworkSeeds();
// The loot and gathering messages (loot_seeds.cpp).
void LootSeeds();
// Chat and GM console lines, and the GM requests (chat_line_seeds.cpp).
void ChatLineSeeds();
// Received chat link blocks and looted items (chat_link_seeds.cpp).
void ChatLinkSeeds();
// Typed chat lines and the chat's colour and face files (chat_text_seeds.cpp).
void ChatTextSeeds();
void TeamSeeds();
// SMS changes, talk files, move events and inventories (game_logic_seeds.cpp).
void GameLogicSeeds();
// The launcher's link records and shared blocks (launcher_link_seeds.cpp).
void LauncherLinkSeeds();
// Font files, texts and glyph page requests (font_seeds.cpp).
void FontSeeds();
// Character-library files, skin-slot lists, pose texts and action elements
// (character_seeds.cpp).
void CharacterSeeds();
// Skin scripts, binary skins and skin slot records (skin_seeds.cpp).
void SkinSeeds();
// Assembly programs and their bytecode (shader_seeds.cpp).
void ShaderSeeds();
// Formats and the data tables' files (data_table_seeds.cpp).
void DataTableSeeds();
// The skill book's binary tables and its stage tables (skill_table_seeds.cpp).
void SkillTableSeeds();
// Sender tables and task answers of the binding targets (binding_seeds.cpp).
void BindingSeeds();
// Navigation-mesh files and level and region texts (map_seeds.cpp).
void MapSeeds();
// WAV files of every format and chunk fault (sound_seeds.cpp).
void SoundSeeds();
// Keys and texts of the attribute tables (attribute_table_seeds.cpp).
void AttributeTableSeeds();
// Effect descriptions and effect scripts (effect_seeds.cpp).
void EffectSeeds();
// Large-format terrain descriptions (terrain_lg_seeds.cpp).
void TerrainLgSeeds();
// Deeply nested texts for every target that reads XML (nesting_seeds.cpp).
void NestingSeeds();

}  // namespace orvix::seeds
