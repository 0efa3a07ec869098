#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvan {

// How a write to the session's settings store ended.
struct GSettingsWrite {
    enum class Outcome {
        Written,     // the store holds every value
        NoSchema,    // the schema is not installed
        NotWritable, // a key is locked (detail: the key)
        NoStore,     // no store keeps them: GIO fell back to its memory of this process
        Unreachable, // the store's service (dconf) cannot be reached (detail: D-Bus's words)
        TimedOut,    // the store did not confirm in time
    };
    Outcome outcome = Outcome::Written;
    std::string detail;

    bool written() const { return outcome == Outcome::Written; }
};

// One GSettings schema of the running session, written in this process as the desktop's own
// settings panel writes it: every key of a change goes to the store (dconf) as one change, with
// no tool started per key.
class GSettingsKeys {
public:
    explicit GSettingsKeys(const std::string &schemaId);
    ~GSettingsKeys();
    GSettingsKeys(const GSettingsKeys &) = delete;
    GSettingsKeys &operator=(const GSettingsKeys &) = delete;

    bool installed() const;
    bool hasKey(const std::string &key) const;

    // Sets the string keys to their values in one change and waits at most timeoutMs until the
    // store has them; keys the schema lacks (picture-uri-dark before GNOME 42) are left out.
    // With dconf, its service is reached first: unreachable, it would lose the change unseen.
    GSettingsWrite write(const std::vector<std::pair<std::string, std::string>> &values, int timeoutMs);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

} // namespace tolvan
