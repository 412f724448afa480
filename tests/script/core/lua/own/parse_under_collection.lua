-- Compiling while the collector runs: a reader that hands out one byte at a
-- time and forces a full collection (and a burst of garbage) before each
-- piece. Every string, constant and prototype the compiler is building must
-- stay anchored; the result must be the same code as a plain compile.
local source = [==[
local names = {"alpha", "beta", "gamma"}
local function build(prefix, ...)
  local parts = {prefix}
  for i, v in ipairs({...}) do parts[#parts + 1] = v .. "#" .. i end
  return table.concat(parts, "|")
end
local up = "shared upvalue text"
local function outer(x)
  return function(y) return build(up, x, y, [[long
string]], 'short\tstring', 12.5e3) end
end
local t = {key_one = 1, ["key two"] = 2, 3, 4, nested = {deeper = {deepest = "bottom"}}}
return outer(names[2])("tail") .. t.nested.deeper.deepest .. #t
]==]

local expected = assert(loadstring(source, "=piecewise"))()

local position = 0
local function reader()
  -- two whole cycles in steps, and a full collection
  for _ = 1, 2 do repeat until collectgarbage("step") end
  collectgarbage("collect")
  local junk = {}
  for i = 1, 20 do junk[i] = {tostring(i) .. "junk"} end
  position = position + 1
  if position > #source then return nil end
  return source:sub(position, position)
end
local f = assert(load(reader, "=piecewise"))
collectgarbage("collect")
assert(f() == expected, "code compiled under collection runs the same")
assert(string.dump(f) == string.dump(loadstring(source, "=piecewise")), "and is the same code")

-- without a chunk name the loader's default name is the only holder of it;
-- an empty first piece makes the parser call the reader after making it
position = 0
source = "return 'default name'"
local first = true
local h = assert(load(function()
  if first then first = false; collectgarbage("collect"); return "" end
  return reader()
end))
collectgarbage("collect")
assert(h() == "default name" and debug.getinfo(h, "S").source == "=(load)")

-- a compile error under the same conditions reports and leaves nothing broken
position = 0
source = "local a = 'text' .. \n function("
local g, err = load(reader, "=broken")
assert(g == nil and err == "broken:2: <name> or '...' expected near '<eof>'", err)
collectgarbage("collect")
print("ok")
