/*
 * Subscribes one listener to each of six match events and turns its arguments into a JSON object
 * for RunReport::Emit. The listeners capture nothing and keep no state, so only the report has to
 * be open for lines to reach a file. Attach once per flow, since a second call would write each
 * event twice.
 */
#include "GameFlowReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/GameMode.h"
#include "report/RunReport.h"
#include "game/GameFlow.h"

void AttachGameFlowReport(GameFlow& flow) {
    flow.OnLevelLoaded.Attach([](const LevelLoadInfo& load) {
        // Spelled out as a three-number array in x, y, z order.
        const engine::Vec3& p = load.position;
        RunReport::Emit("level_loaded", {{"level", load.level},
                                         {"template", load.templateIndex},
                                         {"position", nlohmann::json::array({p.x, p.y, p.z})}});
    });
    flow.OnMatchStart.Attach([](GameMode mode, int level) {
        RunReport::Emit("match_start", {{"mode", GameModeText(mode)}, {"level", level}});
    });
    flow.OnCatch.Attach([](int hider) { RunReport::Emit("caught", {{"hider", hider}}); });
    flow.OnRelease.Attach([](int hider, int rescuer) {
        RunReport::Emit("released", {{"hider", hider}, {"rescuer", rescuer}});
    });
    flow.OnCoinsCredited.Attach([](int value, int balance) {
        RunReport::Emit("coins", {{"value", value}, {"balance", balance}});
    });
    flow.OnMatchEnd.Attach([](const MatchResult& r) {
        // Seconds are scaled, rounded and scaled back in double: 12.3456 becomes 1235 and then
        // 12.35.
        RunReport::Emit("match_end", {{"mode", GameModeText(r.mode)},
                                      {"level", r.level},
                                      {"result", r.won ? "win" : "lose"},
                                      {"caught", r.caught},
                                      {"rescued", r.rescued},
                                      {"coins", r.coins},
                                      {"seconds", std::round(r.seconds * 100.0) / 100.0}});
    });
}
