// A level file: any text gives a record or errors, and a record without errors builds its
// level template.
#include "FuzzSupport.h"
#include "engine/content/ContentReader.h"
#include "level/LevelDef.h"
#include "level/LevelTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    engine::content::ContentReader file("levels/fuzz.json");
    if (!file.Parse(fuzz::Text(data, size))) return 0;
    LevelDef def = ReadLevelDef(file.root(), "fuzz");
    if (file.ok()) BuildLevelTemplate(def);
    return 0;
}
