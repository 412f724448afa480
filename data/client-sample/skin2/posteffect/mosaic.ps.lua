-- Mosaic: blocks of 8 × 8 pixels, each the colour at its centre.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D frame : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 block = 8.0 * abs(float2(ddx(uv).x, ddy(uv).y));
  return tex2D(frame, (floor(uv / block) + 0.5) * block);
}
]]
