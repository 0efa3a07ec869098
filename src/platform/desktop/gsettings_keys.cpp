#include "platform/desktop/gsettings_keys.h"

#include <gio/gio.h>

#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <thread>

namespace tolvan {

struct GSettingsKeys::Handles {
    GSettingsSchema *schema = nullptr;
    GSettings *settings = nullptr;
    bool keptNowhere = false; // GIO fell back to its memory store: nothing reaches the desktop
    bool dconf = false;       // the store is dconf, whose service writes the values

    ~Handles()
    {
        if (settings)
            g_object_unref(settings);
        if (schema)
            g_settings_schema_unref(schema);
    }
};

namespace {

bool holdsString(GSettingsSchema *schema, const std::string &key)
{
    GSettingsSchemaKey *schemaKey = g_settings_schema_get_key(schema, key.c_str());
    const bool text = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING);
    g_settings_schema_key_unref(schemaKey);
    return text;
}

// Whether dconf's service answers on the session bus (started there when it is not running
// yet); otherwise why not, in D-Bus's words.
std::optional<std::string> dconfUnreachable(int timeoutMs)
{
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus) {
        GVariant *reply = g_dbus_connection_call_sync(bus, "ca.desrt.dconf", "/ca/desrt/dconf/Writer/user",
                                                      "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &error);
        if (reply)
            g_variant_unref(reply);
        g_object_unref(bus);
    }
    if (!error)
        return std::nullopt;
    g_dbus_error_strip_remote_error(error);
    std::string reason = error->message;
    g_error_free(error);
    return reason;
}

// Waits at most timeoutMs until the store has what was applied. A store that hangs keeps the
// waiting thread, not the caller.
bool syncWithin(int timeoutMs)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> synced = done->get_future();
    std::thread([done] {
        g_settings_sync();
        done->set_value();
    }).detach();
    return synced.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

} // namespace

GSettingsKeys::GSettingsKeys(const std::string &schemaId)
    : handles_(std::make_unique<Handles>())
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return;
    handles_->schema = g_settings_schema_source_lookup(source, schemaId.c_str(), TRUE);
    if (!handles_->schema)
        return;
    handles_->settings = g_settings_new_full(handles_->schema, nullptr, nullptr);
    // The store itself: once delayed, the settings name a go-between.
    GSettingsBackend *backend = nullptr;
    g_object_get(handles_->settings, "backend", &backend, nullptr);
    if (backend) {
        handles_->keptNowhere = std::strcmp(G_OBJECT_TYPE_NAME(backend), "GMemorySettingsBackend") == 0;
        handles_->dconf = std::strcmp(G_OBJECT_TYPE_NAME(backend), "DConfSettingsBackend") == 0;
        g_object_unref(backend);
    }
    // Every change is applied as a whole, so a desktop sees the picture and its options together.
    g_settings_delay(handles_->settings);
}

GSettingsKeys::~GSettingsKeys() = default;

bool GSettingsKeys::installed() const
{
    return handles_->settings != nullptr;
}

bool GSettingsKeys::hasKey(const std::string &key) const
{
    return installed() && g_settings_schema_has_key(handles_->schema, key.c_str());
}

GSettingsWrite GSettingsKeys::write(const std::vector<std::pair<std::string, std::string>> &values, int timeoutMs)
{
    using Outcome = GSettingsWrite::Outcome;
    if (!installed())
        return {Outcome::NoSchema, {}};
    if (handles_->keptNowhere)
        return {Outcome::NoStore, {}};
    if (handles_->dconf) {
        if (std::optional<std::string> reason = dconfUnreachable(timeoutMs))
            return {Outcome::Unreachable, std::move(*reason)};
    }
    GSettings *settings = handles_->settings;
    for (const auto &[key, value] : values) {
        if (!hasKey(key) || !holdsString(handles_->schema, key))
            continue;
        if (!g_settings_is_writable(settings, key.c_str())) {
            g_settings_revert(settings);
            return {Outcome::NotWritable, key};
        }
        if (!g_settings_set_value(settings, key.c_str(), g_variant_new_string(value.c_str()))) {
            g_settings_revert(settings);
            return {Outcome::NotWritable, key};
        }
    }
    g_settings_apply(settings);
    if (!syncWithin(timeoutMs))
        return {Outcome::TimedOut, {}};
    return {};
}

} // namespace tolvan
