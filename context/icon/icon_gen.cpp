// Build step: turns the product logo into the icons the host ships. The
// window icon becomes a header holding its 32 × 32 RGBA pixels (compiled into
// the program, nothing is read at run time); the desktop entry's icon sizes
// become PNG files in a hicolor theme layout for installation.
//
//   tovik-icon-gen <logo.png> <header.hpp> <icon-theme-dir> <icon-name>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int k_window_icon_size = 32;
// The sizes desktops ask a hicolor theme for; none is larger than the logo,
// so no size is blown up from a smaller picture.
constexpr int k_theme_sizes[] = {16, 24, 32, 48, 64, 128};

GdkPixbuf* scaled_rgba(GdkPixbuf* logo, int size) {
    GdkPixbuf* with_alpha = gdk_pixbuf_add_alpha(logo, FALSE, 0, 0, 0);
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(with_alpha, size, size, GDK_INTERP_HYPER);
    g_object_unref(with_alpha);
    return scaled;
}

bool write_header(GdkPixbuf* icon, const std::string& path) {
    const int width = gdk_pixbuf_get_width(icon);
    const int height = gdk_pixbuf_get_height(icon);
    const int stride = gdk_pixbuf_get_rowstride(icon);
    const guchar* pixels = gdk_pixbuf_read_pixels(icon);
    std::ofstream out(path);
    out << "// Generated from the product logo by tovik-icon-gen; do not edit.\n#pragma once\n\n"
        << "#include <array>\n#include <cstdint>\n\nnamespace tovik::context::icon {\n\n"
        << "inline constexpr int window_width = " << width << ";\n"
        << "inline constexpr int window_height = " << height << ";\n"
        << "// Row by row, 4 bytes (R, G, B, A) per pixel.\n"
        << "inline constexpr std::array<std::uint8_t, " << width * height * 4 << "> window_rgba = {";
    for (int y = 0; y < height; ++y) {
        out << "\n   ";
        for (int x = 0; x < width * 4; ++x) out << ' ' << static_cast<int>(pixels[y * stride + x]) << ',';
    }
    out << "\n};\n\n}  // namespace tovik::context::icon\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tovik-icon-gen <logo.png> <header.hpp> <icon-theme-dir> <icon-name>\n");
        return 2;
    }
    GError* error = nullptr;
    GdkPixbuf* logo = gdk_pixbuf_new_from_file(argv[1], &error);
    if (!logo) {
        std::fprintf(stderr, "tovik-icon-gen: cannot read %s: %s\n", argv[1], error ? error->message : "unknown");
        if (error) g_error_free(error);
        return 1;
    }
    GdkPixbuf* window_icon = scaled_rgba(logo, k_window_icon_size);
    const bool header_ok = write_header(window_icon, argv[2]);
    g_object_unref(window_icon);
    if (!header_ok) {
        std::fprintf(stderr, "tovik-icon-gen: cannot write %s\n", argv[2]);
        g_object_unref(logo);
        return 1;
    }
    for (const int size : k_theme_sizes) {
        const std::string dir = std::string(argv[3]) + "/hicolor/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps";
        g_mkdir_with_parents(dir.c_str(), 0755);
        const std::string file = dir + "/" + argv[4] + ".png";
        GdkPixbuf* icon = scaled_rgba(logo, size);
        const bool saved = gdk_pixbuf_save(icon, file.c_str(), "png", &error, nullptr);
        g_object_unref(icon);
        if (!saved) {
            std::fprintf(stderr, "tovik-icon-gen: cannot write %s: %s\n", file.c_str(), error ? error->message : "");
            if (error) g_error_free(error);
            g_object_unref(logo);
            return 1;
        }
    }
    g_object_unref(logo);
    return 0;
}
