// The second loop's content: the first byte picks a level scene or a behaviour graph, the
// rest is the file. Any text gives a record or errors naming the file.
#include "FuzzSupport.h"
#include "loop2/states/LevelScenes.h"

using namespace Game::States;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string text(fuzz::Text(data + 1, size - 1));
    std::vector<std::string> errors;
    if (data[0] % 2 == 0) {
        LevelSceneDef level;
        const bool ok = ReadLevelScene("loop2/levels/fuzz.json", text, level, &errors);
        FUZZ_CHECK(ok == errors.empty(), "a refused level scene says why");
    } else {
        auto graph = ReadBehaviourGraph("loop2/graphs/fuzz.json", text, &errors);
        FUZZ_CHECK((graph != nullptr) == errors.empty(), "a refused graph says why");
    }
    return 0;
}
