// A skin file: any text gives a record or errors; a record without errors gives a body.
#include "FuzzSupport.h"
#include "engine/content/ContentReader.h"
#include "look/CharacterBody.h"
#include "level/SkinDef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    engine::content::ContentReader file("skins/fuzz.json");
    if (!file.Parse(fuzz::Text(data, size))) return 0;
    SkinDef skin = ReadSkinDef(file.root());
    if (file.ok()) skin.BodyDef();
    return 0;
}
