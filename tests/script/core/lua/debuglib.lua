-- The debug library: stack levels, getinfo, locals, upvalues, hooks.
local function where()
  local info = debug.getinfo(2, "Sl")
  return info.short_src .. ":" .. info.currentline .. " " .. info.what
end
print(where())
local function named() return debug.getinfo(1, "n").name, debug.getinfo(1, "n").namewhat end
print(named())
local info = debug.getinfo(print)
print(info.what, info.short_src, info.source, info.currentline, info.linedefined)
local function lines(a, b)
  local c = a + b
  return c
end
local li = debug.getinfo(lines, "SL")
local active = {}
for l in pairs(li.activelines) do active[#active + 1] = l end
table.sort(active)
print(li.linedefined, li.lastlinedefined, li.what, table.concat(active, ","), li.nups)
print(debug.getinfo(100), pcall(debug.getinfo, {}, "x"))

-- locals
local function locals(x, y)
  local z = x + y
  local out = {}
  local i = 1
  while true do
    local name, value = debug.getlocal(1, i)
    if not name then break end
    out[#out + 1] = name .. "=" .. (type(value) == "table" and "table" or tostring(value))
    i = i + 1
  end
  return table.concat(out, " ")
end
print(locals(1, 2))
local function setter()
  local v = 1
  debug.setlocal(1, 1, 42)
  return v
end
print(setter())

-- upvalues
local up1, up2 = "one", "two"
local function useUps() return up1 .. up2 end
print(debug.getupvalue(useUps, 1), debug.getupvalue(useUps, 2), debug.getupvalue(useUps, 3))
print(debug.setupvalue(useUps, 1, "uno"), useUps(), up1)

-- traceback text
local function deep3() return debug.traceback("trace", 1) end
local function deep2() return deep3() end
print(deep2())
print(debug.traceback(coroutine.create(function() end)))
print(type(debug.traceback()), debug.traceback(12))

-- line hook counts lines of a small function
local seen = {}
local function hooked(n)
  local s = 0
  for i = 1, n do s = s + i end
  return s
end
debug.sethook(function(event, line) seen[#seen + 1] = event .. ":" .. tostring(line) end, "l")
hooked(2)
debug.sethook()
print(#seen, seen[1], seen[#seen])
print(debug.gethook())

-- call and return hooks
local calls = {}
debug.sethook(function(event) calls[#calls + 1] = event end, "cr")
local function leaf() return 1 end
leaf()
debug.sethook()
print(table.concat(calls, ","))

-- count hook
local counted = 0
debug.sethook(function() counted = counted + 1 end, "", 100)
for i = 1, 1000 do local _ = i * 2 end
debug.sethook()
print(counted > 10, select(2, debug.gethook()), select(3, debug.gethook()))

-- metatables, environments, registry
print(debug.getmetatable("").__index == string, type(debug.getregistry()), debug.getfenv(print) == _G)
local tbl = {}
debug.setmetatable(tbl, {__index = function() return "meta" end})
print(tbl.anything)
