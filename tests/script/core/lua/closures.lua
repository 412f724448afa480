-- Closures and upvalues: sharing, closing, recursion.
local function counter()
  local n = 0
  return function() n = n + 1; return n end, function() return n end
end
local inc, get = counter()
inc(); inc()
print("shared", get())
local inc2 = counter()
inc2()
print("independent", get(), inc2())

-- upvalue captured after the loop body closes it
local list = {}
for i = 1, 3 do
  local j = i * 10
  list[i] = function() j = j + 1; return j end
end
print(list[1](), list[1](), list[2](), list[3]())

-- closures in while loops get a fresh local each iteration
local k, fns = 0, {}
while k < 3 do
  k = k + 1
  local captured = k
  fns[k] = function() return captured end
end
print(fns[1](), fns[2](), fns[3]())

-- nested closures reaching two levels up
local function outer()
  local a = 1
  return function()
    local b = 2
    return function() a = a + 1; b = b + 1; return a + b end
  end
end
local mid = outer()
local f1, f2 = mid(), mid()
print(f1(), f1(), f2())

-- recursive local function
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
print("fib", fib(20))

-- mutual recursion through upvalues
local isEven, isOdd
function isEven(n) if n == 0 then return true end return isOdd(n - 1) end
function isOdd(n) if n == 0 then return false end return isEven(n - 1) end
print(isEven(10), isOdd(7), isEven(7))

-- tail calls do not grow the stack
local function loop(n) if n == 0 then return "done" end return loop(n - 1) end
print(loop(100000))

-- functions as values, methods and self
local obj = {value = 5}
function obj:get() return self.value end
function obj.static(x) return x * 2 end
print(obj:get(), obj.static(4), obj.get({value = 9}))

-- a closure keeps its upvalue after the creating function returned
local function make(v) return function() return v end end
local keep = {}
for i = 1, 5 do keep[i] = make(i * i) end
collectgarbage()
print(keep[1](), keep[3](), keep[5]())

-- string.dump and loadstring of a function without upvalues
local function plain(a, b) return a * b + 1 end
local copy = loadstring(string.dump(plain))
print("dumped", copy(3, 4))

-- setfenv / getfenv on closures
local function readGlobal() return someGlobal end
someGlobal = "global"
local env = {someGlobal = "private"}
setfenv(readGlobal, env)
print(readGlobal(), someGlobal, getfenv(readGlobal) == env)
