/*
 * Streams rows for engines that have only query(): the default each_row takes the complete result
 * first, then shows the visitor one row at a time through a thin adapter.
 */
#include "db/database.hpp"

namespace tovik::db {

namespace {

// A row of a materialised result seen through the streaming interface.
class stored_row final : public row_view {
public:
    explicit stored_row(const std::vector<value>& cells) : cells_(cells) {}
    kind type(int column) const override {
        // Cases follow the order of alternatives in `value`, so index 3, the string, reaches
        // default; reordering the variant would mislabel cells.
        switch (cells_[static_cast<std::size_t>(column)].index()) {
        case 0: return kind::null;
        case 1: return kind::integer;
        case 2: return kind::real;
        default: return kind::text;
        }
    }
    // No conversion here: std::get throws std::bad_variant_access when the cell holds another
    // alternative, so real() on an integer cell throws.
    std::int64_t integer(int column) const override { return std::get<std::int64_t>(cells_[static_cast<std::size_t>(column)]); }
    double real(int column) const override { return std::get<double>(cells_[static_cast<std::size_t>(column)]); }
    std::string_view text(int column) const override { return std::get<std::string>(cells_[static_cast<std::size_t>(column)]); }

private:
    // Borrowed from the result, which must outlive this view.
    const std::vector<value>& cells_;
};

} // namespace

void connection::each_row(const std::string& sql, const std::vector<value>& params,
                          const std::function<void(const row_view&)>& visit) {
    const result res = query(sql, params);
    for (const auto& cells : res.rows) visit(stored_row(cells));
}

} // namespace tovik::db
