#pragma once
// AllocationCount(): every global operator new call so far in this test program. A program
// that calls it links the counting allocation functions of AllocationCounter.cpp, so its tests
// can show that a piece of per-frame work allocates nothing.
long AllocationCount();
