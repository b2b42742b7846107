/*
 * Gathers the generated configuration, page scripts, window icon and access tables into one
 * app_context value that describes the application. Text constants are copied into strings the
 * context owns, while the embedded files are merely pointed to. Nothing is read from disk or
 * checked here, so changing a value means changing the generated headers or the tables.
 */
#include "tovik/context/app_context.hpp"

#include "tovik/config.gen.hpp"
#include "tovik/page_scripts.gen.hpp"
#include "tovik/window_icon.gen.hpp"

namespace tovik::context {

// The context keeps the address of assets, so the table must outlive the returned context and its
// copies.
app_context build_app_context(const embedded_file_table& assets) {
    namespace cfg = tovik::config;
    app_context ctx;
    ctx.product_name = std::string(cfg::k_product_name);
    ctx.identifier = std::string(cfg::k_identifier);

    // The package takes the product name as its name; the internal name is a separate field below.
    ctx.package.name = std::string(cfg::k_product_name);
    ctx.package.version = std::string(cfg::k_version);
    ctx.package.version_major = cfg::k_version_major;
    ctx.package.version_minor = cfg::k_version_minor;
    ctx.package.version_patch = cfg::k_version_patch;
    ctx.package.description = std::string(cfg::k_description);
    ctx.package.author = std::string(cfg::k_author);
    ctx.package.internal_name = std::string(cfg::k_internal_name);

    window_config main;
    main.label = std::string(cfg::window::k_label);
    main.url = std::string(cfg::window::k_url);
    main.title = std::string(cfg::window::k_title);
    main.width = cfg::window::k_width;
    main.height = cfg::window::k_height;
    main.min_width = cfg::window::k_min_width;
    main.min_height = cfg::window::k_min_height;
    main.center = cfg::window::k_center;
    // The list holds this one window, and main must not be used after the move.
    ctx.windows.push_back(std::move(main));

    ctx.icon = window_icon{icon::window_width, icon::window_height, icon::window_rgba};

    ctx.updater.endpoint = std::string(cfg::updater::k_endpoint);
    ctx.updater.pubkey = std::string(cfg::updater::k_pubkey);

    ctx.page_scheme = std::string(cfg::page_origin::k_scheme);
    ctx.page_host = std::string(cfg::page_origin::k_host);
    ctx.init_script = std::string(scripts::init);
    ctx.bridge_script = std::string(scripts::bridge);
    ctx.plugin_scripts = std::string(scripts::plugins);
    ctx.page_api_scripts = std::string(scripts::api);
    ctx.assets = &assets;
    ctx.access = compiled_access_tables();
    return ctx;
}

}  // namespace tovik::context
