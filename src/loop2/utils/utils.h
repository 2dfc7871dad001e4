#pragma once
// loop2/utils (namespaces Utils and Utilities): small helpers of the second loop.
//
// What it does
//   - Utils::Action<Args...>: comparable callbacks (member functions, free functions, lambdas).
//   - Utils::ActionExtentions::SafeInvoke: call a callback if it is set, optionally handing a
//     thrown std::exception to a handler.
//   - Utils::EnumUtils: count, values, names and parsing of enumerations listed with
//     UTILS_ENUM_NAMES.
//   - Utils::ArrayUtils: grow and shrink vectors in place.
//   - Utilities::MultiKeyDictionary: a two-level map whose first level creates on read.
//   - Utils::KeyNotFoundException, Utils::InvalidCastException: the loop's errors.
// What it does not: nothing here touches the engine.
//
//   enum class Mode { Hide, Seek };  UTILS_ENUM_NAMES(Mode, Hide, Seek)
//   Mode m = Utils::EnumUtils::Parse<Mode>("Seek");
//   Utils::Action<int> onScore;  Utils::SafeInvoke(onScore, 10);   // nothing: not set
//   std::vector<int> a;  Utils::ArrayUtils::Add(a, 1);
//   Utilities::MultiKeyDictionary<int, int, float> d;  d[1][2] = 3.0f;
#include "loop2/utils/Action.h"
#include "loop2/utils/ActionExtentions.h"
#include "loop2/utils/ArrayUtils.h"
#include "loop2/utils/EnumUtils.h"
#include "loop2/utils/Exceptions.h"
#include "loop2/utils/MultiKeyDictionary.h"
