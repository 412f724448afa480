-- Objects are freed the moment their last reference goes: a finaliser runs
-- right at the release, before any collection, and the memory of dropped
-- tables is given back without a collector cycle.
collectgarbage("stop")
local log = {}
local function proxy(name)
  local p = newproxy(true)
  getmetatable(p).__gc = function() log[#log + 1] = name end
  return p
end

local p = proxy("local dropped")
p = nil
assert(log[1] == "local dropped", "finaliser must run when the last reference goes")

local holder = {proxy("field cleared")}
holder[1] = nil
assert(log[2] == "field cleared", "clearing the only table slot frees the proxy")

do
  local scoped = proxy("block left")
end
local function churn() local x = {} return 1 end
churn()
-- leaving a block does not release its register until it is reused
local _ = churn()

local function returns() local inner = proxy("function returned") return 1 end
returns()
local found = false
for _, name in ipairs(log) do if name == "function returned" then found = true end end
assert(found, "locals of a returned function are given back")

-- a table that only a dropped table held goes with it
local outer = {inner = {proxy("nested")}}
outer = nil
found = false
for _, name in ipairs(log) do if name == "nested" then found = true end end
assert(found, "a nested table is freed with its holder")

-- memory of a big table comes back without a collection
local before = collectgarbage("count")
local big = {}
for i = 1, 100000 do big[i] = i end
local filled = collectgarbage("count")
big = nil
local after = collectgarbage("count")
assert(filled - before > 500, "the table must use memory")
assert(after - before < (filled - before) / 10, "dropping the table gives its memory back at once")
collectgarbage("restart")
print("ok")
