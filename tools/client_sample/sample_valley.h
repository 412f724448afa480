#pragma once
// The valley map's ground, made in code: a tiled terrain of 129 x 129
// heights (4 x 4 tiles of 32 cells, one unit a cell) with a meadow in the
// middle, a lake basin ahead of the spawn point and hills around; its light
// map shaded by the sun; four detail textures (grass, rock, sand, path) of
// seeded noise and each tile's coverage maps of the last three; the
// terrain's description naming them; the sky's small environment texture;
// and the shapes of its models (rock, hut, tree, grass tuft). Everything
// follows from fixed numbers and the generator's own integer noise, so
// every run writes the same bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/character/model/simple_model.h"
#include "orvix/math/vector3f.h"
#include "sample_makers.h"

namespace orvix::sample {

// The terrain's layout, in its own units (x and z from 0 to 128, heights
// from 0 to kValleyHeightScale).
inline constexpr int kValleyCells = 128;
inline constexpr int kValleyTiles = kValleyCells / 32;
inline constexpr float kValleyHeightScale = 32.0f;
inline constexpr float kValleyMeadow = 4.0f;  // the meadow's height: the world's y = 0
inline constexpr float kValleySpawnX = 64.0f, kValleySpawnZ = 40.0f;
inline constexpr float kValleyLakeX = 67.0f, kValleyLakeZ = 49.0f;
inline constexpr float kValleyWater = 3.3f;  // the lake's surface
// The terrain's place in the world: the spawn point (10, 0, 10) over the
// terrain's (64, 40) on the meadow.
inline constexpr float kValleyOffsetX = 10.0f - kValleySpawnX;
inline constexpr float kValleyOffsetY = -kValleyMeadow;
inline constexpr float kValleyOffsetZ = 10.0f - kValleySpawnZ;

// The height at a point of the terrain (bilinear between the samples the
// height image holds is what the engine draws; this is the function they
// are taken from).
float ValleyHeight(float x, float z);

// The coverage (0 to 1) of detail layer 1 (rock), 2 (sand) or 3 (path) at
// a point of the terrain; 0 for another layer.
float ValleyCover(int layer, float x, float z);

// The 16-bit samples of the height image, rows along z.
std::vector<uint16_t> ValleyHeightSamples();

// The detail layers' names, in layer order.
inline constexpr std::array<const char*, 4> kValleyLayers = {"grass", "rock", "sand", "path"};

// The base colour (red, green, blue from 0 to 1) the detail texture of the
// kind varies by its noise; false for a kind that is not a layer's.
bool ValleyDetailColour(const std::string& kind, std::array<float, 3>& colour);

// The sky dome's picture (the "valley-sky-gradient" maker): one colour a
// row, ValleySkyColour of the row's share of the way down.
inline constexpr uint32_t kValleySkyWidth = 4, kValleySkyHeight = 64;
// The sky's colour (red, green, blue from 0 to 1) from the zenith (0) down
// to the horizon (1): a deep blue paling into a light haze.
std::array<float, 3> ValleySkyColour(float down);

// The terrain's description: the height image FOLDER/height.png with its
// scale, the light map FOLDER/light.png, and each tile's four details
// (FOLDER/<layer>.png, tiled 8 times, the ground's collide kind 0x20)
// with the coverage maps FOLDER/cover<c>.<r>.<layer>.png of layers 1-3.
std::string ValleyLandscapeText(const std::string& folder);
// The terrain's pixel program of 2 to 4 layers (a script of the material
// library's program loader).
std::string ValleyTerrainProgram(int layers);

// The valley's model shapes: "rock" (a faceted lump on y = 0), "hut" (a
// box with a gable roof), "tree" (a trunk under a pointed crown; the
// crown's texture coordinates in the upper half of the picture, the
// trunk's in the lower), "tuft" (three crossed blades of grass) and "sky"
// (a dome of the given radius about the origin, seen from inside, its
// texture's top at the zenith and its bottom at the horizon) of about the
// given size. False for another shape.
bool MakeValleyShape(const std::string& shape, float side, engine::SimpleMesh& mesh,
                     math::Vector3f& boxCentre, math::Vector3f& boxSize);

// The makers of the valley's files (see manifest-valley.txt).
void AddValleyMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
