-- The valley terrain's pixel program of 4 layers: each layer's texture
-- repeats eight times across a tile; layer k is laid over those below by
-- its weight in the packed coverage map (layer 1 in red, 2 in green, 3 in
-- blue, as the device's 32-bit format holds the map's bytes 2, 1 and 0),
-- then the light map's shade, then the fog.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_2_0"
program._sEntry = "main"
program._sSource = [[
sampler2D layer0 : register(s0);
sampler2D layer1 : register(s1);
sampler2D layer2 : register(s2);
sampler2D layer3 : register(s3);
sampler2D cover : register(s4);
sampler2D lightMap : register(s5);
float4 cFog;

float4 main(float2 uv : TEXCOORD0, float2 light : TEXCOORD1, float fog : TEXCOORD2) : COLOR0 {
  float4 weight = tex2D(cover, uv);
  float2 detail = uv * 8.0;
  float4 colour = tex2D(layer0, detail);
  colour = lerp(colour, tex2D(layer1, detail), weight.r);
  colour = lerp(colour, tex2D(layer2, detail), weight.g);
  colour = lerp(colour, tex2D(layer3, detail), weight.b);
  colour = colour * tex2D(lightMap, light);
  return float4(lerp(cFog.rgb, colour.rgb, fog), 1.0);
}
]]
program:addConstant("cFog", 27)
