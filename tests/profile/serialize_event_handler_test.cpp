/*
 * Checks that a SerializeEventHandler loads the profile as soon as it is added and writes it on
 * application pause, on quit and on SaveData(). The tests fire the world's notifications, change
 * the shared UserData::current directly and read the result back as JSON text from a store that
 * counts flushes. SetUp has to make that store the default before a handler is added, because
 * adding one already loads the profile.
 */
#include <nlohmann/json.hpp>

#include <functional>

#include "ProfileFixture.h"
#include "engine/core/SceneObject.h"
#include "profile/SerializeEventHandler.h"

namespace {

using Json = nlohmann::json;

// A memory store that counts flushes, to see that saves make the profile durable.
class CountingStore : public engine::store::MemoryStore {
public:
    bool Flush() override {
        ++flushes;
        return true;
    }
    int flushes = 0;
};

class SerializeEventHandlerTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::store::SetDefaultStore(store);
    }
    SerializeEventHandler& AddHandler() {
        return t.world.CreateObject("SerializeEventHandler").AddComponent<SerializeEventHandler>();
    }
    // Reads the counting store; the fixture's Stored() looks in t.store, which is not the default
    // store in these tests.
    std::string StoredText() { return store->GetString(StoreKeys::user_data); }

    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
};

TEST_F(SerializeEventHandlerTest, CreatingItLoadsTheProfileAndKeepsItAcrossSceneChanges) {
    auto& handler = AddHandler();
    ASSERT_TRUE(UserData::isLoaded);
    EXPECT_EQ(handler.userData, UserData::current);
    EXPECT_EQ(UserData::current->session, 1);
    EXPECT_EQ(&handler.gameObject().scene(), &t.world.persistentScene());
    EXPECT_FALSE(UserData::Load(false)) << "later callers find the profile loaded";
}

TEST_F(SerializeEventHandlerTest, ASecondHandlerRemovesItselfAndLoadsNothingMore) {
    auto& first = AddHandler();
    auto& second = AddHandler();
    // A Ref turns false once its object is destroyed, so it can be tested after the step, when the
    // plain reference second must no longer be used.
    engine::Ref<engine::SceneObject> secondObject = &second.gameObject();
    t.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(UserData::current->session, 1);
    EXPECT_EQ(first.userData, UserData::current);
}

TEST_F(SerializeEventHandlerTest, BackgroundQuitAndSaveDataStoreTheProfileAtThatMoment) {
    struct Trigger {
        const char* name;
        std::function<void(TestWorld&, SerializeEventHandler&)> fire;
    };
    const Trigger triggers[] = {
        {"sent to the background", [](TestWorld& w, SerializeEventHandler&) { w.world.NotifyApplicationPause(true); }},
        {"quit", [](TestWorld& w, SerializeEventHandler&) { w.world.NotifyApplicationQuit(); }},
        {"SaveData", [](TestWorld&, SerializeEventHandler& h) { h.SaveData(); }},
    };
    auto& handler = AddHandler();
    int coins = 0;
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        t.RunFor(1.0);
        // The amount differs per trigger (10, 20, 30), so text left by an earlier trigger cannot
        // satisfy the check on coin.
        UserData::current->coin = coins += 10;
        // Cleared so that the true expected below has to come from this trigger.
        handler.saveData = false;
        int flushesBefore = store->flushes;
        trigger.fire(t, handler);
        Json j = Json::parse(StoredText());
        EXPECT_EQ(j["coin"], coins);
        EXPECT_EQ(j["lastActiveTime"], ProfileTime::Format(t.clock->WallNow()));
        EXPECT_GE(store->flushes, flushesBefore + 1);
        EXPECT_TRUE(handler.saveData);
    }
}

TEST_F(SerializeEventHandlerTest, ReturningToTheForegroundStoresNothing) {
    AddHandler();
    t.world.NotifyApplicationPause(true);
    std::string saved = StoredText();
    int flushes = store->flushes;
    // A save on return would put 999 into the text and fail the comparison below.
    UserData::current->coin = 999;
    t.RunFor(2.0);
    t.world.NotifyApplicationPause(false);
    EXPECT_EQ(StoredText(), saved);
    EXPECT_EQ(store->flushes, flushes);
}

TEST_F(SerializeEventHandlerTest, ProgressMadeAfterTheLastBackgroundIsLostWhenTheProcessDies) {
    AddHandler();
    UserData::current->level = 4;
    t.world.NotifyApplicationPause(true);
    UserData::current->level = 5;  // no save follows: the process is killed
    Relaunch();
    ASSERT_TRUE(UserData::Load(false));
    EXPECT_EQ(UserData::current->level, 4);
    // The first launch was stored as session 1, and this load counts the second.
    EXPECT_EQ(UserData::current->session, 2);
}

}  // namespace
