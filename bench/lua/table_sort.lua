-- Sorting: table.sort with the default order and with a Lua comparator,
-- over numbers and strings (the library's C loop calling back into scripts).
local seed = 12345
local function random()
  seed = (seed * 1103515245 + 12345) % 2147483648
  return seed
end
local checksum = 0
for round = 1, 12 do
  local numbers, words = {}, {}
  for i = 1, 20000 do
    numbers[i] = random() % 100000
    words[i] = "w" .. (random() % 5000)
  end
  table.sort(numbers)
  table.sort(words)
  table.sort(numbers, function(a, b) return a > b end)
  checksum = (checksum + numbers[1] + numbers[#numbers] + #words[1]) % 1000000007
end
print(checksum)
