#pragma once
// The engine configuration: data folders, the default cull distance of
// nodes, the fonts the interface creates and the terrain's load distance,
// read once at start-up from "engine.xml" in the configuration folder. The
// same reading hands the character texture layouts and the "shader_skin2"
// table to the subsystems that use them, through their registration points.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/kernel_config.h"

class TiXmlElement;

namespace orvix::engine {

struct FontConfig {
  std::string name;
  std::string file;
  int32_t codePage = 936;
  std::string family;
  std::string style;
  int32_t size = 0;
  bool advance = true;
  std::string replaceAscii;
  std::string replaceAsciiStyle;
  int32_t renderMode = 0;
  int32_t subFamily = 0;
  int32_t boldSize = 0;
  int32_t italicLean = 0;
  int32_t outlineSize = 0;
  float shadowOffsetX = 0.0f;
  float shadowOffsetY = 0.0f;
};

// Where "engine.xml" sends what belongs to other subsystems. Each hook may
// stay null; its part of the file is then read and dropped, except
// "shader_skin2", which then fills the table of shader_skin2_table.h.
struct ConfigHooks {
  // One component of the character texture layout (table 0 for
  // "config_character_texture_layout", 1 for the "cv" form).
  void (*textureLayoutComponent)(int table, int32_t id, float x, float y, float w,
                                 float h) = nullptr;
  // The "size" numbers of a layout: four for table 0, six for table 1.
  void (*textureLayoutSize)(int table, const int32_t* numbers, int count) = nullptr;
  // The children of "shader_skin2" instead of the built-in table; the
  // result is the reading's result.
  bool (*readShaderSkin2Table)(TiXmlElement* element) = nullptr;
};

class Config : public orvix::kernel::KernelConfig {
 public:
  static Config& instance();
  static void setHooks(const ConfigHooks& hooks);
  static const ConfigHooks& hooks();

  // Reads configPath + "engine.xml" through the virtual file system. False
  // (with an Error line) when it cannot be opened, (with an Info line) when
  // its root is not "engine", or when the "shader_skin2" reading fails.
  bool initialize();
  // Reads an "engine.xml" text; the same results as initialize.
  bool initializeFromText(std::string_view text);

  float getCullDistance() const;
  void setCullDistance(float distance);
  // Null when the index is not below the number of fonts.
  const FontConfig* getFont(size_t index) const;
  size_t fontCount() const { return fonts_.size(); }
  const std::string& getGuiPath() const { return guiPath_; }
  const std::string& getConfigPath() const { return configPath_; }
  const std::string& getGameConfigPath() const { return gameConfigPath_; }
  float getTerrainLoadDistance() const { return terrainLoadDistance_; }

 private:
  Config() = default;
  bool iterateEngineConfig(TiXmlElement* root);
  void readFont(TiXmlElement* element, std::string& lastFamily);
  void readTextureLayout(TiXmlElement* element, int table);

  std::vector<FontConfig> fonts_;
  std::string guiPath_ = "/data/gui/";
  std::string configPath_ = "/data/config/";
  std::string gameConfigPath_ = "/game/config/";
  float terrainLoadDistance_ = 40.0f;
};

}  // namespace orvix::engine
