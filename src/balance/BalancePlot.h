#pragma once
// BalancePlot: the balance report's win rates as a PNG chart: win rate (0 to 100 %) by
// level, one line per mode and skill (Hide blue, Seek orange; casual solid and dark, expert
// dashed and light), with the aimed-for bands shaded green (casual: at least 85 % on levels
// 1-3, 45-70 % on levels 16-20).
//
//   std::string error;
//   if (!WriteBalancePlot(report, "/tmp/balance.png", &error)) Log::Error("{}", error);
#include <string>

#include "balance/BalanceReport.h"
#include "engine/render/Image.h"

engine::render::Image DrawBalancePlot(const BalanceReport& report);
bool WriteBalancePlot(const BalanceReport& report, const std::string& path, std::string* error);
