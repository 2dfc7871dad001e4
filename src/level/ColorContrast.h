#pragma once
// Colour contrast between a character's skin and the level it stands in, as the content
// check uses it: CIEDE2000 colour difference (delta E 2000) of two sRGB colours, computed in
// CIE L*a*b* under the D65 white point. 0 is the same colour, about 2 is barely noticed, and
// from kMinSkinContrast on a body reads clearly against a surface at the match camera's
// distance. Alpha is ignored.
//
//   float d = DeltaE2000(colors::Hex(0x42a5f5), colors::Hex(0x3a86ff));   // about 11: too close
#include "engine/core/MathUtil.h"

// The least delta E 2000 between a skin's body colour and a level's floor or wall colour.
inline constexpr float kMinSkinContrast = 20.0f;

// CIE L*a*b* (D65) of an sRGB colour with channels in [0, 1].
engine::Vec3 SrgbToLab(const engine::Vec4& rgb);
// The CIEDE2000 difference of two sRGB colours (kL = kC = kH = 1).
float DeltaE2000(const engine::Vec4& a, const engine::Vec4& b);
