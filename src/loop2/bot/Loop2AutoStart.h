#pragma once
// Which mode button the second loop's bot presses in the menu (Alternate: hide, seek, hide, ...).
enum class Loop2AutoStart { Off, Hide, Seek, Alternate };
