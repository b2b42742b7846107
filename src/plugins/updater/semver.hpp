// Semantic versions as the updater compares them: MAJOR.MINOR.PATCH with an
// optional pre-release and build metadata, ordered by the semver rules
// (a pre-release sorts below its release, build metadata is ignored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovik::plugins::updater {

struct version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers
    std::string build;
};

// nullopt for anything that is not a valid semantic version. A leading "v"
// is accepted because release tools often write one into manifests.
std::optional<version> parse_version(std::string_view text);

// Negative, zero or positive like strcmp, by semver precedence.
int compare(const version& a, const version& b);

}  // namespace tovik::plugins::updater
