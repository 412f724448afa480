-- One step of the brightness chain: the mean of four samples spread over
-- the source texels this pixel covers.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
sampler2D source : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float2 quarter = 0.25 * float2(ddx(uv).x, ddy(uv).y);
  float4 c = tex2D(source, uv + float2(-quarter.x, -quarter.y)) +
             tex2D(source, uv + float2(quarter.x, -quarter.y)) +
             tex2D(source, uv + float2(-quarter.x, quarter.y)) +
             tex2D(source, uv + float2(quarter.x, quarter.y));
  return c * 0.25;
}
]]
