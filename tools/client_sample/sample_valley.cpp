#include "sample_valley.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "png_raster.h"
#include "sample_kit/patch_lg_writer.h"

namespace orvix::sample {

namespace {

using math::Vector3f;

// The generator's own noise: a hashed lattice of values in -1..1, smoothly
// interpolated, optionally repeating every `period` lattice cells so that
// a texture tiles.
uint32_t mixBits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

float latticeValue(int32_t x, int32_t z, uint32_t seed) {
  const uint32_t bits = mixBits(static_cast<uint32_t>(x) * 0x9E3779B1u ^
                                mixBits(static_cast<uint32_t>(z) + seed * 0x85EBCA77u));
  return static_cast<float>(bits & 0xFFFFu) / 32767.5f - 1.0f;
}

int32_t wrapped(int32_t value, int32_t period) {
  if (period <= 0) return value;
  const int32_t r = value % period;
  return r < 0 ? r + period : r;
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float valueNoise(float x, float z, int32_t period, uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
  const float tx = smooth(x - fx), tz = smooth(z - fz);
  const auto at = [&](int32_t dx, int32_t dz) {
    return latticeValue(wrapped(ix + dx, period), wrapped(iz + dz, period), seed);
  };
  const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
  const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
  return top + (bottom - top) * tz;
}

// Octaves of halving weight and doubling frequency, in about -1..1.
float layeredNoise(float x, float z, int32_t period, uint32_t seed, int octaves) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * valueNoise(x, z, period, seed + static_cast<uint32_t>(i));
    total += weight;
    weight *= 0.5f;
    x *= 2.0f, z *= 2.0f;
    if (period > 0) period *= 2;
  }
  return sum / total;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// 0 below edge0, 1 above edge1, smooth between.
float ramp(float edge0, float edge1, float v) {
  return smooth(clamp01((v - edge0) / (edge1 - edge0)));
}

// The lake's elliptic distance from its centre: 1 on the basin's rim.
float lakeDistance(float x, float z) {
  const float ex = (x - kValleyLakeX) / 13.0f, ez = (z - kValleyLakeZ) / 7.0f;
  return std::sqrt(ex * ex + ez * ez);
}

float distanceToSegment(float x, float z, float x0, float z0, float x1, float z1) {
  const float dx = x1 - x0, dz = z1 - z0;
  const float t = clamp01(((x - x0) * dx + (z - z0) * dz) / (dx * dx + dz * dz));
  const float px = x0 + t * dx - x, pz = z0 + t * dz - z;
  return std::sqrt(px * px + pz * pz);
}

float slopeAt(float x, float z) {
  const float gx = ValleyHeight(x + 0.5f, z) - ValleyHeight(x - 0.5f, z);
  const float gz = ValleyHeight(x, z + 0.5f) - ValleyHeight(x, z - 0.5f);
  return std::sqrt(gx * gx + gz * gz);
}

uint8_t byteOf(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

Rgba colourOf(float r, float g, float b) { return Rgba{byteOf(r), byteOf(g), byteOf(b), 255}; }

// The detail textures: 64 x 64, tiling, a base colour varied by noise.
constexpr uint32_t kTextureSide = 64;

struct DetailLook {
  const char* kind;
  float r, g, b;  // base colour
  float spread;   // how far the noise moves it
  uint32_t seed;
  int32_t period;  // lattice cells across the texture
};

constexpr DetailLook kDetailLooks[] = {
    {"grass", 0.30f, 0.52f, 0.20f, 0.16f, 11, 8},
    {"rock", 0.50f, 0.48f, 0.46f, 0.22f, 23, 4},
    {"sand", 0.78f, 0.70f, 0.48f, 0.10f, 37, 16},
    {"path", 0.52f, 0.40f, 0.27f, 0.14f, 41, 8},
};

const DetailLook* detailLook(const std::string& kind) {
  for (const DetailLook& look : kDetailLooks)
    if (kind == look.kind) return &look;
  return nullptr;
}

bool drawDetail(const std::string& kind, Canvas& canvas) {
  const DetailLook* look = detailLook(kind);
  if (look == nullptr) return false;
  canvas = Canvas(kTextureSide, kTextureSide);
  const float cell = static_cast<float>(kTextureSide) / static_cast<float>(look->period);
  for (uint32_t y = 0; y < kTextureSide; ++y)
    for (uint32_t x = 0; x < kTextureSide; ++x) {
      const float n = layeredNoise(static_cast<float>(x) / cell, static_cast<float>(y) / cell,
                                   look->period, look->seed, 3);
      // A fine grain of its own on top, one texel wide.
      const float grain =
          latticeValue(static_cast<int32_t>(x), static_cast<int32_t>(y), look->seed + 100) * 0.35f;
      const float shade = 1.0f + look->spread * (n * 2.0f + grain);
      canvas.fill(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1,
                  colourOf(look->r * shade, look->g * shade, look->b * shade));
    }
  return true;
}

// The sun of the level's light (valley.3sg), towards the ground.
constexpr float kSunX = -0.45f, kSunY = -0.8f, kSunZ = 0.4f;

// The light map: one texel a cell, the ground's lambert term under the
// sun over a sky light.
bool drawLightMap(Canvas& canvas) {
  const float length = std::sqrt(kSunX * kSunX + kSunY * kSunY + kSunZ * kSunZ);
  const float lx = -kSunX / length, ly = -kSunY / length, lz = -kSunZ / length;
  canvas = Canvas(kValleyCells, kValleyCells);
  for (int z = 0; z < kValleyCells; ++z)
    for (int x = 0; x < kValleyCells; ++x) {
      const float cx = static_cast<float>(x) + 0.5f, cz = static_cast<float>(z) + 0.5f;
      const float gx = ValleyHeight(cx + 0.5f, cz) - ValleyHeight(cx - 0.5f, cz);
      const float gz = ValleyHeight(cx, cz + 0.5f) - ValleyHeight(cx, cz - 0.5f);
      const float n = std::sqrt(gx * gx + 1.0f + gz * gz);
      const float lambert = std::max(0.0f, (-gx * lx + ly - gz * lz) / n);
      const float light = 0.5f + 0.5f * lambert;
      canvas.fill(x, z, 1, 1, colourOf(light, light, light * 0.96f));
    }
  return true;
}

// The sky's environment texture: 32 x 32, uncompressed 32-bit DDS, the
// zenith's blue at the top down to the horizon's haze.
Bytes skyDds() {
  constexpr uint32_t side = 32;
  Bytes out = rgbaDdsHeader(side, side);
  for (uint32_t y = 0; y < side; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(side - 1);
    const Rgba c = colourOf(0.35f + 0.40f * t, 0.55f + 0.27f * t, 0.85f + 0.05f * t);
    for (uint32_t x = 0; x < side; ++x) out.insert(out.end(), {c.b, c.g, c.r, c.a});
  }
  return out;
}

// The sky dome's picture: 4 x 64, a vertical gradient from the zenith's
// deep blue in the top row to the horizon's pale haze in the bottom one,
// brightening faster near the horizon.
bool drawSkyGradient(Canvas& canvas) {
  canvas = Canvas(kValleySkyWidth, kValleySkyHeight);
  for (uint32_t y = 0; y < kValleySkyHeight; ++y) {
    const std::array<float, 3> c =
        ValleySkyColour(static_cast<float>(y) / static_cast<float>(kValleySkyHeight - 1));
    canvas.fill(0, static_cast<int32_t>(y), kValleySkyWidth, 1, colourOf(c[0], c[1], c[2]));
  }
  return true;
}

// The tree's picture: its crown's green in the upper half, its bark's
// brown in the lower, each with a little noise.
bool drawTreePicture(Canvas& canvas) {
  canvas = Canvas(32, 32);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x) {
      const float n =
          1.0f + 0.15f * latticeValue(static_cast<int32_t>(x), static_cast<int32_t>(y), 7);
      const Rgba c = y < 16 ? colourOf(0.16f * n, 0.42f * n, 0.16f * n)
                            : colourOf(0.40f * n, 0.27f * n, 0.15f * n);
      canvas.fill(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1, c);
    }
  return true;
}

// One triangle of its own three vertices, counter-clockwise seen from the
// side its normal faces.
void addTriangle(engine::SimpleMesh& mesh, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                 const std::array<float, 6>& uv) {
  const Vector3f u(b.x - a.x, b.y - a.y, b.z - a.z), v(c.x - a.x, c.y - a.y, c.z - a.z);
  Vector3f normal(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  if (length > 0) normal = Vector3f(normal.x / length, normal.y / length, normal.z / length);
  const auto first = static_cast<uint32_t>(mesh.positions.size());
  const Vector3f* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    mesh.positions.push_back(*corners[i]);
    mesh.normals.push_back(normal);
    const Vector3f t(uv[static_cast<size_t>(i * 2)], uv[static_cast<size_t>(i * 2 + 1)], 0.0f);
    mesh.texCoords1.push_back(t);
    mesh.texCoords2.push_back(t);
  }
  engine::MeshFace face;
  for (uint32_t i = 0; i < 3; ++i)
    face.vertex[i] = face.texCoord1[i] = face.texCoord2[i] = first + i;
  mesh.faces.push_back(face);
}

// A quad as two triangles, corners counter-clockwise from outside, its
// texture from v0 (top) to v1 (bottom).
void addQuad(engine::SimpleMesh& mesh, const Vector3f& a, const Vector3f& b, const Vector3f& c,
             const Vector3f& d, float v0 = 0.0f, float v1 = 1.0f) {
  addTriangle(mesh, a, b, c, {0, v1, 1, v1, 1, v0});
  addTriangle(mesh, a, c, d, {0, v1, 1, v0, 0, v0});
}

Vector3f onCircle(float angle, float radius, float y) {
  return Vector3f(std::cos(angle) * radius, y, std::sin(angle) * radius);
}

constexpr float kTurn = 6.28318530718f;

void rockShape(float s, engine::SimpleMesh& mesh) {
  constexpr int sides = 7;
  std::array<Vector3f, sides> low{}, mid{};
  for (int i = 0; i < sides; ++i) {
    // Going round counter-clockwise from +x towards +z, so that the
    // faces below are counter-clockwise from outside.
    const float angle = kTurn * static_cast<float>(i) / sides;
    const float jitter = 1.0f + 0.18f * latticeValue(i, 3, 19);
    low[static_cast<size_t>(i)] = onCircle(angle, 0.42f * s * jitter, 0.0f);
    mid[static_cast<size_t>(i)] = onCircle(angle + 0.3f, 0.5f * s * jitter, 0.32f * s);
  }
  const Vector3f top(0.05f * s, 0.62f * s, -0.04f * s);
  for (int i = 0; i < sides; ++i) {
    const auto j = static_cast<size_t>(i), k = static_cast<size_t>((i + 1) % sides);
    addQuad(mesh, low[k], low[j], mid[j], mid[k]);
    addTriangle(mesh, mid[k], mid[j], top, {1, 1, 0, 1, 0.5f, 0});
  }
}

void hutShape(float s, engine::SimpleMesh& mesh) {
  const float w = 0.5f * s, d = 0.4f * s, wall = 0.55f * s, ridge = s;
  const Vector3f a(-w, 0, d), b(w, 0, d), c(w, 0, -d), e(-w, 0, -d);
  const Vector3f at(-w, wall, d), bt(w, wall, d), ct(w, wall, -d), et(-w, wall, -d);
  const Vector3f ridgeLeft(-w, ridge, 0), ridgeRight(w, ridge, 0);
  addQuad(mesh, a, b, bt, at);  // the front (+z)
  addQuad(mesh, c, e, et, ct);  // the back
  addQuad(mesh, b, c, ct, bt);  // the right (+x)
  addQuad(mesh, e, a, at, et);  // the left
  addTriangle(mesh, bt, ct, ridgeRight, {0, 1, 1, 1, 0.5f, 0});
  addTriangle(mesh, et, at, ridgeLeft, {0, 1, 1, 1, 0.5f, 0});
  // The roof's two slopes, reaching a little beyond the walls.
  const float o = 0.08f * s;
  const Vector3f frontLow(-w - o, wall - o, d + o), frontLowRight(w + o, wall - o, d + o);
  const Vector3f backLow(-w - o, wall - o, -d - o), backLowRight(w + o, wall - o, -d - o);
  const Vector3f ridgeL(-w - o, ridge, 0), ridgeR(w + o, ridge, 0);
  addQuad(mesh, frontLow, frontLowRight, ridgeR, ridgeL);
  addQuad(mesh, backLowRight, backLow, ridgeL, ridgeR);
}

void treeShape(float s, engine::SimpleMesh& mesh) {
  // The trunk: a square post, its texture in the picture's lower half.
  const float t = 0.07f * s, trunk = 0.35f * s;
  const Vector3f p[4] = {{-t, 0, t}, {t, 0, t}, {t, 0, -t}, {-t, 0, -t}};
  for (int i = 0; i < 4; ++i) {
    const Vector3f& a = p[i];
    const Vector3f& b = p[(i + 1) % 4];
    addQuad(mesh, a, b, Vector3f(b.x, trunk, b.z), Vector3f(a.x, trunk, a.z), 0.55f, 1.0f);
  }
  // The crown: a cone of eight faces and its underside, in the upper half.
  constexpr int sides = 8;
  const Vector3f tip(0, s, 0), centre(0, 0.28f * s, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = -kTurn * static_cast<float>(i) / sides;
    const float a1 = -kTurn * static_cast<float>(i + 1) / sides;
    const Vector3f r0 = onCircle(a0, 0.38f * s, 0.28f * s), r1 = onCircle(a1, 0.38f * s, 0.28f * s);
    addTriangle(mesh, r0, r1, tip, {0, 0.45f, 1, 0.45f, 0.5f, 0});
    addTriangle(mesh, r1, r0, centre, {1, 0.4f, 0, 0.4f, 0.5f, 0.3f});
  }
}

// The sky: a dome of radius s about the origin, its rings from a little
// below the horizon up to the zenith, each face counter-clockwise seen
// from inside. Its texture runs from the picture's top row at the zenith
// to its bottom row at the horizon, short of both edges so that a
// repeating sampler blends neither into the other.
void skyShape(float s, engine::SimpleMesh& mesh) {
  constexpr int sides = 16, rings = 6;
  constexpr float lowest = -0.2f, quarter = kTurn / 4;
  const auto elevation = [&](int ring) {
    return lowest + (quarter - lowest) * static_cast<float>(ring) / rings;
  };
  const auto point = [&](int side, int ring) {
    const float e = elevation(ring), a = kTurn * static_cast<float>(side) / sides;
    return onCircle(a, s * std::cos(e), s * std::sin(e));
  };
  const auto v = [&](int ring) {
    const float up = std::max(0.0f, elevation(ring)) / quarter;
    return 0.98f - 0.96f * up;
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int side = 0; side < sides; ++side)
      addQuad(mesh, point(side, ring), point(side + 1, ring), point(side + 1, ring + 1),
              point(side, ring + 1), v(ring + 1), v(ring));
}

void tuftShape(float s, engine::SimpleMesh& mesh) {
  // Three blades crossing at the centre, each seen from both sides.
  for (int i = 0; i < 3; ++i) {
    const float angle = kTurn * static_cast<float>(i) / 6.0f;
    const Vector3f left = onCircle(angle, 0.3f * s, 0),
                   right = onCircle(angle + kTurn / 2, 0.3f * s, 0);
    const Vector3f leftTop = onCircle(angle, 0.18f * s, s),
                   rightTop = onCircle(angle + kTurn / 2, 0.18f * s, s);
    addQuad(mesh, left, right, rightTop, leftTop);
    addQuad(mesh, right, left, leftTop, rightTop);
  }
}

bool noWords(const ManifestEntry& entry, std::string& error) {
  if (entry.arguments.empty()) return true;
  error = "takes no words";
  return false;
}

bool makeHeight(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (!noWords(entry, error)) return false;
  if (EncodeGreyPng(kValleyCells + 1, kValleyCells + 1, 16, ValleyHeightSamples(), bytes))
    return true;
  error = "the PNG writer refused the heights";
  return false;
}

// A maker of no words whose PNG the drawing gives; what names the picture
// in the error of a refused one.
bool makePicture(const ManifestEntry& entry, Bytes& bytes, std::string& error,
                 bool (*draw)(Canvas&), const char* what) {
  if (!noWords(entry, error)) return false;
  Canvas canvas(1, 1);
  if (draw(canvas) && EncodePng(canvas, bytes)) return true;
  error = std::string("the PNG writer refused ") + what;
  return false;
}

bool makeLightMap(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return makePicture(entry, bytes, error, drawLightMap, "the light map");
}

bool makeDetail(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  Canvas canvas(1, 1);
  if (entry.arguments.size() != 1 || !drawDetail(entry.arguments[0], canvas)) {
    error = "wants one of grass, rock, sand or path";
    return false;
  }
  if (EncodePng(canvas, bytes)) return true;
  error = "the PNG writer refused the texture";
  return false;
}

bool parseIndex(const std::string& word, int low, int high, int& value) {
  if (word.size() != 1 || word[0] < '0' || word[0] > '9') return false;
  value = word[0] - '0';
  return value >= low && value <= high;
}

// "LAYER COLUMN ROW": layer 1-3, the tile's column (along x) and row
// (along z); 32 x 32 samples, sample (i, j) at the middle of the tile's
// cell (i, j).
bool makeCover(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  int layer = 0, column = 0, row = 0;
  if (entry.arguments.size() != 3 || !parseIndex(entry.arguments[0], 1, 3, layer) ||
      !parseIndex(entry.arguments[1], 0, kValleyTiles - 1, column) ||
      !parseIndex(entry.arguments[2], 0, kValleyTiles - 1, row)) {
    error = "wants a layer (1 to 3), a column and a row (0 to " + std::to_string(kValleyTiles - 1) +
            ")";
    return false;
  }
  std::vector<uint16_t> samples;
  samples.reserve(32 * 32);
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i)
      samples.push_back(byteOf(ValleyCover(layer, static_cast<float>(column * 32 + i) + 0.5f,
                                           static_cast<float>(row * 32 + j) + 0.5f)));
  if (EncodeGreyPng(32, 32, 8, samples, bytes)) return true;
  error = "the PNG writer refused the coverage";
  return false;
}

bool makeLandscape(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (entry.arguments.size() != 1 || entry.arguments[0].empty() || entry.arguments[0][0] != '/') {
    error = "wants the folder of the terrain's files, from \"/\"";
    return false;
  }
  bytes = toBytes(ValleyLandscapeText(entry.arguments[0]));
  return true;
}

bool makeSky(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (!noWords(entry, error)) return false;
  bytes = skyDds();
  return true;
}

bool makeSkyGradient(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return makePicture(entry, bytes, error, drawSkyGradient, "the sky's picture");
}

bool makeTerrainProgram(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const std::string& word = entry.arguments.size() == 1 ? entry.arguments[0] : std::string();
  if (word != "2" && word != "3" && word != "4") {
    error = "wants the number of layers, 2 to 4";
    return false;
  }
  bytes = toBytes(ValleyTerrainProgram(word[0] - '0'));
  return true;
}

bool makeTreePicture(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return makePicture(entry, bytes, error, drawTreePicture, "the picture");
}

}  // namespace

