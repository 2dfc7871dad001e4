#pragma once
// Fixture of the profile tests: a TestWorld (memory store, manual wall clock) and a clean
// process-wide profile before and after each test. Relaunch() forgets the loaded profile as a
// new process would, keeping the store.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "profile/ProfileTime.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { Relaunch(); }
    void TearDown() override { Relaunch(); }

    static void Relaunch() {
        UserData::current.reset();
        UserData::isLoaded = false;
    }
    static ProfileTime::WallTime At(const char* iso) {
        auto t = ProfileTime::Parse(iso);
        EXPECT_TRUE(t.has_value()) << iso;
        return t.value_or(ProfileTime::WallTime{});
    }
    void SetNow(const char* iso) { t.clock->SetWall(At(iso)); }
    void Store(const std::string& text) { t.store->SetString(StoreKeys::user_data, text); }
    std::string Stored() { return t.store->GetString(StoreKeys::user_data); }

    TestWorld t;
};
