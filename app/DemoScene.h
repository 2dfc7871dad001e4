#pragma once
// BuildDemoScene: a small arena drawn with the renderer alone (no game rules): a floor,
// walls and props in bright flat colours, a hider and the larger seeker with its sight fan,
// soft fog, and the main camera looking down at an angle as a phone hide-and-seek game does.
// Used to check the look and for screenshots without a level loaded.
//
//   engine::World world;
//   BuildDemoScene(world);
//   engine::render::RenderSystem::Of(world).RequestScreenshot("demo.png");
//   world.Tick(1.0f / 60);
namespace engine { class World; }

void BuildDemoScene(engine::World& world);