float ValleyHeight(float x, float z) {
  // The hills: rising from a ring about the valley's middle to the edges,
  // rougher the higher they stand.
  const float dx = (x - 64.0f) / 56.0f, dz = (z - 62.0f) / 56.0f;
  const float outward = std::sqrt(dx * dx + dz * dz);
  const float hills = ramp(0.55f, 1.05f, outward);
  const float rough = layeredNoise(x / 14.0f, z / 14.0f, 0, 5, 3);
  float h = kValleyMeadow + 19.0f * hills + rough * (0.35f + 3.5f * hills);
  // The lake's basin, deepest at its middle.
  const float e = lakeDistance(x, z);
  if (e < 1.0f) h -= 4.0f * (1.0f - e * e);
  // Level ground about the spawn point.
  const float sx = x - kValleySpawnX, sz = z - kValleySpawnZ;
  const float level = ramp(2.5f, 5.0f, std::sqrt(sx * sx + sz * sz));
  h = kValleyMeadow + (h - kValleyMeadow) * level;
  return std::clamp(h, 0.0f, kValleyHeightScale);
}

float ValleyCover(int layer, float x, float z) {
  switch (layer) {
    case 1:  // rock: the steep and the high ground
      return std::max(ramp(0.55f, 0.95f, slopeAt(x, z)), ramp(13.0f, 17.0f, ValleyHeight(x, z)));
    case 2: {  // sand: the lake's bed and shore
      const float e = lakeDistance(x, z);
      return 1.0f - ramp(0.85f, 1.05f, e);
    }
    case 3: {  // path: across the meadow through the spawn point
      const float d = std::min(distanceToSegment(x, z, 30.0f, 44.0f, kValleySpawnX, kValleySpawnZ),
                               distanceToSegment(x, z, kValleySpawnX, kValleySpawnZ, 92.0f, 30.0f));
      return 1.0f - ramp(1.2f, 2.6f, d);
    }
    default: return 0.0f;
  }
}

