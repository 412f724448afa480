-- The post effects' vertex program: the quad's corners are already in clip
-- space (the queue draws with identity transforms); the three texture
-- coordinate sets go to the pixel program as they are.
local program = orvix_load.gpuprogram2
program._nType = 0
program._sSyntaxCode = "hlsl"
program._sProfile = "vs_2_0"
program._sEntry = "main"
program._sSource = [[
struct Output {
  float4 position : POSITION0;
  float2 uv0 : TEXCOORD0;
  float2 uv1 : TEXCOORD1;
  float2 uv2 : TEXCOORD2;
};

Output main(float3 position : POSITION0, float2 uv0 : TEXCOORD0, float2 uv1 : TEXCOORD1,
            float2 uv2 : TEXCOORD2) {
  Output o;
  o.position = float4(position, 1.0);
  o.uv0 = uv0;
  o.uv1 = uv1;
  o.uv2 = uv2;
  return o;
}
]]
