-- The horizontal blur of both glows (bloom and HDR): 15 taps of {weight, offset}.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 vWeight_Offset[15] : register(c0);
sampler2D glow : register(s0);

float4 main(float2 uv : TEXCOORD0) : COLOR0 {
  float4 c = 0.0;
  for (int i = 0; i < 15; ++i)
    c += vWeight_Offset[i].x * tex2D(glow, uv + float2(vWeight_Offset[i].y, 0.0));
  return c;
}
]]
program:addConstant("vWeight_Offset", -1)
