// libFuzzer target for the query-string and select parser: any input must
// either parse or be refused with an api_error; nothing else may escape, and
// whatever parses must only name plain identifiers.
#include "core/errors.hpp"
#include "core/util.hpp"
#include "rest/query.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool plain(const std::string& s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return !s.empty();
}

void check_items(const std::vector<tovik::rest::select_item>& items) {
    for (const auto& it : items) {
        if (it.star) continue;
        if (!plain(it.name) || !plain(it.alias)) std::abort();
        check_items(it.children);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto params = tovik::parse_query_string(input);
    if (!params) return 0;
    try {
        const auto q = tovik::rest::parse_query(*params);
        check_items(q.select);
        for (const auto& f : q.filters)
            if (!plain(f.column)) std::abort();
        for (const auto& o : q.order)
            if (!plain(o.column)) std::abort();
    } catch (const tovik::api_error& e) {
        if (e.status() != 400) std::abort();
    }
    return 0;
}
