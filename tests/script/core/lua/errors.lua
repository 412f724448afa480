-- Run-time errors: messages with variable names and positions, error values,
-- pcall/xpcall, error levels, tracebacks.
local function try(f, ...) return select(2, pcall(f, ...)) end
local t = {}
local up = nil
print(try(function() return t.a.b end))
print(try(function() return undefinedGlobal.x end))
print(try(function() local loc; return loc[1] end))
print(try(function() return up.x end))
print(try(function() undefinedFunction() end))
print(try(function() t.method() end))
print(try(function() t:method() end))
print(try(function() local s = "x"; return s:nomethod() end))
print(try(function() return 1 + {} end))
print(try(function() return t + 1 end))
print(try(function() return "a" .. {} end))
print(try(function() return {} .. "a" end))
print(try(function() return nil .. "a" end))
print(try(function() return -{} end))
print(try(function() return #nil end))
print(try(function() return #5 end))
print(try(function() return 1 < "2" end))
print(try(function() return {} < {} end))
print(try(function() return nil > 1 end))
print(try(function() t[nil] = 1 end))
print(try(function() t[0 / 0] = 1 end))
print(try(function() for i = "a", 2 do end end))
print(try(function() for i = 1, {} do end end))
print(try(function() for i = 1, 2, nil do end end))
print(try(function() local a = "x" + 1 end))
print(try(function() return math.floor("x") end))
print(try(function() return ("x"):rep(nil) end))
print(try(function() return setmetatable(1, {}) end))
print(try(function() return ipairs() end))
print(try(function() return select(0) end))
print(try(function() return tostring() end))
print(try(function() return string.sub() end))
print(try(function() return table.concat({{}}) end))
print(try(function() return table.insert({}, 1, 2, 3) end))
print(try(function() return next({}, "nokey") end))
print(try(function() return unpack(nil) end))

-- error values of every type
print(pcall(error))
print(pcall(error, nil))
print(pcall(error, 42))
print(pcall(error, true))
print(select('#', pcall(error, nil)))
local tableErr = {}
print(select(2, pcall(error, tableErr)) == tableErr)
print(pcall(error, "msg", 0))
print(pcall(error, "msg", 1))
local function lvl2() error("level two", 2) end
local function caller() lvl2() end
print(pcall(caller))
print(pcall(error, setmetatable({}, {__tostring = function() return "custom error" end})))

-- xpcall with handlers
print(xpcall(function() error("boom") end, function(m) return "handled: " .. m end))
print(xpcall(function() return 1, 2 end, print))
print(xpcall(function() error({1, 2}) end, function(m) return type(m), #m end))
print(xpcall(function() error("in handler too") end, function(m) error("again") end))
print(xpcall(function() local x = nil; x() end, debug.traceback))

-- nested pcall and rethrow
print(pcall(function()
  local ok, e = pcall(error, "inner")
  error("outer after " .. e, 0)
end))

-- assert
print(pcall(assert, false))
print(pcall(assert, nil, "custom assert"))
print(pcall(assert, 1, 2, 3))
print(select('#', assert(true, nil, nil)))

-- stack overflow
local function recurse() return 1 + recurse() end
local ok, msg = pcall(recurse)
print(ok, (msg:gsub("^.-:%d+: ", "")))
local function recurseC() return pcall(recurseC) end
local results = {recurseC()}
print(#results, results[1], results[#results])

-- error with a non-string message in tostring position
print(pcall(function() error() end))

-- errors from loaded chunks carry their chunk names
local f = loadstring("local x = nil\nreturn x.y", "=my chunk")
print(pcall(f))
local g = loadstring("error('from string chunk')")
print(pcall(g))
print(pcall(loadstring("return 1 + nil", "@file.lua")))

-- tostring(nil) concatenation error mentions field names
local obj = {inner = {}}
print(try(function() return obj.inner.missing.value end))
print(try(function() return obj.inner.missing() end))
print(try(function() local a = {} ; a.b.c = 1 end))
print(try(function() string.nothing() end))
