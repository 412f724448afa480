// The fixed-function pipeline in generated GLSL. Locations follow the
// program interface: attributes by declaration usage, varyings by
// semantic (COLORn at n, TEXCOORDn at 2 + n), sampler n on unit n.
#include "ff_program.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "gl_api.h"
#include "platform/d3d9/d3d9_states.h"

namespace platform::d3d9::gl {
namespace {

// Separable programs are core from GLSL 4.10, but layout(binding = n) on the samplers is not part
// of that version, so the 420pack extension is required. #version has to be the first statement of
// a shader, so both generators write this before any declaration.
constexpr const char* kHeader =
    "#version 410\n"
    "#extension GL_ARB_shading_language_420pack : require\n";

// The GLSL of a stage argument (source and modifiers) as a vec4.
std::string argument(uint8_t value, const FixedFunctionKey::Stage& stage, int index) {
  // The result is only text, so each name used here must be in scope where the pixel source pastes
  // it. "tex" plus the index is declared only for a stage with a texture, which is why an
  // untextured stage reads opaque white instead.
  std::string source;
  switch (value & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: source = "diffuse"; break;
    case D3DTA_CURRENT: source = "current"; break;
    case D3DTA_TEXTURE:
      source = stage.texture != 0 ? "tex" + std::to_string(index) : "vec4(1.0)";
      break;
    case D3DTA_TFACTOR: source = "TextureFactor"; break;
    case D3DTA_SPECULAR: source = "specular"; break;
    case D3DTA_TEMP: source = "temp"; break;
    case D3DTA_CONSTANT: source = "StageConstant[" + std::to_string(index) + "]"; break;
    default: source = "vec4(1.0)"; break;
  }
  // The order matters: alpha is replicated first and the result is then inverted. With both flags
  // on D3DTA_DIFFUSE the text becomes (vec4(1.0) - vec4((diffuse).a)), so a diffuse alpha of 0.25
  // gives 0.75 in all four components.
  if (value & D3DTA_ALPHAREPLICATE) source = "vec4((" + source + ").a)";
  if (value & D3DTA_COMPLEMENT) source = "(vec4(1.0) - " + source + ")";
  return source;
}

// One operation over arguments a0, a1, a2 in the swizzle ("rgb" or "a").
std::string operation(uint8_t op, const std::string& s, int index, bool textured) {
  // The generated code must have declared vec4 a0, a1 and a2 in the enclosing scope. The returned
  // expression carries no outer parentheses, so it has to stand alone, as it does in the callers'
  // clamp(..., 0.0, 1.0); multiplying it directly would bind to its last term only.
  const std::string a0 = "a0." + s, a1 = "a1." + s, a2 = "a2." + s;
  // Without a texture the alpha counts as 1.0, so D3DTOP_BLENDTEXTUREALPHA yields a1 and the
  // reference to an undeclared texN is avoided.
  const std::string texAlpha = textured ? "tex" + std::to_string(index) + ".a" : "1.0";
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return "2.0 * " + a1 + " * " + a2;
    case D3DTOP_MODULATE4X: return "4.0 * " + a1 + " * " + a2;
    case D3DTOP_ADD: return a1 + " + " + a2;
    // A second argument of 0.5 is neutral here: 0.3 + 0.5 - 0.5 stays 0.3, while 0 darkens by 0.5
    // and 1 brightens by 0.5. The caller's clamp cuts off what leaves 0 to 1.
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - 0.5)";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    // Equals 1 - (1 - a1)(1 - a2), so inputs in 0 to 1 never exceed 1: 0.5 and 0.5 give 0.75.
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    // GLSL mix(x, y, t) returns y at t = 1, so a2 comes first: full alpha selects a1 and zero
    // alpha selects a2. The other blends and D3DTOP_LERP follow the same order.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + texAlpha + ")";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", TextureFactor.a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", current.a)";
    // The first argument is taken as already multiplied by the texture alpha, so only a2 is
    // scaled, by what that alpha leaves over.
    case D3DTOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + texAlpha + ")";
    case D3DTOP_PREMODULATE: return a1;
    // The combined operations mix a colour with an alpha, which has meaning only for the "rgb"
    // swizzle. For "a" they reduce to a1.
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return s == "a" ? a1 : a1 + " + a1.a * " + a2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return s == "a" ? a1 : a1 + " * " + a2 + " + a1.a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      return s == "a" ? a1 : "(1.0 - a1.a) * " + a2 + " + " + a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      return s == "a" ? a1 : "(vec3(1.0) - " + a1 + ") * " + a2 + " + a1.a";
    case D3DTOP_DOTPRODUCT3:
      // Both arguments are expanded from 0..1 to -1..1 before the dot product, so the colour (0.5,
      // 0.5, 1.0) stands for the vector (0, 0, 1). The result is a scalar, and the rgb form wraps
      // it in vec3 to match the type the caller assigns.
      return (s == "a" ? std::string("") : "vec3(") +
             "dot(2.0 * a1.rgb - 1.0, 2.0 * a2.rgb - 1.0)" + (s == "a" ? "" : ")");
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return "current." + s;  // the bump operations leave the colour
  }
}

