// The generator's output format round-trips every kind of value it can hold.
#include <gtest/gtest.h>

#include "emit_fixture.hpp"
#include "tables_equal.hpp"

namespace tovik::context {

// Defined by the source the emitter wrote from the fixture at build time.
const access_tables& emitted_fixture_tables();
const access_tables& emitted_empty_tables();

namespace {

TEST(EmittedTables, CompileBackToTheSameTables) {
    EXPECT_EQ(testing::tables_difference(emitted_fixture_tables(), testing::emitter_fixture()), "");
}

// No rows at all is the one case the emitter writes differently.
TEST(EmittedTables, EmptyTablesCompileToEmptyTables) {
    EXPECT_EQ(testing::tables_difference(emitted_empty_tables(), access_tables{}), "");
}

}  // namespace
}  // namespace tovik::context
