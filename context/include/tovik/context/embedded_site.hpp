// The exported web site, generated into the program at build time.
#pragma once

#include "tovik/context/embedded_files.hpp"

namespace tovik::context {

extern const EmbeddedFileTable tovik_embedded_site;

}  // namespace tovik::context
