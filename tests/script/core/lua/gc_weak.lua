-- Collector-visible behaviour that both interpreters share once a full
-- collection has run: weak tables, finalisers (their order and timing are
-- not compared), cycles, and the collectgarbage options.
local weakKeys = setmetatable({}, {__mode = "k"})
local weakValues = setmetatable({}, {__mode = "v"})
local strong = {}
for i = 1, 10 do
  local key = {}
  weakKeys[key] = i
  weakValues[i] = {}
  if i % 2 == 0 then strong[#strong + 1] = key; strong[#strong + 1] = weakValues[i] end
end
weakValues.str = "strings are values, never cleared"
weakKeys["strkey"] = "kept"
collectgarbage()
collectgarbage()
local nk, nv = 0, 0
for k, v in pairs(weakKeys) do nk = nk + 1 end
for k, v in pairs(weakValues) do nv = nv + 1 end
print("weak entries", nk, nv, weakValues.str, weakKeys.strkey)

-- cycles are reclaimed: a weak table sees them go
local watch = setmetatable({}, {__mode = "v"})
do
  local a, b = {}, {}
  a.other, b.other = b, a
  a.self = a
  watch[1], watch[2] = a, b
end
collectgarbage()
print("cycle collected", watch[1] == nil, watch[2] == nil)

-- finalisers run for proxies that become garbage; collected names sorted
local finalised = {}
for i = 1, 5 do
  local p = newproxy(true)
  getmetatable(p).__gc = function() finalised[#finalised + 1] = i end
end
local kept = newproxy(true)
getmetatable(kept).__gc = function() finalised[#finalised + 1] = "kept" end
collectgarbage()
collectgarbage()
table.sort(finalised, function(x, y) return tostring(x) < tostring(y) end)
print("finalised", table.concat(finalised, ","))

-- a proxy sharing its metatable
local shared = newproxy(true)
local twin = newproxy(shared)
print(getmetatable(shared) == getmetatable(twin), type(shared), pcall(newproxy, {}))

-- collectgarbage options
print(type(collectgarbage("count")), collectgarbage("setpause", 150), collectgarbage("setpause", 200))
print(collectgarbage("setstepmul", 300), collectgarbage("setstepmul", 200))
print(collectgarbage("collect"), collectgarbage("stop"), collectgarbage("restart"))
print(pcall(collectgarbage, "nonsense"))

-- many short-lived objects
local total = 0
for i = 1, 20000 do
  local t = {i, tostring(i), function() return i end}
  total = total + t[1] + #t[2] + t[3]()
end
print("churn", total)
local s = ""
for i = 1, 2000 do s = s .. "x" end
print(#s)

-- a table referencing itself through its metatable
local selfmeta = {}
setmetatable(selfmeta, selfmeta)
selfmeta.__index = selfmeta
selfmeta.value = 7
print(selfmeta.value, rawget(selfmeta, "missing"))
