#pragma once
// Game::States::SceneLoader: the second loop's scene list ("build settings") and its additive,
// asynchronous loading on top of engine::World's scenes.
//
//   auto& loader = SceneLoader::Of(world);
//   loader.Register("Loop2", buildLoopScene);         // build index 0: the loop's own scene
//   loader.Register("Level 1", buildLevel1);          // 1, 2, ...: level scenes
//   loader.sceneLoaded += Utils::Action<engine::Scene&>::Bind<&Load::OnLoaded>(this);
//   loader.LoadSceneAdditive(1);                       // built next frame, raised the frame after
//   loader.UnloadSceneAsync(*loader.GetSceneAt(1));    // destroyed at the end of this frame
//
// Loading: the request is taken at the start of the next frame (PlatformEvents phase): a new
// scene is created and made active while its builder runs (so the builder's objects land in
// it), the previously active scene is active again afterwards, and sceneLoaded is raised at the
// start of the frame after that, so components made by the builder have had a frame (Start,
// OnCreate) before anyone reacts. A builder that fails logs its errors; the scene stays open
// (empty or partial) and is still reported loaded, as a broken level would be.
// Unloading: every object of the scene is destroyed at the end of the current frame and
// sceneUnloaded is raised at the start of the next frame. An unknown or already unloading scene
// is logged and ignored.
// Open scenes are counted in the order they were opened (GetSceneAt(0) is the first); the
// world's persistent scene and scenes being unloaded are not counted. Scenes the world made
// without this loader (its default scene) are open scenes too when Adopt()ed.
// Notifications arrive on the main thread, in the frame loop; nothing is locked.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "loop2/core/OneListener.h"

namespace Game::States {

class SceneLoader : public engine::WorldSystem {
    Game::Core::OneListener<engine::Scene&> _sceneLoaded;
    Game::Core::OneListener<const std::string&> _sceneUnloaded;

public:
    // Builds the content of a scene; the scene is the world's active scene while it runs.
    // Returns false (with messages in errors) when the content could not be built.
    using Builder = std::function<bool(engine::World& world, engine::Scene& scene, std::vector<std::string>* errors)>;

    Game::Core::Event<engine::Scene&> sceneLoaded{_sceneLoaded};
    // With the unloaded scene's name (the scene itself is gone by then).
    Game::Core::Event<const std::string&> sceneUnloaded{_sceneUnloaded};

    explicit SceneLoader(engine::World& world);
    static SceneLoader& Of(engine::World& world) { return world.GetSystem<SceneLoader>(); }

    // Appends a scene to the build list; returns its build index.
    int Register(std::string name, Builder builder);
    // Scenes in the build list.
    int sceneCountInBuildSettings() const { return static_cast<int>(_build.size()); }
    const std::string& SceneNameAt(int buildIndex) const;

    // Counts an existing scene (e.g. the one the loop's own objects were made in) as open.
    void Adopt(engine::Scene& scene);
    // Builds the scene of the build index now, synchronously, as an open scene (the first
    // scene of a run); false when the index is unknown or the builder failed.
    bool LoadSceneNow(int buildIndex, std::vector<std::string>* errors);
    // Asks for the scene of the build index, loaded in addition to the open ones.
    void LoadSceneAdditive(int buildIndex);
    // Starts unloading an open scene.
    void UnloadSceneAsync(engine::Scene& scene);

    // Open scenes in the order they were opened.
    int sceneCount() const { return static_cast<int>(_open.size()); }
    engine::Scene* GetSceneAt(int index) const;
    // Build index of an open scene, -1 when it has none (adopted scenes).
    int BuildIndexOf(const engine::Scene& scene) const;
    // Requests not yet raised (a loader with none is idle).
    bool busy() const { return !_toLoad.empty() || !_loaded.empty() || !_unloaded.empty(); }

    void RunPhase(engine::FramePhase phase, engine::World& world) override;

private:
    struct BuildEntry {
        std::string name;
        Builder builder;
    };
    struct OpenScene {
        engine::Scene* scene;
        int buildIndex;
    };
    engine::Scene* Build(int buildIndex, std::vector<std::string>* errors);

    engine::World& _world;
    std::vector<BuildEntry> _build;
    std::vector<OpenScene> _open;
    std::vector<int> _toLoad;                // build indices asked for
    std::vector<engine::Scene*> _loaded;     // built, to be raised
    std::vector<std::string> _unloaded;      // destroyed at the end of last frame, to be raised
    std::vector<std::string> _unloading;     // destroyed at the end of this frame
};

}  // namespace Game::States
