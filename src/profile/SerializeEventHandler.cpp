/*
 * Creation loads the shared profile; pausing and quitting both save it through SaveData().
 */
#include "profile/SerializeEventHandler.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

void SerializeEventHandler::OnCreate() {
    SerializeEventHandler* existing = world().FindObjectOfType<SerializeEventHandler>(true);
    if (existing && existing != this) {
        world().Destroy(gameObject());
        return;
    }
    // Passing false keeps a profile that is already loaded, with its unsaved changes.
    UserData::Load(false);
    userData = UserData::current;
    world().MarkSurvivesSceneChanges(gameObject());
}

void SerializeEventHandler::SaveData() {
    saveData = true;
    UserData::Save();
    // Save() returns early when no profile is loaded; this flush still covers the other keys.
    engine::store::DefaultStore().Flush();
}

void SerializeEventHandler::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void SerializeEventHandler::OnApplicationQuit() { SaveData(); }