std::array<float, 3> ValleySkyColour(float down) {
  const float t = std::clamp(down, 0.0f, 1.0f);
  const float haze = t * t;
  return {0.22f + 0.56f * haze, 0.40f + 0.44f * haze, 0.80f + 0.14f * haze};
}

bool ValleyDetailColour(const std::string& kind, std::array<float, 3>& colour) {
  const DetailLook* look = detailLook(kind);
  if (look == nullptr) return false;
  colour = {look->r, look->g, look->b};
  return true;
}

std::vector<uint16_t> ValleyHeightSamples() {
  constexpr int side = kValleyCells + 1;
  std::vector<uint16_t> samples;
  samples.reserve(static_cast<size_t>(side) * side);
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) {
      const float h = ValleyHeight(static_cast<float>(x), static_cast<float>(z));
      samples.push_back(static_cast<uint16_t>(std::lround(h / kValleyHeightScale * 65535.0f)));
    }
  return samples;
}

std::string ValleyTerrainProgram(int layers) {
  // The terrain packs layer k's coverage into byte 3 - k of each pixel of a
  // format 0 texture, which the OpenGL device uploads as red, green, blue
  // and alpha in byte order: layer 1 reads blue, layer 3 red.
  static const char* const kChannels[] = {"b", "g", "r"};
  const std::string count = std::to_string(layers);
  std::string samplers, blends;
  for (int layer = 0; layer < layers; ++layer)
    samplers += "sampler2D layer" + std::to_string(layer) + " : register(s" +
                std::to_string(layer) + ");\n";
  samplers += "sampler2D cover : register(s" + count + ");\n";
  samplers += "sampler2D lightMap : register(s" + std::to_string(layers + 1) + ");\n";
  for (int layer = 1; layer < layers; ++layer)
    blends += "  colour = lerp(colour, tex2D(layer" + std::to_string(layer) + ", detail), weight." +
              kChannels[layer - 1] + ");\n";
  return "-- The valley terrain's pixel program of " + count +
         " layers: each layer's texture\n"
         "-- repeats eight times across a tile; layer k is laid over those below by\n"
         "-- its weight in the packed coverage map (layer 1 in blue, 2 in green, 3 in\n"
         "-- red: the terrain writes them to the map's bytes 2, 1 and 0, which the\n"
         "-- device's 32-bit format 0 holds as blue, green and red), then the light\n"
         "-- map's shade, then the fog.\n"
         "local program = orvix_load.gpuprogram2\n"
         "program._nType = 1\n"
         "program._sSyntaxCode = \"hlsl\"\n"
         "program._sProfile = \"ps_2_0\"\n"
         "program._sEntry = \"main\"\n"
         "program._sSource = [[\n" +
         samplers +
         "float4 cFog;\n"
         "\n"
         "float4 main(float2 uv : TEXCOORD0, float2 light : TEXCOORD1, float fog : TEXCOORD2) : "
         "COLOR0 {\n"
         "  float4 weight = tex2D(cover, uv);\n"
         "  float2 detail = uv * 8.0;\n"
         "  float4 colour = tex2D(layer0, detail);\n" +
         blends +
         "  colour = colour * tex2D(lightMap, light);\n"
         "  return float4(lerp(cFog.rgb, colour.rgb, fog), 1.0);\n"
         "}\n"
         "]]\n"
         "program:addConstant(\"cFog\", 27)\n";
}

