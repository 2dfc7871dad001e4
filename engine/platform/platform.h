#pragma once
// engine/platform: the application platform layer (namespace engine::platform).
//
// What it does:
//   Window          an SDL2 window with an OpenGL 3.3 core context (libepoxy loads the
//                   functions), portrait 540 x 960 points by default, resizable, high-DPI aware.
//                   On SDL_VIDEODRIVER=offscreen it gives a GL context without a display.
//                   Without a display (and without that driver asked for by name) Create
//                   returns null with a message: print it and exit non-zero, never crash.
//   PlatformSystem  polls SDL every frame (PlatformEvents): mouse -> Input pointer / touch 0 in
//                   drawable pixels with a bottom-left origin, keys -> Input keys, resize ->
//                   screen size of Input and RenderSystem, minimise/restore ->
//                   World::NotifyApplicationPause(true/false), close -> World::NotifyApplicationQuit()
//                   (sets world.quitRequested()); swaps the window's buffers at EndOfFrame.
//   Application     targetFrameRate, vSyncCount, runInBackground, internetReachability(),
//                   OpenURL (https links to allowed hosts and market://details links only),
//                   identifier(), PrivacyPolicyUrl(), StorePageUrl(), the settings, and Run(),
//                   the windowed frame loop (measured time, frame pacing, pause when minimised).
//   Settings        content/settings.json overridden by HIDESEEK_<KEY_IN_UPPER_SNAKE>
//                   environment variables; Redacted(value) for logging secrets.
//   Paths           FindContentDirectory() and DataDirectory(--data-dir) (created on demand).
// What it does not: no phone services here (ads, remote configuration, analytics live beside
// it in their own files), no drawing (engine/render), no input state (engine/input).
//
// How app/RunGame.cpp uses it (windowed):
//   std::string err;
//   std::string content = FindContentDirectory(&err);              if (content.empty()) -> print err, exit 2
//   auto settings = Settings::Load(content + "/settings.json", &err);  if (!settings) -> print err, exit 2
//   std::string data = DataDirectory(dataDirFlag, &err);           if (data.empty()) -> print err, exit 2
//   std::unique_ptr<Window> window;   // declared first: it outlives the world, whose renderer frees GL objects
//   engine::World world({.seed = seed});
//   window = Window::Create({.title = "Hide and Seek"}, &err);      if (!window) -> print err, exit 1
//   auto& app = Application::Of(world);  app.SetSettings(*settings);
//   PlatformSystem::Of(world).Attach(window.get());   // Attach(nullptr) before the window goes
//   engine::render::RenderSystem::Of(world).UseGL();  // the window's context is current
//   ... build the game ...
//   app.Run({});                                      // returns when the window is closed
// Offscreen captures: set SDL_VIDEODRIVER=offscreen before Window::Create (e.g.
// setenv("SDL_VIDEODRIVER", "offscreen", 0)), create it with .hidden = true and run
// app.Run({.maxFrames = n, .fixedDeltaTime = 1.0f / 60, .pace = false, .afterFrame = ...}).
// Headless (--headless): no Window and no PlatformSystem; tick the world yourself with a fixed
// step. Give the Application the settings anyway, and an opener that only logs:
//   app.SetUrlOpener([](const std::string&) { return true; });
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
