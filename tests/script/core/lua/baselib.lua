-- The base library: types, conversions, environments, loading, varargs.
print(_VERSION, type(_G), _G._G == _G, type(nil), type(print), type(2), type("s"), type({}), type(true))
print(tostring(nil), tostring(true), tostring(12.5), tostring("s"), (tostring(print):match("^function")))
print(rawequal(1, 1.0), rawequal("a", "a"), rawequal({}, {}), rawget({5}, 1), rawset({}, "k", "v").k)
print(select("#"), select("#", nil, nil), select(2, "a", "b", "c"), select(-2, "a", "b", "c"))
print(pcall(select, -5, 1), pcall(select, "x"))
print(unpack({1, 2, 3}), unpack({1, 2, 3}, -1, 1))

-- environments
local function envReader() return marker end
local env = setmetatable({marker = "in env"}, {__index = _G})
setfenv(envReader, env)
print(envReader(), marker, getfenv(envReader) == env, getfenv(0) == _G, getfenv(1) == _G)
print(pcall(setfenv, 100, {}), pcall(setfenv, print, {}))
local loaded = loadstring("x_in_chunk = 5 return x_in_chunk")
local chunkEnv = {}
setfenv(loaded, chunkEnv)
print(loaded(), chunkEnv.x_in_chunk, x_in_chunk)

-- load with a reader function and loadstring returning values
local parts = {"return ", "1 ", "+ 41"}
local i = 0
print(load(function() i = i + 1 return parts[i] end)())
print(loadstring("return ...")(1, 2, 3))
print(pcall(load, 5))
print(load(function() return {} end))
print(loadstring("return 2 + 2", "=name")(), select(2, loadstring("return +", "=name")))

-- ipairs/pairs/next on proxies and arrays
local order = {}
for i, v in ipairs({"a", "b", "c"}) do order[#order + 1] = i .. v end
print(table.concat(order, " "))
local seen = 0
for k, v in pairs({a = 1, b = 2, 3}) do seen = seen + 1 end
print(seen)

-- tonumber / tostring round trips
for _, v in ipairs({0.1, 1 / 7, 123456789, 1e-10, -1e300}) do io.write(tostring(tonumber(tostring(v)) == v), " ") end
print()

-- varargs corner cases
local function count(...) return select("#", ...) end
local function forward(...) return ... end
print(count(forward()), count(forward(nil)), count(forward(1, nil, nil)), count((forward(1, 2))))
local function varargTable(...) local t = {...} return #t, t[2] end
print(varargTable(1, 2, 3), varargTable())
local function withNamed(a, ...) local b, c = ... return a, b, c end
print(withNamed(1, 2, 3, 4))
local function argTable(...) return arg.n, arg[1] end
print(argTable("x", "y"))

-- string methods through the string metatable
local s = "Hello"
print(s:len(), s:lower(), s:byte(1), ("%d-%s"):format(5, "x"), #s:rep(3, ""))

-- gcinfo and collectgarbage return numbers
print(type(gcinfo()), type(collectgarbage("count")))

-- module and package.seeall
module("mymod", package.seeall)
function hello() return "hello from " .. _NAME end
print(hello(), _M == package.loaded.mymod, type(_G.mymod))
