/*
 * Tests which links may leave the game, how Application answers from its settings, and how its
 * loop and the window coordinates behave, all without creating a window. The link rules are
 * checked directly through CheckOpenUrl with a table. The fixture then sends links through
 * OpenURL, where a recording opener stands in for the browser, so a refused link shows up as a
 * missing entry. Environment variables changed during a test take effect on the next call, so the
 * fixture clears them first.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "EnvPatch.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"

using namespace engine;
using namespace engine::platform;

TEST(OpenUrl, OnlyHttpsLinksToAllowedHostsAndStoreLinksAreAllowed) {
    const std::vector<std::string> hosts = {"hideseek.example.com", "play.google.com"};
    // A host must match a list entry as a whole, ignoring case: a longer name that merely starts
    // or ends with an allowed one is refused, and so is an allowed name placed before an @. Port
    // 443 may be written out, other ports may not. A store link passes only when its id equals the
    // identifier given to CheckOpenUrl and no parameter follows it.
    const std::pair<const char*, bool> cases[] = {
        {"https://hideseek.example.com/privacy", true},
        {"https://HideSeek.Example.com", true},
        {"HTTPS://play.google.com/store/apps?id=x#top", true},
        {"https://hideseek.example.com:443/privacy", true},
        {"market://details?id=com.example.hideseek", true},
        {"market://details?id=com.example.hideseek&hl=en", false},
        {"market://details?id=com.other.app", false},
        {"market://details?id=com.example.hideseek.x", false},
        {"market://details?id=x&url=javascript:alert(1)", false},
        {"https://hideseek.example.com:8080/", false},
        {"https://hideseek.example.com:99999999999999999999/", false},
        {"https://hideseek.example.com:/", false},
        {"http://hideseek.example.com/privacy", false},
        {"https://evil.example.org/privacy", false},
        {"https://hideseek.example.com.evil.org/", false},
        {"https://evilhideseek.example.com/", false},
        {"https://example.com/", false},
        {"https://hideseek.example.com@evil.org/", false},
        {"https://evil.org\\@hideseek.example.com/", false},
        {"https://hideseek.example.com:x/", false},
        {"https:hideseek.example.com", false},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"JavaScript://hideseek.example.com/%0aalert(1)", false},
        {"file:///etc/passwd", false},
        {"market://search?q=hide", false},
        {"market://details?id=", false},
        {"market://details?id=a;rm", false},
        {"https://hideseek.example.com/a b", false},
        {"https://hideseek.example.com/\n", false},
        {"hideseek.example.com", false},
        {"", false},
    };
    // The prefix is 29 characters: 8 for the scheme and slashes, 20 for the host, 1 for the final
    // slash. The filler therefore brings the URL to exactly kMaxUrlLength, which is still allowed,
    // and one more character is refused.
    const std::string longest = "https://hideseek.example.com/" + std::string(kMaxUrlLength - 29, 'a');
    const std::string tooLong = longest + "a";
    EXPECT_TRUE(CheckOpenUrl(longest, hosts, "com.example.hideseek").allowed);
    EXPECT_FALSE(CheckOpenUrl(tooLong, hosts, "com.example.hideseek").allowed);
    EXPECT_FALSE(CheckOpenUrl("https://hideseek.example.com/" + std::string(60000, 'a'), hosts, "com.example.hideseek").allowed);
    // Both the id in the link and the identifier are empty here, so a plain comparison would call
    // them equal. An empty identifier must refuse the link instead.
    EXPECT_FALSE(CheckOpenUrl("market://details?id=", hosts, "").allowed) << "no identifier, no store link";
    for (auto [url, allowed] : cases) {
        const UrlCheck check = CheckOpenUrl(url, hosts, "com.example.hideseek");
        EXPECT_EQ(check.allowed, allowed) << '"' << url << "\" " << check.reason;
        // The reason is empty exactly when the link is allowed, so every refusal can be explained
        // in the log.
        EXPECT_EQ(check.reason.empty(), allowed) << url;
    }
}

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Values left in the shell that runs the tests would otherwise override the settings
        // parsed below. EnvPatch restores them when the fixture is destroyed.
        env.Set("HIDESEEK_OPEN_URL_ALLOWED_HOSTS", nullptr);
        env.Set("HIDESEEK_INTERNET_REACHABLE", nullptr);
        env.Set("HIDESEEK_STORE_PAGE_URL", nullptr);
        env.Set("HIDESEEK_APPLICATION_IDENTIFIER", nullptr);
        auto s = Settings::Parse(R"({"applicationIdentifier": "com.example.game",
                                     "privacyPolicyUrl": "https://site.example.com/privacy",
                                     "openUrlAllowedHosts": ["site.example.com"]})",
                                 "test");
        app.SetSettings(*s);
        // The opener only records and reports success, so OpenURL's result depends on the link
        // check and no browser starts.
        app.SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    EnvPatch env;
    World world;
    // Bound to the world above it, so world has to stay declared first.
    Application& app = Application::Of(world);
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ApplicationTest, AllowedLinksReachTheOpenerAndRefusedOnesAreLoggedOnly) {
    LogCapture log;
    EXPECT_TRUE(app.OpenURL(app.PrivacyPolicyUrl()));
    EXPECT_TRUE(app.OpenURL(app.StorePageUrl()));
    EXPECT_FALSE(app.OpenURL("http://site.example.com/privacy"));
    EXPECT_FALSE(app.OpenURL("javascript:alert(1)"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://site.example.com/privacy",
                                                "market://details?id=com.example.game"}));
    // Counted before the allow-list changes, because the refusal further down is a separate case.
    // The two here are the plain http link and the script link.
    EXPECT_EQ(log.Count("OpenURL refused"), 2);

    // The settings were handed over in SetUp, yet the variable still replaces their host list, so
    // the privacy link that was opened above is now refused.
    env.Set("HIDESEEK_OPEN_URL_ALLOWED_HOSTS", "other.example.com");
    EXPECT_FALSE(app.OpenURL(app.PrivacyPolicyUrl())) << "the allow-list follows the settings";
}

TEST_F(ApplicationTest, ReachabilityAndIdentifierComeFromTheSettings) {
    EXPECT_EQ(app.identifier(), "com.example.game");
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    env.Set("HIDESEEK_INTERNET_REACHABLE", "false");
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    // A forced value outranks the variable, which still says false at this point.
    app.ForceInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ApplicationTest, WithoutAWindowTheLoopTicksTheGivenFramesWithTheFixedStep) {
    // A high target keeps any pacing wait to about a millisecond per frame, so the test stays
    // quick.
    app.targetFrameRate = 1000;
    const int frames = app.Run({.maxFrames = 5, .fixedDeltaTime = 0.01f});
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(world.time().frameCount, 5u);
    // Game time advances by the fixed step, not the clock: 5 frames of 0.01 make 0.05. The
    // tolerance absorbs float rounding.
    EXPECT_NEAR(world.time().unscaledTime, 0.05, 1e-6);
}

TEST(PlatformSystem, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
    struct Case {
        Vec2 point;
        glm::ivec2 window, drawable;
        Vec2 expected;
    };
    // Window points count from the top left, drawable pixels from the bottom left, and the point's
    // whole row is scaled before flipping. At double density, y = 0 in a 960 high window gives
    // 1920 - (0 + 1) * 2 = 1918, and y = 959 gives 1920 - 960 * 2 = 0. At equal sizes, y = 480
    // gives 960 - 481 = 479.
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 959}},
        {{0, 959}, {540, 960}, {540, 960}, {0, 0}},
        {{539, 480}, {540, 960}, {540, 960}, {539, 479}},
        {{10, 0}, {540, 960}, {1080, 1920}, {20, 1918}},
        {{10, 959}, {540, 960}, {1080, 1920}, {20, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformSystem::WindowToDrawable(c.point, c.window, c.drawable), c.expected)
            << c.point.x << "," << c.point.y << " at " << c.drawable.x << "x" << c.drawable.y;
}
