// Power loss during saves of the SQLite store: the power is cut at a random write or sync of
// a flush or of the checkpoint when the store closes, held-back writes land or not (some
// torn), then the store is reopened. It must open (a healthy file) and hold exactly the state
// of the last flush that returned true, or of the flush the cut interrupted when that one
// had already reached the disk. HIDESEEK_POWER_CUTS sets the number of cuts (tools/power-loss
// runs many more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "PowerCutVfs.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

using namespace engine::store;

namespace {

// What the store should hold: key -> value (absent keys are not in the map).
using State = std::map<std::string, StoredValue>;

bool Same(const StoredValue& a, const StoredValue& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case StoredValue::Type::Int: return a.intValue == b.intValue;
        case StoredValue::Type::Float: return a.floatValue == b.floatValue;
        case StoredValue::Type::String: return a.stringValue == b.stringValue;
    }
    return false;
}

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = {"user_data", "music", "sound", "vibrate", "levelRateData",
                                                  "Total_Revenue", "TaichiTroasCache", "model", "a", "b"};
    return keys;
}

// The state the store shows, read through its typed reads for every key in use.
State Read(SqliteStore& store) {
    State s;
    for (const std::string& key : Keys()) {
        if (!store.HasKey(key)) continue;
        // A read gives its default only for a key of another type.
        if (store.GetInt(key, 0) == store.GetInt(key, 1))
            s[key] = StoredValue::Int(store.GetInt(key));
        else if (store.GetFloat(key, 0.0f) == store.GetFloat(key, 1.0f))
            s[key] = StoredValue::Float(store.GetFloat(key));
        else
            s[key] = StoredValue::String(store.GetString(key));
    }
    return s;
}

// Keys whose value differs between the two states (present in one only counts too).
int Differences(const State& a, const State& b) {
    int n = 0;
    for (const std::string& key : Keys()) {
        auto x = a.find(key), y = b.find(key);
        const bool inA = x != a.end(), inB = y != b.end();
        if (inA != inB || (inA && !Same(x->second, y->second))) ++n;
    }
    return n;
}

// One save's worth of changes, made both to the store and to the expected state.
void ChangeSome(std::mt19937_64& rng, SqliteStore& store, State& expected) {
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int c = 0; c < changes; ++c) {
        const std::string& key = Keys()[rng() % Keys().size()];
        switch (rng() % 9) {
            case 0: case 1: case 2: {
                // Profiles from a few bytes to several pages, so frames span sectors and pages.
                std::string text(static_cast<size_t>(rng() % 12000), 'x');
                for (char& ch : text) ch = static_cast<char>('a' + rng() % 26);
                store.SetString(key, text);
                expected[key] = StoredValue::String(text);
                break;
            }
            case 3: case 4: {
                const int v = static_cast<int>(rng() % 100000);
                store.SetInt(key, v);
                expected[key] = StoredValue::Int(v);
                break;
            }
            case 5: case 6: {
                const float v = static_cast<float>(rng() % 100000) / 64.0f;
                store.SetFloat(key, v);
                expected[key] = StoredValue::Float(v);
                break;
            }
            case 7:
                store.DeleteKey(key);
                expected.erase(key);
                break;
            default:
                if (rng() % 4 == 0) {
                    store.DeleteAll();
                    expected.clear();
                }
                break;
        }
    }
}

long CutsToRun() {
    const char* text = std::getenv("HIDESEEK_POWER_CUTS");
    const long n = text ? std::atol(text) : 0;
    return n > 0 ? n : 1000;
}

TEST(SqliteStorePowerLoss, EveryCutLeavesAHealthyStoreWithEveryFlushedValue) {
    const long cuts = CutsToRun();
    TempFolder folder;
    PowerCutVfs vfs(20260101);
    std::mt19937_64 rng(7);
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);  // every cut logs a failed save

    State promised;                    // the state of the last flush that returned true
    std::optional<State> interrupted;  // the state the cut flush was committing
    long corrupt = 0, lost = 0, flushes = 0, failedFlushes = 0, cutsInClose = 0;
    long round = 0;
    while (vfs.stats().cuts < cuts && round < cuts * 4) {
        ++round;
        std::string error;
        auto store = SqliteStore::Open(folder.path(), &error);
        if (!store) {
            ++corrupt;
            ADD_FAILURE() << "after cut " << vfs.stats().cuts << ": " << error;
            break;
        }
        const State found = Read(*store);
        if (Differences(found, promised) != 0 && !(interrupted && Differences(found, *interrupted) == 0)) {
            lost += Differences(found, promised);
            ADD_FAILURE() << "after cut " << vfs.stats().cuts << ": " << Differences(found, promised)
                          << " values differ from the last completed flush";
        }
        promised = found;  // whichever state survived is the one to build on
        interrupted.reset();

        // Cut somewhere in the next few flushes or in the checkpoint of the close.
        vfs.CutAfter(1 + static_cast<long>(rng() % 60));
        const int saves = 1 + static_cast<int>(rng() % 4);
        for (int s = 0; s < saves && !vfs.powerIsOut(); ++s) {
            State next = promised;
            ChangeSome(rng, *store, next);
            ++flushes;
            if (store->Flush()) {
                promised = next;
            } else {
                ++failedFlushes;
                interrupted = next;
            }
        }
        const bool outBeforeClose = vfs.powerIsOut();
        store.reset();
        if (!outBeforeClose && vfs.powerIsOut()) ++cutsInClose;
        vfs.RestorePower();
    }

    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    const PowerCutVfs::Stats& st = vfs.stats();
    std::printf("power cuts %ld (in a flush %ld, in the close %ld), flushes %ld, held-back writes lost %ld, "
                "landed %ld, torn %ld; corrupt stores %ld, lost values %ld\n",
                st.cuts, failedFlushes, cutsInClose, flushes, st.writesLost, st.writesLanded, st.writesTorn, corrupt,
                lost);
    EXPECT_EQ(corrupt, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GE(st.cuts, cuts);
    // The cuts must hit both places and tear writes, or the test proves little.
    EXPECT_GT(failedFlushes, 0);
    EXPECT_GT(cutsInClose, 0);
    EXPECT_GT(st.writesTorn, 0);
}

}  // namespace
