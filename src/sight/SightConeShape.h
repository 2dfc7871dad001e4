#pragma once
// The shape of the seeker's sight cone as drawn: the half-angle of its opening and how far it
// reaches on the floor. It shows the player where the seeker is looking, and in Seek mode
// where hidden hiders show through; it decides nothing.
//
// Catching is a separate, tighter rule with its own numbers (characters/Seeker.h:
// Seeker::kCatchFacingCosine, 0.7, about 45.6 degrees off the facing, and
// Seeker::kDefaultCatchDistance, 2 units): a hider well inside the cone is seen long before
// it is close and far enough ahead to be caught. Changing one set leaves the other alone.

// Half-angle of the drawn cone, degrees (the view shader receives its cosine, 0.5).
inline constexpr float kSightConeHalfAngle = 60.0f;
// How far the drawn cone reaches on the floor, units.
inline constexpr float kSightConeReach = 12.0f;
