#include "tovik/context/app_context.hpp"

#include "tovik/config.gen.hpp"
#include "tovik/page_scripts.gen.hpp"
#include "tovik/window_icon.gen.hpp"

namespace tovik::context {

app_context build_app_context(const embedded_file_table& assets) {
    namespace cfg = tovik::config;
    app_context ctx;
    ctx.product_name = std::string(cfg::product_name);
    ctx.identifier = std::string(cfg::identifier);

    ctx.package.name = std::string(cfg::product_name);
    ctx.package.version = std::string(cfg::version);
    ctx.package.version_major = cfg::version_major;
    ctx.package.version_minor = cfg::version_minor;
    ctx.package.version_patch = cfg::version_patch;
    ctx.package.description = std::string(cfg::description);
    ctx.package.author = std::string(cfg::author);
    ctx.package.internal_name = std::string(cfg::internal_name);

    window_config main;
    main.label = std::string(cfg::window::label);
    main.url = std::string(cfg::window::url);
    main.title = std::string(cfg::window::title);
    main.width = cfg::window::width;
    main.height = cfg::window::height;
    main.min_width = cfg::window::min_width;
    main.min_height = cfg::window::min_height;
    main.center = cfg::window::center;
    ctx.windows.push_back(std::move(main));

    ctx.icon = window_icon{icon::window_width, icon::window_height, icon::window_rgba};

    ctx.updater.endpoint = std::string(cfg::updater::endpoint);
    ctx.updater.pubkey = std::string(cfg::updater::pubkey);

    ctx.page_scheme = std::string(cfg::page_origin::scheme);
    ctx.page_host = std::string(cfg::page_origin::host);
    ctx.init_script = std::string(scripts::init);
    ctx.bridge_script = std::string(scripts::bridge);
    ctx.plugin_scripts = std::string(scripts::plugins);
    ctx.page_api_scripts = std::string(scripts::api);
    ctx.assets = &assets;
    ctx.access = compiled_access_tables();
    return ctx;
}

}  // namespace tovik::context
