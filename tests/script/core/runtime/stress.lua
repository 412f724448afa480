-- Paths where frees at zero meet finalisers, metamethods, traversals,
-- coroutines and errors; run by corpus_audit_test.cpp under the audit.
-- finalisers doing odd things at zero
local log = {}
local function probe(f) local p = newproxy(true) getmetatable(p).__gc = f return p end
do local p = probe(function(u) error("in gc") end) end
do local p = probe(function(u) keep_me = u end) end
keep_me = nil
do local p = probe(function(u) local t = {} for i=1,1000 do t[i] = {i} end log[#log+1] = #t end) end
do local p = probe(function(u) coroutine.wrap(function() coroutine.yield(1) end)() end) end
-- traversal while clearing
local t = {}
for i = 1, 200 do t["k"..i] = {i} end
for k, v in pairs(t) do t[k] = nil end
assert(next(t) == nil)
-- sort with a comparator that allocates
local arr = {} for i = 1, 300 do arr[i] = {v = math.random(1000)} end
table.sort(arr, function(a, b) local tmp = {a, b} return a.v < b.v end)
-- gsub with a function dropping things
local s = string.rep("abc ", 200)
local n = 0
s = s:gsub("%w+", function(w) n = n + 1 local x = {w} return x[1]:upper() end)
-- metamethods freeing their operands
local mt = {}
mt.__add = function(a, b) a.self = nil return setmetatable({v = a.v + b.v}, mt) end
mt.__index = function(t, k) return k end
mt.__newindex = function(t, k, v) rawset(t, k, v) end
mt.__concat = function(a, b) return "c" end
mt.__eq = function(a, b) return true end
mt.__lt = function(a, b) return true end
mt.__le = function(a, b) return false end
mt.__len = function(a) return 7 end
mt.__call = function(self, x) return x end
mt.__unm = function(a) return a end
local acc = setmetatable({v = 0}, mt)
for i = 1, 500 do acc = acc + setmetatable({v = i}, mt) end
assert(acc.v == 125250)
local o1, o2 = setmetatable({}, mt), setmetatable({}, mt)
assert(o1 == o2 and o1 < o2 and not (o1 <= o2))
assert(o1(5) == 5 and (o1 .. "x") == "c" and o1.zzz == "zzz")
o1.newkey = 1
-- coroutines dropped mid-way, nested
for i = 1, 200 do
  local co = coroutine.create(function(a)
    local inner = coroutine.wrap(function() for j = 1, 3 do coroutine.yield({j}) end end)
    inner()
    coroutine.yield(a)
    return {a}
  end)
  coroutine.resume(co, {i})
  if i % 2 == 0 then coroutine.resume(co) end
end
-- coroutine.reset stress
local co = coroutine.create(function() local big = {} for i=1,100 do big[i] = {} end coroutine.yield() end)
for i = 1, 50 do
  coroutine.resume(co)
  coroutine.reset(co, function() local big = {} for i=1,100 do big[i] = {} end coroutine.yield() end)
end
-- error objects that are tables, deep errors
for i = 1, 100 do
  local ok, e = pcall(function() local t = {{}, {}} error({code = i}) end)
  assert(not ok and e.code == i)
end
local function rec(n) if n == 0 then error("deep") end return rec(n - 1) end
assert(not pcall(rec, 5000))
local ok, msg = pcall(function() local function inf() return 1 + inf() end return inf() end)
assert(not ok)
-- varargs and select
local function va(...) local a = {...} return select("#", ...), ... end
for i = 1, 100 do va(unpack({1, 2, {}, nil, {}})) end
-- string.dump round trip of a closure with upvalues
local up = {1}
local function withup() return up end
local f = loadstring(string.dump(withup))
for i = 1, 10 do f() end
-- weak tables under churn
local weak = setmetatable({}, {__mode = "kv"})
for i = 1, 1000 do weak[{}] = {} weak[i] = {} end
collectgarbage()
collectgarbage("step", 10)
-- tostring/tonumber churn, concat of many
local parts = {}
for i = 1, 1000 do parts[#parts + 1] = tostring(i) .. "x" .. i end
local joined = table.concat(parts)
assert(#joined > 0)
-- setfenv / getfenv
local function envf() return y end
setfenv(envf, {y = {}})
envf()
setfenv(envf, {y = 2})
assert(envf() == 2)
-- debug library on live frames
local function dbg() local a = {} debug.setlocal(1, 1, {}) return debug.getlocal(1, 1) end
dbg()
debug.sethook(function() end, "crl", 10)
for i = 1, 100 do local x = {i} end
debug.sethook()
return #log
