-- Calls that pass more arguments than the callee's frame holds. The extra
-- arguments of a multiple-result call (unpack) lie above every frame of the
-- caller; once their values are otherwise unreachable, a collection frees
-- them, and a later call whose frame reaches over those slots must not touch
-- what they held.
local function one(a) return a end
local function wide()
  local a1, a2, a3, a4, a5, a6, a7, a8, a9, a10 = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  local b1, b2, b3, b4, b5, b6, b7, b8, b9, b10 = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  local c1, c2, c3, c4, c5, c6, c7, c8, c9, c10 = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  return a1 + b2 + c3
end
local function run(count, collect)
  local args = {}
  for i = 1, count do args[i] = {i} end
  local first = one(unpack(args))
  args = nil
  if collect then collectgarbage() collectgarbage() end
  return first[1], wide()
end
for _, count in ipairs({1, 5, 40, 200}) do
  print(count, run(count, true))
  print(count, run(count, false))
end

-- the same through a C function calling back, and with a vararg callee
local function fixedTwo(a, b) return b end
local results = {pcall(fixedTwo, unpack({{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}}))}
collectgarbage()
print(results[1], results[2][1], wide())
local function vararg(first, ...) return select('#', ...) end
local many = {}
for i = 1, 100 do many[i] = {} end
print(vararg(unpack(many)))
many = nil
collectgarbage()
print(wide())