std::string attributeName(int set) { return "inTexCoord" + std::to_string(set); }

}  // namespace

// Writes only the inputs, light blocks and coordinates that the key asks for, so that the state
// choices are made here and not by branches in the shader. Its outputs must agree with the inputs
// of FixedFunctionPixelSource for the same key in location, type and interpolation, because the
// two are linked as separate programs.
std::string FixedFunctionVertexSource(const FixedFunctionKey& key) {
  std::ostringstream out;
  // Flat shading takes the colour of a single vertex. Only the two colours get the qualifier;
  // texture coordinates and fog stay interpolated.
  const char* interpolation = key.flat ? "flat " : "";
  out << kHeader;
  out << "layout(location = 0) in vec4 inPosition;\n";
  if (key.normal) out << "layout(location = 2) in vec3 inNormal;\n";
  if (key.color0) out << "layout(location = 3) in vec4 inColor0;\n";
  if (key.color1) out << "layout(location = 4) in vec4 inColor1;\n";
  // Sets 0 to 5 occupy locations 8 to 13. A stage that names a set with no attribute here gets a
  // constant further down.
  for (int set = 0; set < 6; ++set)
    if (key.texcoordSets & (1u << set))
      out << "layout(location = " << 8 + set << ") in vec4 " << attributeName(set) << ";\n";
  // A separable vertex program has to redeclare the built-in output block with the members it
  // writes. The explicit size of 8 covers the clip planes written near the end of main.
  out << "out gl_PerVertex { vec4 gl_Position; float gl_PointSize; float gl_ClipDistance[8]; };\n";
  out << "layout(location = 0) " << interpolation << "out vec4 outColor0;\n";
  out << "layout(location = 1) " << interpolation << "out vec4 outColor1;\n";
  // Each stage's coordinates go out at its own TEXCOORDn, generated and
  // transformed as the stage says.
  uint8_t stagesOut = 0;
  for (int i = 0; i < 8; ++i) {
    const auto& stage = key.stages[i];
    // The cascade ends at the first disabled stage, even if later stages have operations. The
    // pixel source stops on the same test, which keeps outTexCoordN and inTexCoordN paired.
    if (stage.colorOp == D3DTOP_DISABLE || stage.colorOp == 0) break;
    if (stage.texture != 0) stagesOut |= static_cast<uint8_t>(1u << i);
  }
  for (int i = 0; i < 8; ++i)
    if (stagesOut & (1u << i))
      out << "layout(location = " << 2 + i << ") out vec4 outTexCoord" << i << ";\n";
  if (key.fogSource != 0) out << "layout(location = 18) out vec4 outFog;\n";
  if (key.fogAttribute) out << "layout(location = 5) in vec4 inFog;\n";
  out << "uniform mat4 TextureMatrices[8];\n"
         "uniform mat4 World;\n"
         "uniform vec4 ClipPlanes[8];\n"
         "uniform vec4 FogParameters;\n";
  out << "uniform mat4 WorldViewProjection;\n"
         "uniform mat4 WorldView;\n"
         "uniform mat4 NormalMatrix;\n"
         // xy: the half-pixel shift in clip units per w; zw unused.
         "uniform vec4 ViewportOffset;\n"
         // x, y, width, height of the viewport; for pre-transformed vertices.
         "uniform vec4 ViewportRect;\n"
         "uniform float PointSize;\n";
  // Pre-transformed vertices are already in screen space, so they skip lighting whatever
  // key.lighting says and pass their vertex colours through.
  const bool lit = key.lighting && !key.pretransformed;
  if (lit) {
    out << "uniform vec4 MaterialDiffuse;\nuniform vec4 MaterialAmbient;\n"
           "uniform vec4 MaterialSpecular;\nuniform vec4 MaterialEmissive;\n"
           "uniform float MaterialPower;\nuniform vec4 GlobalAmbient;\n"
           "uniform vec4 LightDiffuse[8];\nuniform vec4 LightSpecular[8];\n"
           "uniform vec4 LightAmbient[8];\nuniform vec4 LightPosition[8];\n"
           "uniform vec4 LightDirection[8];\n"
           // a0, a1, a2 and the range
           "uniform vec4 LightAttenuation[8];\n"
           // cos(Theta / 2), cos(Phi / 2), Falloff
           "uniform vec4 LightSpot[8];\n";
  }
  out << "void main() {\n";
  if (key.pretransformed) {
    // Screen position, depth and 1/w: back to clip space.
    out << "  float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;\n"
           "  vec2 ndc = vec2((inPosition.x - ViewportRect.x) / ViewportRect.z * 2.0 - 1.0,\n"
           "                  1.0 - (inPosition.y - ViewportRect.y) / ViewportRect.w * 2.0);\n"
           "  gl_Position = vec4(ndc, inPosition.z, 1.0) * w;\n";
  } else {
    out << "  gl_Position = WorldViewProjection * inPosition;\n";
  }
  // The shift is scaled by w so that it survives the division unchanged: with an offset of 0.01
  // and w = 4, 0.04 is added here and 0.01 remains on screen.
  out << "  gl_Position.xy += ViewportOffset.xy * gl_Position.w;\n";
  out << "  gl_PointSize = PointSize;\n";
  // An absent vertex colour reads as opaque white for diffuse and as zero for specular, so the
  // first is neutral when multiplied and the second when added.
  const std::string vertexDiffuse = key.color0 ? "inColor0" : "vec4(1.0)";
  const std::string vertexSpecular = key.color1 ? "inColor1" : "vec4(0.0)";
  if (!lit) {
    out << "  outColor0 = " << vertexDiffuse << ";\n";
    out << "  outColor1 = " << vertexSpecular << ";\n";
  } else {
    // Picks where a material colour comes from: 1 is the first vertex colour, 2 the second,
    // anything else the material uniform. A vertex colour that the declaration lacks also falls
    // back to the uniform, so the text never names an undeclared input.
    auto source = [&](uint8_t which, const char* material) -> std::string {
      if (which == 1 && key.color0) return "inColor0";
      if (which == 2 && key.color1) return "inColor1";
      return material;
    };
    out << "  vec4 md = " << source(key.diffuseSource, "MaterialDiffuse") << ";\n"
        << "  vec4 ms = " << source(key.specularSource, "MaterialSpecular") << ";\n"
        << "  vec4 ma = " << source(key.ambientSource, "MaterialAmbient") << ";\n"
        << "  vec4 me = " << source(key.emissiveSource, "MaterialEmissive") << ";\n";
    // Lighting is done in view space, so the light positions and directions have to be uploaded in
    // view space as well.
    out << "  vec3 P = (WorldView * inPosition).xyz;\n";
    if (key.normal) {
      out << "  vec3 N = mat3(NormalMatrix) * inNormal;\n";
      // The length test keeps a zero normal at zero, as normalize would divide by zero. Without
      // key.normalize, any scale in NormalMatrix or in the input carries into the light intensity.
      if (key.normalize) out << "  N = length(N) > 0.0 ? normalize(N) : N;\n";
    } else {
      // With a zero normal, nl and nh are both 0, so only the emissive and ambient terms light the
      // vertex.
      out << "  vec3 N = vec3(0.0);\n";
    }
    // V points from the surface to the viewer. The constant form treats the viewer as infinitely
    // far away along -Z, matching a view space that looks down +Z, and saves a normalize per
    // vertex.
    out << "  vec3 V = " << (key.localViewer ? "normalize(-P)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
    out << "  vec3 ambient = GlobalAmbient.rgb;\n  vec3 diffuse = vec3(0.0);\n"
           "  vec3 specular = vec3(0.0);\n";
    for (int light = 0; light < 8; ++light) {
      const int type = key.lightTypes[light];
      // Type 0 marks an unused slot. The others keep their slot number as the index into the Light
      // arrays, so gaps between lights need no compaction.
      if (type == 0) continue;
      const std::string i = std::to_string(light);
      // Each light gets its own GLSL block, so L, k, d and the other locals can be declared again
      // for the next one.
      out << "  {\n";
      if (type == D3DLIGHT_DIRECTIONAL) {
        // The stored direction is the way the light travels; L must point from the surface to the
        // light, hence the minus.
        out << "    vec3 L = -normalize(LightDirection[" << i << "].xyz);\n"
            << "    float k = 1.0;\n";
      } else {
        // L stays zero when the vertex sits exactly on the light, which avoids dividing by d = 0.
        // Beyond the range in at.w the light adds nothing. Otherwise, with a0 = 1, a1 = 0 and a2 =
        // 0.01, a distance of 10 gives k = 1 / (1 + 1) = 0.5. The max keeps the divisor above zero
        // when all three factors are 0.
        out << "    vec3 toLight = LightPosition[" << i << "].xyz - P;\n"
            << "    float d = length(toLight);\n"
            << "    vec3 L = d > 0.0 ? toLight / d : vec3(0.0);\n"
            << "    vec4 at = LightAttenuation[" << i << "];\n"
            << "    float k = d > at.w ? 0.0 : 1.0 / max(at.x + at.y * d + at.z * d * d, 1e-6);\n";
        if (type == D3DLIGHT_SPOT) {
          // rho is the cosine of the angle to the spot's axis, so larger means nearer the centre.
          // Above spot.x the light is at full strength, at or below spot.y it is off, and between
          // them it fades. With cosines 0.9 and 0.7, rho = 0.8 and falloff 1, k is halved. The
          // inner max guards against equal cone angles.
          out << "    vec4 spot = LightSpot[" << i << "];\n"
              << "    float rho = dot(-L, normalize(LightDirection[" << i << "].xyz));\n"
              << "    if (rho <= spot.y) k = 0.0;\n"
              << "    else if (rho <= spot.x)\n"
              << "      k *= pow(clamp((rho - spot.y) / max(spot.x - spot.y, 1e-6), 0.0, 1.0),"
                 " spot.z);\n";
        }
      }
      // k already holds attenuation and cone, so it scales the light's ambient part too. The
      // ambient term ignores nl and reaches surfaces that face away.
      out << "    ambient += k * LightAmbient[" << i << "].rgb;\n"
          << "    float nl = max(dot(N, L), 0.0);\n"
          << "    diffuse += k * nl * LightDiffuse[" << i << "].rgb;\n";
      // The nl test stops a highlight from showing on a side turned away from the light. The nh
      // test also keeps pow from being called with a base of 0.
      if (key.specular)
        out << "    vec3 H = normalize(L + V);\n"
            << "    float nh = max(dot(N, H), 0.0);\n"
            << "    if (nl > 0.0 && nh > 0.0)"
               " specular += k * pow(nh, MaterialPower) * LightSpecular["
            << i << "].rgb;\n";
      out << "  }\n";
    }
    // The material colours are applied once to the sums over the lights, and clamping waits until
    // the end so that several lights can add up. Alpha comes from the diffuse source alone.
    out << "  outColor0 = vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0),"
           " md.a);\n";
    out << "  outColor1 = vec4(clamp(ms.rgb * specular, 0.0, 1.0), 0.0);\n";
  }
  const bool camera = !key.pretransformed;
  // Computed apart from P and N, since those exist only in lit shaders while texture generation
  // and fog need the eye position in unlit ones too. This normal is normalized regardless of
  // key.normalize.
  if (camera) out << "  vec3 eye = (WorldView * inPosition).xyz;\n";
  if (camera && key.normal)
    out << "  vec3 eyeNormal = normalize(mat3(NormalMatrix) * inNormal);\n";
  else
    out << "  vec3 eyeNormal = vec3(0.0);\n";
  for (int i = 0; i < 8; ++i) {
    if (!(stagesOut & (1u << i))) continue;
    const auto& stage = key.stages[i];
    const std::string n = std::to_string(i);
    std::string source;
    // Counts the components that hold coordinates and selects the padding before the texture
    // matrix. Generated coordinates have three unless a case below says otherwise.
    int size = 3;
    switch (stage.texgen) {
      case 1: source = "vec4(eyeNormal, 1.0)"; break;
      // Pre-transformed vertices have no eye declared, so this mode and the reflection modes
      // substitute constants for them.
      case 2: source = camera ? "vec4(eye, 1.0)" : "vec4(0.0, 0.0, 0.0, 1.0)"; break;
      case 3:
      case 4:
        source =
            camera ? "vec4(reflect(normalize(eye), eyeNormal), 1.0)" : "vec4(0.0, 0.0, 1.0, 1.0)";
        break;
      default: {
        const int set = stage.texcoord;
        // A set number of 8 or more must not index texcoordSizes. A size of 0, from such a set or
        // an undeclared one, is then treated as 2.
        size = set < 8 ? key.texcoordSizes[set] : 0;
        source = set < 6 && (key.texcoordSets & (1u << set)) ? attributeName(set)
                                                             : "vec4(0.0, 0.0, 0.0, 1.0)";
        if (size == 0) size = 2;
        break;
      }
    }
    out << "  {\n    vec4 t = " << source << ";\n";
    // Mode 4 turns the reflection vector from the switch above into sphere-map coordinates. The
    // vector (0, 0, 1) gives m = 4 and lands at the centre, (0.5, 0.5); (1, 0, 0) gives m of about
    // 2.83 and u of about 0.85. Only two components remain, so size drops to 2 for the padding.
    if (stage.texgen == 4) {
      out << "    float m = 2.0 * sqrt(t.x * t.x + t.y * t.y + (t.z + 1.0) * (t.z + 1.0));\n"
             "    t = vec4(t.x / m + 0.5, -t.y / m + 0.5, 0.0, 1.0);\n";
      size = 2;
    }
    if (stage.transformCount != 0) {
      // Direct3D pads the coordinates with a 1 after the last one, then 0s:
      // a two-component set takes its translation from the third row.
      static const char* const kPadding[] = {"", "vec4(t.x, 1.0, 0.0, 0.0)", "vec4(t.xy, 1.0, 0.0)",
                                             "vec4(t.xyz, 1.0)", "t"};
      out << "    t = TextureMatrices[" << n << "] * " << kPadding[std::clamp(size, 1, 4)] << ";\n";
    }
    out << "    outTexCoord" << n << " = t;\n  }\n";
  }
  // Distances are measured in world space, so the planes in ClipPlanes must be given in world
  // space too. A positive distance keeps the vertex's side.
  for (int plane = 0; plane < 8; ++plane)
    if (key.clipPlanes & (1u << plane))
      out << "  gl_ClipDistance[" << plane << "] = dot(World * inPosition, ClipPlanes[" << plane
          << "]);\n";
  // Source 2 evaluates the fog factor per vertex and lets it interpolate. In the linear formula x
  // is the start and y the end: with 10 and 50, a distance of 20 gives (50 - 20) / 40 = 0.75. The
  // pixel source clamps the factor, so values outside 0 to 1 may leave here.
  if (key.fogSource == 2) {
    // The pre-transformed case has to be tested first, because eye is not declared in those
    // shaders.
    const std::string distance = key.pretransformed ? "inPosition.z"
                                 : key.rangeFog     ? "length(eye)"
                                                    : "abs(eye.z)";
    out << "  float d = " << distance << ";\n";
    out << "  outFog = vec4("
        << (key.fogFormula == D3DFOG_EXP ? "exp(-FogParameters.z * d)"
            : key.fogFormula == D3DFOG_EXP2
                ? "exp(-pow(FogParameters.z * d, 2.0))"
                : "(FogParameters.y - d) / (FogParameters.y - FogParameters.x)")
        << ", 0.0, 0.0, 1.0);\n";
  } else if (key.fogSource == 1) {
    // The pixel half computes the factor from the depth it interpolates.
    out << "  outFog = vec4(" << (key.pretransformed ? "inPosition.z" : "abs(eye.z)")
        << ", 0.0, 0.0, 1.0);\n";
  } else if (key.fogSource == 3) {
    // Here the factor comes ready-made from the application, through the fog attribute if there is
    // one and otherwise through the alpha of the specular output, which has been written by this
    // point.
    out << "  outFog = vec4(" << (key.fogAttribute ? "inFog.x" : "outColor1.a")
        << ", 0.0, 0.0, 1.0);\n";
  }
  out << "}\n";
  return out.str();
}

// Builds the texture cascade as a chain of blocks that pass current, temp and the bump values
// along, then adds specular, fog and the alpha test in that order. It must be given the same key
// as FixedFunctionVertexSource, since the stage loop and the flat qualifier repeat the choices
// made there.
std::string FixedFunctionPixelSource(const FixedFunctionKey& key) {
  std::ostringstream out;
  const char* interpolation = key.flat ? "flat " : "";
  out << kHeader;
  out << "layout(location = 0) " << interpolation << "in vec4 inColor0;\n";
  out << "layout(location = 1) " << interpolation << "in vec4 inColor1;\n";
  for (int stage = 0; stage < 8; ++stage) {
    const auto& s = key.stages[stage];
    if (s.colorOp == D3DTOP_DISABLE || s.colorOp == 0) break;
    // Continue and not break: an untextured stage still takes part in the cascade but needs no
    // sampler or coordinates. The vertex source leaves out its output by the same test.
    if (s.texture == 0) continue;
    out << "layout(binding = " << stage << ") uniform "
        << (s.texture == 2 ? "samplerCube" : "sampler2D") << " Sampler" << stage << ";\n";
    out << "layout(location = " << 2 + stage << ") in vec4 inTexCoord" << stage << ";\n";
  }
  if (key.fogSource != 0)
    out << "layout(location = 18) in vec4 inFog;\nuniform vec4 FogParameters;\nuniform vec4 "
           "FogColor;\n";
  // current starts as the diffuse colour, so a key whose first stage is disabled outputs plain
  // diffuse before specular and fog. temp starts at zero for stages that read it before another
  // has written it.
  out << "layout(location = 0) out vec4 outColor;\n"
         "uniform vec4 TextureFactor;\n"
         "uniform vec4 StageConstant[8];\n"
         "uniform float AlphaRef;\n"
         // Each stage's BUMPENVMAT00, 01, 10, 11, and its luminance scale
         // and offset.
         "uniform vec4 BumpMatrices[8];\n"
         "uniform vec4 BumpLuminance[8];\n"
         "void main() {\n"
         "  vec4 diffuse = inColor0;\n"
         "  vec4 specular = inColor1;\n"
         "  vec4 current = diffuse;\n"
         "  vec4 temp = vec4(0.0);\n"
         // What a bump stage does to the next stage's lookup.
         "  vec2 bump = vec2(0.0);\n"
         "  float bumpLuminance = 1.0;\n";
  for (int stage = 0; stage < 8; ++stage) {
    const auto& s = key.stages[stage];
    if (s.colorOp == D3DTOP_DISABLE || s.colorOp == 0) break;
    const std::string i = std::to_string(stage);
    out << "  {\n";
    if (s.texture != 0) {
      const std::string coordinates = "inTexCoord" + i;
      std::string lookup = coordinates + (s.texture == 2 ? ".xyz" : ".xy");
      // Projection divides by the last component the transform produced: a count of 3 gives
      // inTexCoordN.xy / inTexCoordN.z. A count below 2 leaves no separate divisor and is not
      // projected. The count indexes kLast directly, so it must not exceed 4.
      if (s.projected && s.transformCount >= 2) {
        static const char* const kLast[] = {"", "x", "y", "z", "w"};
        lookup = "(" + lookup + " / " + coordinates + "." + kLast[s.transformCount] + ")";
      }
      // The offset comes from the stage before and is added after the projective divide. Cube
      // lookups take three components, so the two-component bump is left out there; the luminance
      // scale below applies to both kinds.
      if (s.texture == 1) lookup = "(" + lookup + " + bump)";
      out << "    vec4 tex" << i << " = texture(Sampler" << i << ", " << lookup << ")"
          << " * vec4(vec3(bumpLuminance), 1.0);\n";
    }
    // Must come after the lookup, which uses the previous stage's values, and before the bump
    // code, which sets new ones. This limits a bump stage's effect to the one stage after it.
    out << "    bump = vec2(0.0);\n    bumpLuminance = 1.0;\n";
    if (s.texture != 0 &&
        (s.colorOp == D3DTOP_BUMPENVMAP || s.colorOp == D3DTOP_BUMPENVMAPLUMINANCE)) {
      // The signed du, dv through the stage's matrix move the next
      // stage's coordinates: u + m00 du + m10 dv, v + m01 du + m11 dv.
      out << "    vec4 m = BumpMatrices[" << i << "];\n"
          << "    bump = vec2(m.x * tex" << i << ".r + m.z * tex" << i << ".g, m.y * tex" << i
          << ".r + m.w * tex" << i << ".g);\n";
      if (s.colorOp == D3DTOP_BUMPENVMAPLUMINANCE)
        out << "    bumpLuminance = clamp(tex" << i << ".b * BumpLuminance[" << i
            << "].x + BumpLuminance[" << i << "].y, 0.0, 1.0);\n";
    }
    const auto arguments = [&](const uint8_t args[3], const char* suffix) {
      for (int a = 0; a < 3; ++a)
        out << "    vec4 a" << a << suffix << " = " << argument(args[a], s, stage) << ";\n";
    };
    arguments(s.colorArg, "");
    // Held in a local and not written to current yet, so that the alpha arguments below still read
    // the result of the previous stage.
    out << "    vec3 rgb = clamp(" << operation(s.colorOp, "rgb", stage, s.texture != 0)
        << ", 0.0, 1.0);\n";
    // The inner block declares a0, a1 and a2 again, hiding the colour arguments, so operation can
    // use the same names for alpha while rgb stays visible.
    out << "    {\n";
    out << "      vec4 a0 = " << argument(s.alphaArg[0], s, stage) << ";\n"
        << "      vec4 a1 = " << argument(s.alphaArg[1], s, stage) << ";\n"
        << "      vec4 a2 = " << argument(s.alphaArg[2], s, stage) << ";\n";
    const bool alphaOff = s.alphaOp == D3DTOP_DISABLE || s.alphaOp == 0;
    // A disabled alpha operation passes the previous alpha on, even when the result goes to temp.
    // After a dot-product colour operation the alpha takes the same scalar, read from rgb.r, and
    // alphaOp is not consulted beyond the disabled test.
    out << "      float alpha = clamp("
        << (alphaOff                          ? std::string("current.a")
            : s.colorOp == D3DTOP_DOTPRODUCT3 ? "rgb.r"
                                              : operation(s.alphaOp, "a", stage, s.texture != 0))
        << ", 0.0, 1.0);\n";
    // Colour and alpha go to the same register. Only current reaches the output, so a result in
    // temp counts only if a later stage reads it as an argument.
    out << "      " << (s.resultArg == D3DTA_TEMP ? "temp" : "current") << " = vec4(rgb, alpha);\n";
    out << "    }\n  }\n";
  }
  // Specular is added after the cascade.
  out << "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
  if (key.fogSource != 0) {
    // Source 1 receives a depth and applies the formula per pixel; the other sources deliver a
    // finished factor.
    if (key.fogSource == 1) {
      out << "  float d = inFog.x;\n  float f = "
          << (key.fogFormula == D3DFOG_EXP ? "exp(-FogParameters.z * d)"
              : key.fogFormula == D3DFOG_EXP2
                  ? "exp(-pow(FogParameters.z * d, 2.0))"
                  : "(FogParameters.y - d) / (FogParameters.y - FogParameters.x)")
          << ";\n";
    } else {
      out << "  float f = inFog.x;\n";
    }
    // A factor of 1 leaves the colour alone and 0 replaces it with the fog colour. Alpha is
    // untouched, so fog does not change the outcome of the alpha test.
    out << "  current.rgb = mix(FogColor.rgb, current.rgb, clamp(f, 0.0, 1.0));\n";
  }
  // Indexed by the D3DCMP value, from 1 for D3DCMP_NEVER to 8 for D3DCMP_ALWAYS; entry 0 is
  // filler. Reordering it would change the comparisons.
  static const char* const kCompare[] = {
      "false", "false", "<", "==", "<=", ">", "!=", ">=", "true"};
  if (key.alphaFunc == D3DCMP_NEVER) {
    out << "  discard;\n";
  } else if (key.alphaFunc >= D3DCMP_LESS && key.alphaFunc <= D3DCMP_GREATEREQUAL) {
    // The operator states when a pixel passes, hence the negation. D3DCMP_LESSEQUAL gives "if
    // (!(current.a <= AlphaRef)) discard;". D3DCMP_ALWAYS and 0 match neither branch and produce
    // no test.
    out << "  if (!(current.a " << kCompare[key.alphaFunc] << " AlphaRef)) discard;\n";
  }
  out << "  outColor = current;\n}\n";
  std::string text = out.str();
  // Specular only when asked for.
  if (!key.specular) {
    // This text must equal the line written after the cascade character for character. If the two
    // drift apart, find returns npos and erase throws std::out_of_range, so edit both together.
    const std::string add = "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    text.erase(text.find(add), add.size());
  }
  return text;
}

// Compiles and links one stage into a program of its own, which can then be combined with others
// in a pipeline object. Returns 0 on failure, and the caller owns any other result. error may be
// null and is written only on failure.
GLuint CompileSeparable(GLenum stage, const std::string& source, std::string* error) {
  const GLApi& gl = Gl();
  const char* text = source.c_str();
  GLuint program = gl.CreateShaderProgramv(stage, 1, &text);
  GLint linked = 0;
  // linked stays 0 when no program object was created, so that case falls through to the failure
  // path.
  if (program != 0) gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return program;
  if (error != nullptr) {
    error->clear();
    // Compile errors also end up in the program's log, so one query covers both compiling and
    // linking. With no program there is nothing to query and error is left empty.
    if (program != 0) {
      GLint length = 0;
      gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      // The reported length includes the terminator. At least one zeroed byte is allocated, so
      // log.data() is a valid empty string even when the log is empty.
      std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
      gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
      *error = log.data();
    }
  }
  if (program != 0) gl.DeleteProgram(program);
  return 0;
}

// Builds both halves from one key and looks up their uniforms. The struct is reset first without
// deleting what it held, so a program already in use must go through DeleteFixedFunction
// beforehand. On failure both handles are 0 and nothing is left to free.
bool CompileFixedFunction(const FixedFunctionKey& key, FixedFunctionProgram* program,
                          std::string* error) {
  const GLApi& gl = Gl();
  *program = FixedFunctionProgram{};
  program->vertex = CompileSeparable(GL_VERTEX_SHADER, FixedFunctionVertexSource(key), error);
  if (program->vertex == 0) return false;
  program->pixel = CompileSeparable(GL_FRAGMENT_SHADER, FixedFunctionPixelSource(key), error);
  if (program->pixel == 0) {
    // The vertex half has already been built, so it is released here and not left to the caller.
    DeleteFixedFunction(program);
    return false;
  }
  const GLuint v = program->vertex, p = program->pixel;
  // Many of these uniforms are declared only for some keys, and the linker may drop unused ones.
  // Their location is then -1, which the glUniform calls silently ignore, so an upload needs no
  // check per key. Array names give the location of element 0.
  program->worldViewProjection = gl.GetUniformLocation(v, "WorldViewProjection");
  program->worldView = gl.GetUniformLocation(v, "WorldView");
  program->normalMatrix = gl.GetUniformLocation(v, "NormalMatrix");
  program->viewportOffset = gl.GetUniformLocation(v, "ViewportOffset");
  program->viewportRect = gl.GetUniformLocation(v, "ViewportRect");
  program->pointSize = gl.GetUniformLocation(v, "PointSize");
  program->materialDiffuse = gl.GetUniformLocation(v, "MaterialDiffuse");
  program->materialAmbient = gl.GetUniformLocation(v, "MaterialAmbient");
  program->materialSpecular = gl.GetUniformLocation(v, "MaterialSpecular");
  program->materialEmissive = gl.GetUniformLocation(v, "MaterialEmissive");
  program->materialPower = gl.GetUniformLocation(v, "MaterialPower");
  program->globalAmbient = gl.GetUniformLocation(v, "GlobalAmbient");
  program->lightDiffuse = gl.GetUniformLocation(v, "LightDiffuse");
  program->lightSpecular = gl.GetUniformLocation(v, "LightSpecular");
  program->lightAmbient = gl.GetUniformLocation(v, "LightAmbient");
  program->lightPosition = gl.GetUniformLocation(v, "LightPosition");
  program->lightDirection = gl.GetUniformLocation(v, "LightDirection");
  program->lightAttenuation = gl.GetUniformLocation(v, "LightAttenuation");
  program->lightSpot = gl.GetUniformLocation(v, "LightSpot");
  program->textureFactor = gl.GetUniformLocation(p, "TextureFactor");
  program->stageConstant = gl.GetUniformLocation(p, "StageConstant");
  program->alphaRef = gl.GetUniformLocation(p, "AlphaRef");
  program->bumpMatrices = gl.GetUniformLocation(p, "BumpMatrices");
  program->bumpLuminance = gl.GetUniformLocation(p, "BumpLuminance");
  program->textureMatrices = gl.GetUniformLocation(v, "TextureMatrices");
  program->world = gl.GetUniformLocation(v, "World");
  program->clipPlanes = gl.GetUniformLocation(v, "ClipPlanes");
  // Each separable program has its own uniform storage, so the fog parameters have a location in
  // each half and must be set in both. Which half reads them depends on fogSource.
  program->fogVertex = gl.GetUniformLocation(v, "FogParameters");
  program->fogPixel = gl.GetUniformLocation(p, "FogParameters");
  program->fogColor = gl.GetUniformLocation(p, "FogColor");
  return true;
}

// Clearing the handles makes a second call do nothing. The uniform locations keep their old values
// and mean nothing once the programs are gone.
void DeleteFixedFunction(FixedFunctionProgram* program) {
  const GLApi& gl = Gl();
  if (program->vertex != 0) gl.DeleteProgram(program->vertex);
  if (program->pixel != 0) gl.DeleteProgram(program->pixel);
  program->vertex = program->pixel = 0;
}

}  // namespace platform::d3d9::gl
