// Desktop notifications through org.freedesktop.Notifications on the
// session bus.
#include "desktop.hpp"

#include "gobject.hpp"

#include "tovik/config.gen.hpp"

#include <gio/gio.h>

#include <string_view>

namespace tovik::fw::gtk {

namespace {

constexpr const char* k_bus_name = "org.freedesktop.Notifications";
constexpr const char* k_object_path = "/org/freedesktop/Notifications";
constexpr const char* k_interface_name = "org.freedesktop.Notifications";
// A missing or hung service must not hold a command task for long.
constexpr int k_call_timeout_ms = 5000;

struct g_variant_deleter {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using g_variant_ptr = std::unique_ptr<GVariant, g_variant_deleter>;

std::string valid_utf8(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    const g_char_ptr fixed(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return fixed.get();
}

error unavailable(GError* raw_error) {
    const g_error_ptr err(raw_error);
    std::string reason = "unknown error";
    if (err) {
        g_dbus_error_strip_remote_error(err.get());
        reason = valid_utf8(err->message);
    }
    return make_error("notification", "desktop notifications are unavailable: " + reason);
}

// Whether the service reads the body as markup; when it does, the text must
// be escaped so that it shows exactly as written.
bool service_reads_markup(GDBusConnection* bus) {
    const g_variant_ptr reply(g_dbus_connection_call_sync(bus, k_bus_name, k_object_path, k_interface_name,
                                                        "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"),
                                                        G_DBUS_CALL_FLAGS_NONE, k_call_timeout_ms, nullptr, nullptr));
    if (!reply) return false;
    bool markup = false;
    GVariantIter* iter = nullptr;
    g_variant_get(reply.get(), "(as)", &iter);
    const gchar* capability = nullptr;
    while (g_variant_iter_next(iter, "&s", &capability)) markup = markup || g_str_equal(capability, "body-markup");
    g_variant_iter_free(iter);
    return markup;
}

class bus_notifier final : public notifier {
public:
    result<void> notify(const notification& note) override {
        GError* err = nullptr;
        // A connection of its own rather than GLib's shared session bus: the
        // shared one ends the whole process when the bus goes away, which
        // would take the user's unsaved work with it. Notifications are rare
        // enough for the extra connection not to matter.
        const g_char_ptr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &err));
        if (!address) return unavailable(err);
        const g_object_ptr<GDBusConnection> bus(g_dbus_connection_new_for_address_sync(
            address.get(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &err));
        if (!bus) return unavailable(err);

        const std::string title = valid_utf8(note.title);
        std::string body = valid_utf8(note.body);
        if (service_reads_markup(bus.get())) body = g_char_ptr(g_markup_escape_text(body.c_str(), -1)).get();
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // Lets the desktop show the application's name and icon with it.
        const std::string desktop_entry(config::k_identifier);
        g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(desktop_entry.c_str()));
        const std::string app_name(config::k_product_name);
        const g_variant_ptr reply(g_dbus_connection_call_sync(
            bus.get(), k_bus_name, k_object_path, k_interface_name, "Notify",
            g_variant_new("(susssasa{sv}i)", app_name.c_str(), 0u, "", title.c_str(), body.c_str(), &actions,
                          &hints, -1),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, k_call_timeout_ms, nullptr, &err));
        g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
        if (!reply) return unavailable(err);
        return {};
    }
};

}  // namespace

std::unique_ptr<notifier> make_notifier() { return std::make_unique<bus_notifier>(); }

}  // namespace tovik::fw::gtk
