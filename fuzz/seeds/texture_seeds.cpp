// Seeds of the texture targets: texture descriptions (flat and cube), DDS
// headers with their levels, texture scripts with every property, shader
// texts, texture-map records of each kind and texture-map groups from empty
// to all eight layers, with a count past the layers and one cut in a map.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/glrender/texture/dds_fixture.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

using Bytes = std::vector<uint8_t>;

std::string u32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// A text: its length with the zero byte, the bytes, the zero byte.
std::string text(const std::string& value) {
  return u32(static_cast<uint32_t>(value.size() + 1)) + value + '\0';
}

// The six face names of a flat texture (the first only) and of a cube.
std::string flatFaces() {
  std::string faces = text("rock.png");
  for (int i = 0; i < 5; ++i) faces += text("");
  return faces;
}

std::string cubeFaces() {
  std::string faces;
  for (const char* face : {"px.dds", "nx.dds", "py.dds", "ny.dds", "pz.dds", "nz.dds"})
    faces += text(face);
  return faces;
}

// What follows the faces: width and height 8, two zero words, a zero
// byte and the float 10.
std::string descriptionTail() { return u32(8) + u32(8) + u32(0) + u32(0) + '\0' + u32(0x41200000); }

void descriptionSeeds() {
  WriteSeed("fuzz_texture_description", "flat",
            text("rock") + u32(0x82) + flatFaces() + descriptionTail());
  WriteSeed("fuzz_texture_description", "cube",
            text("sky") + u32(0x4) + cubeFaces() + descriptionTail());
}

void levelPlanSeeds() {
  orvix::test::DDSHeaderFields dxt;
  dxt.width = dxt.height = 16;
  dxt.mipCount = 5;
  Bytes mipmapped = orvix::test::DDSHeader(dxt);
  mipmapped.resize(mipmapped.size() + 128 + 32 + 8 * 3, 0x33);
  WriteSeed("fuzz_dds_level_plan", "dxt1_mipmapped", mipmapped);
  Bytes bgra = orvix::test::DDSHeader(orvix::test::DDSRGB(4, 2, 32, true));
  bgra.resize(bgra.size() + 32, 0x44);
  WriteSeed("fuzz_dds_level_plan", "bgra", bgra);
  WriteSeed("fuzz_dds_level_plan", "r5g6b5",
            orvix::test::DDSHeader(orvix::test::DDSRGB(8, 8, 16, false)));
}

void scriptSeeds() {
  WriteSeed(
      "fuzz_texture_script", "flat",
      std::string("!!Q5TEX\nTexture \"rock\" {\n  type = TEX2D  # flat\n  file = \"rock.png\"\n"
                  "  flags = (,NOMIPMAP, COMPRESSED)\n  dimension = (256, 0x100, -1)\n}\n"));
  WriteSeed("fuzz_texture_script", "cube",
            std::string("!!Q5TEX Texture \"sky\" { type = CUBEMAP files = (\"a.dds\", \"b.jpg\", "
                        "\"c.png\", \"d.bmp\", \"e.tif\", \"f\") flags = () }"));
  WriteSeed(
      "fuzz_shader_text", "small",
      std::string(
          "!!Q5CS\nShader \"S\" {\n StreamStatic = (POSITION)\n Pass \"P\" { States { } }\n}\n"));
  WriteSeed(
      "fuzz_shader_text", "full",
      std::string(
          "!!Q5CS Shader \"GUI\" { StreamDynamic = (POSITION, COLOR0, UV0)\n"
          " Pass \"\" { StreamMask = (POSITION, COLOR0, UV0)\n States { lighting = FALSE"
          " cull = NONE alphablend = TRUE blendsrc = SRCALPHA blenddst = INVSRCALPHA\n"
          " ztest = FALSE zwrite = FALSE stenciltest = TRUE stencilop { func = ALWAYS"
          " op = (KEEP, KEEP, REPLACE) reference = 1 writemask = 0xFF }\n"
          " material = ((1, 1, 1, 1), (0, 0, 0, 0), (1, 1, 1, 1), (0, 0, 0, 0), 0.5)\n"
          " blendcolor = { { type = STEP repeat = LOOPED keypoints = ((0, 1), (1.5, 0.5)) }"
          " { type = LINEAR repeat = CLAMPED keypoints = ((0, 1)) }"
          " { type = SPLINE repeat = IDENTITY keypoints = ((0, 1)) }"
          " { keypoints = ((0, 1)) type = STEP repeat = LOOPED } } }\n"
          " Stages { { colorop = (MODULATE, TEXTURE, DIFFUSE(ALPHAONLY, INVERT), NONE, 1)"
          " alphaop = (REPLACE, TEXTURE, NONE, NONE, 1) constant = (1, 0.5, 0.25, 0) } } } }\n"));
}

