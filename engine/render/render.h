#pragma once
// engine/render: meshes, materials, property blocks, cameras, render targets, shaders and
// the frame's drawing, with an OpenGL 3.3 core back end and a null one.
//
// What it does: shared meshes (procedural box, capsule, cylinder, sphere, disc, fan, quad;
// dynamic meshes edited every frame), materials (a shader from the registry plus named
// colour, float, vector, matrix and texture properties), per-renderer property blocks, mesh
// renderers with material slots, cameras (field of view, clip planes, clear flags, depth
// order, culling mask by layer, render target, replacement shader with a tag, matrices in
// the OpenGL convention, world-to-viewport and screen rays, orthographic), render targets
// (RGBA8 or R32F, depth bits, filtering) with read-back, PNG encoding, immediate mesh
// drawing, scene settings (background, fog, ambient, one directional light) and a
// debug-draw sink.
// What it does not: windows and contexts (engine/platform), screens and text (engine/ui),
// particles (engine/fx), shadows, skinning, mipmaps, multisampling.
// Cost: one draw call per renderer slot; per-frame drawing allocates nothing once warm.
//
//   auto& rs = RenderSystem::Of(world);                 // null back end until rs.UseGL()
//   auto& camObj = world.CreateObject("Main Camera");
//   camObj.AddComponent<Camera>().fieldOfView = 50;
//   auto& box = world.CreateObject("Box").AddComponent<MeshRenderer>();
//   box.mesh = Mesh::Box(); box.sharedMaterials = {Material::Create("Lit", colors::kRed)};
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
