// Writes the emitter fixture through the generator's emitter, for the test
// that compiles the result and compares it with the fixture.
#include <iostream>

#include "emit.hpp"
#include "emit_fixture.hpp"
#include "write_file.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tovik-acl-emit-fixture <fixture.cpp> <empty.cpp>\n";
        return 2;
    }
    try {
        namespace acl = tovik::context::acl;
        acl::write_file_atomically(
            argv[1], acl::emit_access_tables(tovik::context::testing::emitter_fixture(), "emitted_fixture_tables"));
        acl::write_file_atomically(argv[2],
                                   acl::emit_access_tables(tovik::context::access_tables{}, "emitted_empty_tables"));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tovik-acl-emit-fixture: " << e.what() << "\n";
        return 1;
    }
}