// The fields every texture-map record shares: eight words, a 4 x 4 matrix
// with ones on its diagonal, five flags, 32 bytes and a word.
std::string mapFields() {
  std::string fields = u32(1) + u32(40) + u32(0) + u32(1) + u32(2) + u32(1) + u32(1) + u32(0);
  for (int plane = 0; plane < 16; ++plane) fields += u32(plane % 5 == 0 ? 0x3f800000 : 0);
  return fields + std::string("\1\1\0\0\1", 5) + std::string(32, '\0') + u32(0);
}

// Texture-map records: a light map (kind 3), a map of one texture (kind 0)
// and an animated one of two frames (kind 2).
std::string lightMap() { return u32(3) + text("light") + mapFields(); }

std::string textureMap() {
  return u32(0) + text("stone") + mapFields() + std::string(1, '\1') + text("rock") + text("rock") +
         u32(0x82) + flatFaces() + descriptionTail();
}

std::string animatedMap() {
  return u32(2) + text("water") + mapFields() + u32(2) + u32(100) + '\0' + u32(200) + '\1' +
         text("w1") + text("w1") + u32(0x82) + flatFaces() + descriptionTail();
}

// A group layer: an optional name, then an optional map record.
std::string layer(const std::string& name, const std::string& map) {
  std::string bytes = name.empty() ? std::string(1, '\0') : '\1' + text(name);
  return bytes + (map.empty() ? std::string(1, '\0') : '\1' + map);
}

// Eight layers, the ones given first and empty ones after, then the count.
std::string group(const std::vector<std::string>& layers, uint32_t count) {
  std::string bytes;
  for (const std::string& given : layers) bytes += given;
  for (size_t i = layers.size(); i < 8; ++i) bytes += layer("", "");
  return bytes + u32(count);
}

void texMapSeeds() {
  WriteSeed("fuzz_tex_map_record", "light", lightMap());
  WriteSeed("fuzz_tex_map_record", "normal", textureMap());
  WriteSeed("fuzz_tex_map_record", "animated", animatedMap());

  WriteSeed("fuzz_tex_map_group", "two_layers",
            group({layer("light", lightMap()), layer("later", "")}, 2));
  std::vector<std::string> all;
  const std::string maps[] = {lightMap(), textureMap(), animatedMap()};
  for (int i = 0; i < 8; ++i) all.push_back(layer("layer" + std::to_string(i), maps[i % 3]));
  WriteSeed("fuzz_tex_map_group", "eight_layers", group(all, 8));
  // A map without a name, and a name without a map.
  WriteSeed("fuzz_tex_map_group", "unnamed_map",
            group({layer("", textureMap()), layer("", ""), layer("waiting", "")}, 3));
  WriteSeed("fuzz_tex_map_group", "empty", group({}, 0));
  WriteSeed("fuzz_tex_map_group", "count_past_layers", group({layer("one", lightMap())}, 9));
  std::string cut = group({layer("light", lightMap()), layer("water", animatedMap())}, 2);
  cut.resize(cut.size() - 60);
  WriteSeed("fuzz_tex_map_group", "cut_in_map", cut);
}

// Texture-map texts: each kind, both block orders, every settings item and
// a transform of each action.
void texMapTextSeeds() {
  const std::string track = "{ type = LINEAR repeat = LOOPED keypoints = ((0, 1), (1.5, 0.25)) }";
  const std::string three = "{ " + track + " " + track + " " + track + " }";
  WriteSeed("fuzz_tex_map_script", "normal",
            std::string("!!Q5TM\nTexMap \"stone\" {\n\t{\n\t\tupdate = FRAME\n\t\tinterval = 1\n"
                        "\t}\n\t{\n\t\ttype = NORMAL\n\t\ttexture = \"stone.dds\"\n\t}\n}\n"));
  WriteSeed("fuzz_tex_map_script", "animated_kind_first",
            std::string("!!Q5TM TexMap \"water\" { { textures = ((\"w0\", 100), (\"w1\", 0x20))"
                        " type = ANIMATED } { update = TIME interval = -1 } }"));
  WriteSeed("fuzz_tex_map_script", "cube",
            std::string("!!Q5TM TexMap \"cube\" { { } { size = 64 type = NCUBEMAP } } # end\n"));
  WriteSeed(
      "fuzz_tex_map_script", "light_every_item",
      "!!Q5TM\nTexMap \"light\" {\n{ update = TIME interval = 40 coordsrc = EYESPACE\n"
      " address = (repeat, CLAMPTOEDGE, MIRROREDREPEAT) filter = (NEAREST_MIPMAP_LINEAR, NEAREST)\n"
      " mipmap = FALSE anisotropic = TRUE\n transform = { scale " +
          three + "\n translation " + three + "\n rotation { " + track + " " + track + " " + track +
          " } { type = SPLINE repeat = IDENTITY keypoints = ((-0.5, 3.25)) } } } }\n"
          "{ type = LIGHTMAP }\n}\n");
}

}  // namespace

void TextureSeeds() {
  descriptionSeeds();
  levelPlanSeeds();
  scriptSeeds();
  texMapSeeds();
  texMapTextSeeds();
}

}  // namespace orvix::seeds
