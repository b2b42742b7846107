// Tables that use every feature of the generator's output format, with
// hostile text in every string: the emitter test compiles them through the
// generator and compares the result with this value.
#pragma once

#include "tovik/context/access.hpp"

namespace tovik::context::testing {

access_tables emitter_fixture();

}  // namespace tovik::context::testing
