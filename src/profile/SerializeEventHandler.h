#pragma once
// SerializeEventHandler: the component that loads the player profile when it is created and
// writes it to the store when the application goes to the background or quits (the only
// moments the profile is saved). One per process: a second one destroys its own object.
// Its object survives scene changes.
//
//   auto& object = world.CreateObject("SerializeEventHandler");
//   object.AddComponent<SerializeEventHandler>();   // loads UserData::current
//   world.NotifyApplicationPause(true);             // saves and flushes
#include <memory>

#include "engine/core/Component.h"
#include "profile/UserData.h"

class SerializeEventHandler : public engine::Component {
public:
    bool saveData = true;                 // set before every save; nothing reads it
    std::shared_ptr<UserData> userData;   // the profile loaded at creation

    // Saves at once (for a debug control).
    void SaveData();

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;  // saves on pause = true only
    void OnApplicationQuit() override;
};
