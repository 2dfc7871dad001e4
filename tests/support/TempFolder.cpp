#include "TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Suite and name of the running test, or of the suite being set up, or "no-test".
std::string CurrentTestName() {
    const auto* unit = ::testing::UnitTest::GetInstance();
    if (const auto* info = unit->current_test_info()) return std::string(info->test_suite_name()) + "." + info->name();
    if (const auto* suite = unit->current_test_suite()) return suite->name();
    return "no-test";
}

// Whether the running test, or the suite being set up or torn down, has failed.
bool CurrentTestFailed() {
    const auto* unit = ::testing::UnitTest::GetInstance();
    if (unit->current_test_info()) return ::testing::Test::HasFailure();
    if (const auto* suite = unit->current_test_suite()) return suite->Failed();
    return unit->Failed();
}

bool KeepAllFailed() {
    const char* env = std::getenv("HIDESEEK_KEEP_TEMP");
    return env && *env && std::string_view(env) != "0";
}

}  // namespace

std::string TempFolder::SafeName(std::string_view name) {
    std::string safe;
    for (char c : name.substr(0, 99)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        safe += plain ? c : '_';
    }
    if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');  // never "", "." or ".."
    return safe;
}

TempFolder::TempFolder(Keep keep) : keep_(KeepAllFailed() ? Keep::OnFailure : keep) {
    static std::atomic<int> counter{0};
    const std::string name = "hideseek-" + std::to_string(::getpid()) + "-" + SafeName(CurrentTestName()) + "-" +
                             std::to_string(++counter);
    path_ = std::filesystem::temp_directory_path() / name;
    // A folder left by an earlier process that had the same id is not ours to read.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    if (keep_ == Keep::OnFailure && CurrentTestFailed()) {
        std::fprintf(stderr, "kept the failed test's folder %s\n", path_.string().c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
