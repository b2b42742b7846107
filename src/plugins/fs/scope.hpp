// Which paths the file-system plugin may touch.
//
// Two sources make up the scope: the plugin's global scope entries from the
// access tables (path patterns that start with a folder variable such as
// $APPDATA), and the paths the user picked in the dialog plugin's open and
// save dialogs, which stay allowed until the program ends.
//
// Every path is canonicalised before it is compared: "." and ".." are
// resolved and symbolic links are followed, so a link inside an allowed
// folder that points elsewhere is judged by where it points. Patterns
// compare byte for byte, letter case included: this file system tells "Data"
// and "data" apart, so a scope that ignored case would admit a folder it
// never named. "*" and "?" never match
// a path separator ("/" or "\"), so "$APPDATA/*" means the folder's direct
// children; a "**" component matches any number of components, so
// "$APPDATA/**" means everything below; "*" also matches names that begin
// with ".".
#pragma once

#include "framework/app.hpp"
#include "framework/result.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik::plugins::fs {

// Folder variable names without "$" ("APPDATA", "DOCUMENT") → absolute
// folder paths. A variable the system cannot resolve is simply absent, and
// patterns that use it match nothing.
using folder_map = std::map<std::string, std::string, std::less<>>;

// The application's five folders from the app, the user's standard folders
// from GLib.
folder_map resolve_folders(fw::app& host);

// The folder of a baseDir option: "AppData", "APPDATA" and "$APPDATA" all
// name $APPDATA. Empty when the name is unknown or unresolved.
std::optional<std::string> base_folder(const folder_map& folders, std::string_view name);

// The global scope compiled into the access tables: the entries of the
// "app" folder scope twice and of the "appdata" folder scope twice.
std::vector<std::string> default_global_patterns();

// The pattern texts of scope entries: maps with a text under "path", or
// bare texts. Anything else is skipped.
std::vector<std::string> patterns_from_entries(const std::vector<nlohmann::json>& entries);

// The file-system plugin's global scope from the application context's
// access tables, or the compiled default while the context carries none.
template <typename Context>
std::pair<std::vector<std::string>, std::vector<std::string>> global_patterns_of(const Context& ctx) {
    auto from_tables = [](const auto& tables) -> std::pair<std::vector<std::string>, std::vector<std::string>> {
        auto it = tables.global_scopes.find("fs");
        if (it == tables.global_scopes.end()) return {};
        return {patterns_from_entries(it->second.allow), patterns_from_entries(it->second.deny)};
    };
    if constexpr (requires { ctx.access.global_scopes; }) {
        return from_tables(ctx.access);
    } else if constexpr (requires { ctx.access->global_scopes; }) {
        if (ctx.access) return from_tables(*ctx.access);
        return {default_global_patterns(), {}};
    } else {
        return {default_global_patterns(), {}};
    }
}

// Resolves "." and ".." and follows symbolic links, also through components
// that do not exist yet (a dangling link is followed to where it would
// create the file). The final component is followed only when follow_final
// is true: lstat, remove and the source of a rename act on a link itself.
// Errors: empty, relative, containing a NUL byte, or a link loop.
fw::result<std::string> canonicalize(std::string_view path, bool follow_final = true);

// One compiled path pattern.
class path_pattern {
public:
    // Expands a leading folder variable (its folder canonicalised) and
    // compiles the rest. Empty when the variable is unknown or unresolved, or
    // the pattern is not absolute after expansion.
    static std::optional<path_pattern> compile(std::string_view pattern, const folder_map& folders);

    bool matches(std::string_view path) const;
    const std::string& text() const { return text_; }

private:
    enum class kind : std::uint8_t { literal, any_char, any_run, any_components };
    struct token {
        path_pattern::kind kind;
        char ch;
    };
    bool match_from(std::size_t ti, std::string_view path, std::size_t pi) const;

    std::vector<token> tokens_;
    std::string text_;
};

class path_scope {
public:
    path_scope() = default;
    path_scope(const std::vector<std::string>& allow, const std::vector<std::string>& deny, const folder_map& folders);

    // Paths the user picked; each is canonicalised first. Safe to call from
    // any thread, also while other threads check paths.
    void allow_file(std::string_view path);
    void allow_directory(std::string_view path, bool recursive);

    // Whether an already canonical path is inside the scope. Deny patterns
    // win over everything.
    bool is_allowed(std::string_view canonical_path) const;

    std::size_t pattern_count() const { return allow_.size(); }

private:
    enum class pick_kind : std::uint8_t { file, directory, directory_recursive };
    struct pick {
        std::string path;
        pick_kind kind;
    };

    std::vector<path_pattern> allow_;
    std::vector<path_pattern> deny_;
    mutable std::shared_mutex picks_mutex_;
    std::vector<pick> picks_;
};

// Implemented by the file-system plugin, so that the dialog plugin can add
// the user's picks to the scope it checks.
class scope_holder {
public:
    virtual ~scope_holder() = default;
    virtual path_scope& scope(fw::app& host) = 0;
};

// The scope of the application's file-system plugin; nullptr when the
// application has none.
path_scope* scope_of(fw::app& host);

// Letters A to Z compared without regard to case, everything else byte for
// byte.
bool same_ascii_insensitive(std::string_view a, std::string_view b);

}  // namespace tovik::plugins::fs