std::string ValleyLandscapeText(const std::string& folder) {
  char scale[64];
  std::snprintf(scale, sizeof scale, "1,%g,1", static_cast<double>(kValleyHeightScale));
  std::string out = "<terrain>\n";
  out += "  <heightmap file=\"" + folder + "height.png\"><scale value=\"" + scale +
         "\"/></heightmap>\n";
  out += "  <lightmap file=\"" + folder + "light.png\"/>\n";
  out += "  <allpatch count=\"" + std::to_string(kValleyTiles * kValleyTiles) + "\">\n";
  for (int row = 0; row < kValleyTiles; ++row)
    for (int column = 0; column < kValleyTiles; ++column) {
      out += "    <patch>";
      for (size_t layer = 0; layer < kValleyLayers.size(); ++layer) {
        out += "<detail file=\"" + folder + kValleyLayers[layer] +
               ".png\" collide=\"32\"><detailtile value=\"8\"/>";
        if (layer > 0)
          out += "<alpha file=\"" + folder + "cover" + std::to_string(column) + "." +
                 std::to_string(row) + "." + std::to_string(layer) + ".png\"/>";
        out += "</detail>";
      }
      out += "</patch>\n";
    }
  return out + "  </allpatch>\n</terrain>\n";
}

bool MakeValleyShape(const std::string& shape, float side, engine::SimpleMesh& mesh,
                     Vector3f& boxCentre, Vector3f& boxSize) {
  if (shape == "rock")
    rockShape(side, mesh);
  else if (shape == "hut")
    hutShape(side, mesh);
  else if (shape == "tree")
    treeShape(side, mesh);
  else if (shape == "tuft")
    tuftShape(side, mesh);
  else if (shape == "sky")
    skyShape(side, mesh);
  else
    return false;
  Vector3f low = mesh.positions.front(), high = low;
  for (const Vector3f& p : mesh.positions) {
    low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  boxCentre = Vector3f((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  boxSize = Vector3f(high.x - low.x, high.y - low.y, high.z - low.z);
  return true;
}

void AddValleyMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"valley-height", makeHeight});
  rows.push_back({"valley-light", makeLightMap});
  rows.push_back({"valley-detail", makeDetail});
  rows.push_back({"valley-cover", makeCover});
  rows.push_back({"valley-landscape", makeLandscape});
  rows.push_back({"valley-sky", makeSky});
  rows.push_back({"valley-tree-picture", makeTreePicture});
  rows.push_back({"valley-sky-gradient", makeSkyGradient});
  rows.push_back({"valley-terrain-program", makeTerrainProgram});
}

}  // namespace orvix::sample
