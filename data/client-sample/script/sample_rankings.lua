-- The ranking charts: the sample has no chart window; each call that the
-- weapon chart of the game-server stand-in's "rankings" script brings is
-- noted in the log.

RankingCharts = RankingCharts or {}

function RankingCharts.addWeapinInfoToContainer(item, data, value)
  LogInfo(string.format('[sample] weapon chart item %d with table value %s and value %d\r\n',
                        item._nID, tostring(data[1]), value))
end

function RankingCharts.onReceiveChartWeaponData(name, first, second, third, fourth)
  LogInfo(string.format('[sample] weapon chart entry %s: %d %d %d %d\r\n', name, first, second,
                        third, fourth))
end

function RankingCharts.updateChartByChartType(chartType, page, redraw)
  LogInfo(string.format('[sample] weapon chart %d drawn from page %d (%s)\r\n', chartType, page,
                        tostring(redraw)))
end
