#pragma once
// The sight shaders, registered in the renderer's shader registry on first use. They agree on
// one depth measure: the straight-line distance from the depth camera in world units.
//
//   "Sight/Depth"   depth pass: writes the distance from the camera into the red channel of
//                   the float target (used as the depth camera's replacement shader).
//   "Sight/View"    the cone on the floor: a point is in sight when it lies inside the cone
//                   and no nearer surface of the depth image hides it. A renderer whose
//                   "_Visible" is 1 draws the points in sight in "_ColorInSight", one whose
//                   "_Visible" is 0 the points out of sight in "_ColorOutOfSight"; both fade
//                   out toward the rim of their mesh's texture coordinates (uv 0.5 away from
//                   the centre (0.5, 0.5)). Alpha blended, no depth write.
//   "Sight/Reveal"  lit bodies drawn only where they are in sight (the rest is discarded):
//                   hiders that the player's seeker sees only through its cone. Flat
//                   colour ("_Color"): body parts carry no textures.
//   "Sight/RevealTransparent"  the same for translucent parts (shadows), unlit and blended.
//
// Inputs of "Sight/View" and "Sight/Reveal" (set by RadarVisualizer or DepthTest):
//   _CamPos (vec4: camera x, z, ground-plane forward x, z), _DepthTex (the float target),
//   _FovCosine (cosine of the cone's half-angle), _V_Mat (world to camera), _VP_Mat
//   (projection x world to camera).
//
//   auto view = SightShaders::View();
//   auto material = std::make_shared<engine::render::Material>(view);
//   camera.SetReplacementShader(SightShaders::Depth(), "");
#include <memory>

namespace engine::render { class Shader; }

struct SightShaders {
    // Registered on the first call; the same shader afterwards.
    static std::shared_ptr<engine::render::Shader> Depth();
    static std::shared_ptr<engine::render::Shader> View();
    static std::shared_ptr<engine::render::Shader> Reveal();
    static std::shared_ptr<engine::render::Shader> RevealTransparent();
    // What the depth image holds where nothing was drawn (farther than any surface).
    static constexpr float kNothingDistance = 10000.0f;
};
