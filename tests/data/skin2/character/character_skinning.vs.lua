-- The character skinning vertex program of the tests, as a GPU program
-- script fills orvix_load.gpuprogram2. It reads the skinned stream the
-- character batches write (the bind-pose position in the model library's
-- axes, three weights, four palette slots, the fourth weight being what the
-- three leave) and "mPalette", three rows a bone that take a bind-pose
-- position into the engine's axes. The texture coordinate passes through
-- to the fixed-function texturing.
local program = orvix_load.gpuprogram2
program._nType = 0
program._sSyntaxCode = "hlsl"
program._sProfile = "vs_2_0"
program._sEntry = "main"
program._sSource = [[
float4 mWorldViewProj[4];
float4 mPalette[222];

struct Input {
  float3 position : POSITION0;
  float3 weights : BLENDWEIGHT0;
  float4 slots : BLENDINDICES0;
  float2 uv : TEXCOORD0;
};

struct Output {
  float4 position : POSITION0;
  float2 uv : TEXCOORD0;
};

float3 boneMoved(float4 position, float slot) {
  int row = 3 * (int)(slot + 0.5);
  return float3(dot(position, mPalette[row]), dot(position, mPalette[row + 1]),
                dot(position, mPalette[row + 2]));
}

Output main(Input vertexIn) {
  float4 position = float4(vertexIn.position, 1.0);
  float last = 1.0 - vertexIn.weights.x - vertexIn.weights.y - vertexIn.weights.z;
  float3 skinned = boneMoved(position, vertexIn.slots.x) * vertexIn.weights.x +
                   boneMoved(position, vertexIn.slots.y) * vertexIn.weights.y +
                   boneMoved(position, vertexIn.slots.z) * vertexIn.weights.z +
                   boneMoved(position, vertexIn.slots.w) * last;
  float4 engine = float4(skinned, 1.0);
  Output vertexOut;
  vertexOut.position = float4(dot(engine, mWorldViewProj[0]), dot(engine, mWorldViewProj[1]),
                           dot(engine, mWorldViewProj[2]), dot(engine, mWorldViewProj[3]));
  vertexOut.uv = vertexIn.uv;
  return vertexOut;
}
]]
-- World × view × projection, and the palette that the batch sets itself.
program:addConstant("mWorldViewProj", 22)
program:addConstant("mPalette", 115)
