-- Depth of field: the sharp frame (stage 0) up to the focus depth
-- vDoFParam.z plus vDoFParam.x, then the blur (stage 2) mixed in over the
-- next vDoFParam.y; depth (stage 1) from 0 near to 1 far.
local program = orvix_load.gpuprogram2
program._nType = 1
program._sSyntaxCode = "hlsl"
program._sProfile = "ps_3_0"
program._sEntry = "main"
program._sSource = [[
float4 vDoFParam : register(c0);
sampler2D frame : register(s0);
sampler2D depth : register(s1);
sampler2D blurred : register(s2);

float4 main(float2 uv : TEXCOORD0, float2 depthUv : TEXCOORD1, float2 blurUv : TEXCOORD2) : COLOR0 {
  float d = tex2D(depth, depthUv).a;
  float amount = saturate((d - vDoFParam.z - vDoFParam.x) / max(vDoFParam.y, 0.0001));
  return lerp(tex2D(frame, uv), tex2D(blurred, blurUv), amount);
}
]]
program:addConstant("vDoFParam", -1)
