#include "engine/core/core.h"
int main() { engine::World w; w.Tick(0.016f); return 0; }
