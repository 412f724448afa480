-- String building by concatenation and table.concat, and gsub with patterns.
local parts = {}
for i = 1, 100000 do parts[#parts + 1] = "item" .. i end
local joined = table.concat(parts, ",")
local s = ""
for i = 1, 20000 do s = s .. (i % 10) end
local replaced, n = joined:gsub("item(%d+)", "<%1>")
local upper = 0
for word in joined:gmatch("item%d+") do upper = upper + #word end
local f = 0
for i = 1, 300000 do f = f + #string.format("%d:%s", i, "x") end
print(#joined, #s, #replaced, n, upper, f)
