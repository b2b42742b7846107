// The table generator's output format: a C++ source that defines one function
// returning the given AccessTables, built from constant rows on first use.
#pragma once

#include <string>
#include <string_view>

#include "tovik/context/access.hpp"

namespace tovik::context::acl {

// The source of `const AccessTables& <function_name>()` in namespace
// tovik::context. Throws std::runtime_error for a scope value that JSON
// cannot hold (binary data).
std::string emit_access_tables(const access_tables& tables, std::string_view function_name);

}  // namespace tovik::context::acl
