#pragma once
// A sample match display over the demo scene: level and coin pills, the clock bar, the mode
// buttons and the joystick. Shows the screen toolkit until the game's own screens exist.
namespace engine { class World; }

void BuildDemoScreen(engine::World& world);
