// The exported web site, generated into the program at build time.
#pragma once

#include "tovik/context/embedded_files.hpp"

namespace tovik::context {

extern const embedded_file_table k_tovik_embedded_site;

}  // namespace tovik::context
