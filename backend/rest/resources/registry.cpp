// The allow-list of tables the REST API serves. A name not in this list is
// answered with 42P01 and never reaches a statement.
#include "rest/resources/common.hpp"

namespace tovik::rest {

const std::vector<const resource_def*>& all_resources() {
    static const std::vector<const resource_def*> list = {
        &resources::profiles(),        &resources::projects(),        &resources::chapters(),
        &resources::world_elements(),  &resources::files(),           &resources::project_members(),
        &resources::project_invitations(), &resources::document_versions(),
    };
    return list;
}

const resource_def* find_resource(std::string_view name) {
    for (const auto* r : all_resources())
        if (r->name == name) return r;
    return nullptr;
}

} // namespace tovik::rest
