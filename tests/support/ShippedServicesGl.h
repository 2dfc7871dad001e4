#pragma once
// The shipped content's settings and platform services on a render test's world, with the
// ad screen (banner and full-screen ads, scripted), and the file name of a phone-sized
// picture in the screens folder. Header-only, like GlTestContext.h: only the programs that
// link the game include it.
//
//   platform::AdScreen& ads = shippedgl::UseShippedServicesWithAds(t.world);
//   RenderSystem::Of(t.world).RequestScreenshot(shippedgl::PhonePicture("start", 540, 960));
#include <gtest/gtest.h>

#include <string>

#include "GlTestContext.h"
#include "engine/content/ContentFolder.h"
#include "engine/platform/Application.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/platform/services/Services.h"

namespace shippedgl {

inline engine::platform::AdScreen& UseShippedServicesWithAds(engine::World& world) {
    const std::string content = engine::content::ContentFolder::DefaultRoot().string();
    auto settings = engine::platform::Settings::Load(content + "/settings.json");
    EXPECT_TRUE(settings) << "no settings.json in " << content;
    if (settings) {
        engine::platform::Application::Of(world).SetSettings(*settings);
        auto& services = engine::platform::Services::Of(world);
        services.Configure({.settings = *settings, .contentDirectory = content});
        services.adSimulator().SetScripted(true);
    }
    return engine::platform::AdScreen::Install(world);
}

// <screens folder>/<name>_<width>x<height>.png
inline std::string PhonePicture(const std::string& name, int width, int height) {
    return (gltest::ScreensDir() / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
}

}  // namespace shippedgl
