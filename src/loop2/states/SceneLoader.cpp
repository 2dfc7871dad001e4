/*
 * Keeps a table of registered scene builders and a list of open scenes, and spreads loading and
 * unloading over frames. Requests are only queued when made; RunPhase moves them on. At
 * PlatformEvents it raises finished unloads, then finished loads, and only then builds new
 * requests, so a scene built in one frame is announced in the next. At EndOfFrame the names of
 * unloading scenes move to the list raised on the following PlatformEvents.
 */
#include "loop2/states/SceneLoader.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Game::States {

SceneLoader::SceneLoader(engine::World& world) : _world(world) {
    world.Subscribe(engine::FramePhase::PlatformEvents, *this);
    world.Subscribe(engine::FramePhase::EndOfFrame, *this);
}

int SceneLoader::Register(std::string name, Builder builder) {
    _build.push_back({std::move(name), std::move(builder)});
    // The new entry is the last one, so the first registration returns 0.
    return static_cast<int>(_build.size()) - 1;
}

const std::string& SceneLoader::SceneNameAt(int buildIndex) const {
    // A static empty string gives the returned reference something lasting to point at when the
    // index is out of range.
    static const std::string none;
    return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings() ? _build[buildIndex].name : none;
}

void SceneLoader::Adopt(engine::Scene& scene) {
    // A scene already in the list keeps its entry, so adopting one that was built here does not
    // lose its build index.
    for (const OpenScene& o : _open)
        if (o.scene == &scene) return;
    _open.push_back({&scene, -1});
}

engine::Scene* SceneLoader::Build(int buildIndex, std::vector<std::string>* errors) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        engine::Log::Error("{}", "SceneLoader: no scene with build index " + std::to_string(buildIndex) + " (" +
                           std::to_string(sceneCountInBuildSettings()) + " registered); register it first");
        return nullptr;
    }
    const BuildEntry& entry = _build[buildIndex];
    engine::Scene& scene = _world.CreateScene(entry.name);
    engine::Scene& previous = _world.activeScene();
    _world.SetActiveScene(scene);
    // Messages are gathered separately so that only this build's errors are logged; they are then
    // appended to the caller's list, which is never cleared here.
    std::vector<std::string> own;
    const bool ok = !entry.builder || entry.builder(_world, scene, &own);
    _world.SetActiveScene(previous);
    // Added even when the builder failed, so a null result does not mean that nothing was opened.
    _open.push_back({&scene, buildIndex});
    if (!ok) {
        for (const std::string& e : own) engine::Log::Error("{}", e);
        engine::Log::Error("{}", "SceneLoader: scene \"" + entry.name + "\" was built with errors");
    }
    if (errors) errors->insert(errors->end(), own.begin(), own.end());
    return ok ? &scene : nullptr;
}

bool SceneLoader::LoadSceneNow(int buildIndex, std::vector<std::string>* errors) {
    // The scene is not put in the loaded list, so sceneLoaded is not raised for it.
    return Build(buildIndex, errors) != nullptr;
}

void SceneLoader::LoadSceneAdditive(int buildIndex) { _toLoad.push_back(buildIndex); }

void SceneLoader::UnloadSceneAsync(engine::Scene& scene) {
    auto it = std::find_if(_open.begin(), _open.end(), [&](const OpenScene& o) { return o.scene == &scene; });
    if (it == _open.end() || scene.isUnloading()) {
        engine::Log::Warn("{}", "SceneLoader.UnloadSceneAsync: \"" + scene.name() + "\" is not an open scene; nothing unloaded");
        return;
    }
    // Leaving the list at once shifts later scenes down one index, and a second unload request
    // finds nothing to do.
    _open.erase(it);
    _unloading.push_back(scene.name());
    _world.UnloadScene(scene);
}

engine::Scene* SceneLoader::GetSceneAt(int index) const {
    return index >= 0 && index < sceneCount() ? _open[index].scene : nullptr;
}

int SceneLoader::BuildIndexOf(const engine::Scene& scene) const {
    for (const OpenScene& o : _open)
        if (o.scene == &scene) return o.buildIndex;
    return -1;
}

void SceneLoader::RunPhase(engine::FramePhase phase, engine::World&) {
    if (phase == engine::FramePhase::EndOfFrame) {
        // The world destroyed the unloading scenes' objects just before this phase.
        _unloaded.insert(_unloaded.end(), _unloading.begin(), _unloading.end());
        _unloading.clear();
        return;
    }
    // Start of a frame: raise what finished earlier, then take the new requests. Lists are
    // swapped out first because handlers may ask for more.
    std::vector<std::string> unloaded;
    unloaded.swap(_unloaded);
    for (const std::string& name : unloaded) _sceneUnloaded.Invoke(name);

    std::vector<engine::Scene*> loaded;
    loaded.swap(_loaded);
    for (engine::Scene* scene : loaded) {
        // Adopted scenes also have build index -1, so the open list itself decides whether the
        // scene is gone.
        if (BuildIndexOf(*scene) < 0 && std::none_of(_open.begin(), _open.end(), [&](const OpenScene& o) { return o.scene == scene; }))
            continue;  // unloaded again before its notification
        _sceneLoaded.Invoke(*scene);
    }

    std::vector<int> toLoad;
    // Taken after the handlers ran, so a load they ask for is built in this same frame, while one
    // asked for by a builder waits for the next.
    toLoad.swap(_toLoad);
    for (int buildIndex : toLoad) {
        const size_t before = _open.size();
        Build(buildIndex, nullptr);
        // Growth of the open list, not Build's result, marks a load to announce: a failed builder
        // counts, an unknown index does not.
        if (_open.size() > before) _loaded.push_back(_open.back().scene);
    }
}

}  // namespace Game::States
