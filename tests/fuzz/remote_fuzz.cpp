// The remote configuration: any remote_config.json is a failed fetch or gives the game's four
// tuning values, taken, parsed and cached without a crash.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/platform/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "services/RemoteConfigControl.h"

namespace {

// One data folder per process, holding the file under test; removed when the program ends.
struct DataFolder {
    // The process id in the name keeps fuzz processes running side by side from overwriting each
    // other's input file.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hideseek-fuzz-remote-" + std::to_string(::getpid()));
    DataFolder() { std::filesystem::create_directories(path); }
    ~DataFolder() {
        // With an error code, a failed removal doesn't throw out of the destructor, which would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& DataDir() {
    static const DataFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // Configure gets the folder; truncation drops the tail of a longer earlier input.
    std::ofstream(DataDir() / "remote_config.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    // A new store and reset shared values keep one input's cached result from reaching the next.
    engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
    RemoteConfigControl::ResetSharedValues();
    engine::World world;
    world.SetClock(std::make_shared<engine::ManualClock>());
    engine::platform::Settings settings;
    settings.Set("remoteConfigFetchLatency", "0");
    engine::platform::Services::Of(world).Configure(
        {.settings = settings, .contentDirectory = "", .dataDirectory = DataDir().string()});

    bool done = false;
    RemoteConfigControl& control = RemoteConfigControl::Instance();
    // Set before InitializeServices, so a fetch that ends during that call is still noticed.
    control.OnFetchDone = [&done] { done = true; };
    control.InitializeServices();
    // At most 30 ticks, half a second of world time.
    for (int frame = 0; frame < 30 && !done; ++frame) world.Tick(1.0f / 60.0f);
    FUZZ_CHECK(done, "every fetch completes");
    // If the flag is still false after ten more ticks, the rating check is skipped.
    for (int frame = 0; frame < 10 && !control.isDataFetched; ++frame) world.Tick(1.0f / 60.0f);  // activation
    if (control.isDataFetched) FUZZ_CHECK(!RemoteConfigControl::rateLevels.empty(), "fetched values give rating levels");
    return 0;
}
