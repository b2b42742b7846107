// tovik-acl-gen: resolves the capability of the window `main` against the
// permission manifests and writes a C++ source that defines
// compiled_access_tables() from constant data.
//
//   tovik-acl-gen --out <file.cpp>
//
// The output is written to a temporary file and renamed into place, so an
// interrupted run never leaves half a table for the next build to compile.
#include <iostream>
#include <string>

#include "emit.hpp"
#include "manifest.hpp"
#include "write_file.hpp"

int main(int argc, char** argv) {
    namespace acl = tovik::context::acl;
    std::string out_path;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_path = argv[++i];
        } else {
            std::cerr << "tovik-acl-gen: unexpected argument \"" << arg << "\"\n";
            out_path.clear();
            break;
        }
    }
    if (out_path.empty()) {
        std::cerr << "usage: tovik-acl-gen --out <file.cpp>\n";
        return 2;
    }
    try {
        const auto tables = acl::resolve(acl::builtin_manifests(), {acl::main_window_capability()});
        acl::write_file_atomically(out_path, acl::emit_access_tables(tables, "compiled_access_tables"));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tovik-acl-gen: " << e.what() << "\n";
        return 1;
    }
}
