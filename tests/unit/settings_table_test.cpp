/*
 * Drives the settings checks from settingsTable(), so each entry passes through the same loops. A
 * changed value must read back exactly and touch only its own key, and read-only entries come from
 * the file and are left alone by the full save. Numbers outside their bounds are clamped or left
 * as designed, and each key appears once. changeValue picks a different value per setting kind
 * through std::visit, with kCodecChanges covering the settings whose encoding ties them to other
 * fields.
 */
#include "core/settings_file.h"
#include "core/settings_table.h"
#include "unit/settings_start.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

using namespace tolvan;

namespace {

// Section and key joined with '/', the form kCodecChanges is keyed by and that the traces print.
std::string name(const SettingEntry &entry)
{
    return std::string(entry.key.section) + "/" + entry.key.key;
}

// A value other than the one the model holds, for the settings with an encoding of their own,
// and the other key that the change shows in.
struct CodecChange {
    // Applied to a copy of the defaults, and it must leave that copy unequal to them.
    std::function<void(SettingsModel &)> change;
    // Name of a second key the change also alters, empty when there is none. Setting wisseling to
    // Days with 31 also alters what frequentie holds.
    std::string alsoChanges;
};
// Each entry whose value is none of the four plain kinds must be listed here, because changeValue
// looks it up with at(), which throws std::out_of_range on a missing name.
const std::map<std::string, CodecChange> kCodecChanges{
    {"settings/wisseling", {[](SettingsModel &m) { m.unit = ChangeUnit::Days; m.days = 31; }, "settings/frequentie"}},
    {"settings/frequentie", {[](SettingsModel &m) { m.minutes = 33; }, {}}},
    {"settings/image", {[](SettingsModel &m) { m.Edit1 = "12"; }, {}}},
    {"kalender/dag", {[](SettingsModel &m) { m.calendar.weekStartText = "dinsdag"; }, {}}},
};

// Changes the entry's value in the model to another one that it can hold.
void changeValue(const SettingEntry &entry, SettingsModel &model)
{
    // std::visit dispatches on the kind held by entry.value, and the if constexpr chain compiles
    // each branch only for its own kind.
    std::visit([&](const auto &value) {
        using Kind = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Kind, TextSetting>) {
            // A text built from the entry's name differs from the default and from every other
            // entry's text.
            value.field.set(model, "waarde van " + name(entry));
        } else if constexpr (std::is_same_v<Kind, NumberSetting>) {
            const int now = value.field.get(model);
            // Sets the maximum unless the value already is the maximum, and then sets the minimum.
            // With bounds 1 to 23 and a value of 1 it sets 23, and with 23 it sets 1. Both ends
            // lie in bounds, so start-up keeps them.
            value.field.set(model, now != value.bounds.maximum ? value.bounds.maximum : value.bounds.minimum);
        } else if constexpr (std::is_same_v<Kind, FlagSetting>) {
            value.field.set(model, !value.field.get(model));
        } else if constexpr (std::is_same_v<Kind, WindowSetting>) {
            // Window settings are reached through a member pointer, and adding 11 moves the value.
            // The save below passes the changed windowTop and windowLeft back as geometry.
            model.*value.readInto += 11;
        } else {
            kCodecChanges.at(name(entry)).change(model);
        }
    }, entry.value);
}

} // namespace

// For each saved entry that start-up reads, the test changes only that entry, saves, starts again,
// and expects the whole model back equal.
TEST(SettingsTable, EverySavedSettingReadsBackAsWritten)
{
    const SettingsModel defaults = startFrom("");
    for (const SettingEntry &entry : settingsTable()) {
        // Entries that are not saved or not read cannot make the round trip. Unsaved ones are
        // covered by the next test.
        if (!entry.saved || entry.step == ReadStep::NotRead)
            continue;
        SCOPED_TRACE(name(entry));
        SettingsModel changed = defaults;
        changeValue(entry, changed);
        // Guards against a change landing on the default, which would let the round trip pass
        // without testing anything.
        ASSERT_NE(changed, defaults) << "the change must show";

        IniFile ini;
        // The geometry comes from the changed model, so a changed window setting is written too;
        // 700 and 500 are fixed sizes.
        writeAllSettings(ini, changed, WindowGeometry{changed.windowTop, changed.windowLeft, 700, 500});
        EXPECT_EQ(startFrom(ini.text()), changed) << ini.text();

        // The change shows in its own key, and in no key of another setting.
        IniFile before;
        // The defaults, written the same way, give the reference text each key is compared
        // against.
        writeAllSettings(before, defaults, WindowGeometry{defaults.windowTop, defaults.windowLeft, 700, 500});
        const auto codec = kCodecChanges.find(name(entry));
        for (const SettingEntry &other : settingsTable()) {
            // A key may differ only when it is this entry's own key or, for a codec entry, the one
            // key named in alsoChanges.
            const bool shows = &other == &entry || (codec != kCodecChanges.end() && codec->second.alsoChanges == name(other));
            EXPECT_EQ(ini.value(other.key.section, other.key.key) != before.value(other.key.section, other.key.key), shows)
                << name(other);
        }
    }
}

// Each unsaved entry must be a text setting. A value put in the file reaches the model, and a full
// save into an empty file does not create the key.
TEST(SettingsTable, SettingsThatAreOnlyReadComeFromTheFile)
{
    for (const SettingEntry &entry : settingsTable()) {
        if (entry.saved)
            continue;
        SCOPED_TRACE(name(entry));
        const auto *text = std::get_if<TextSetting>(&entry.value);
        ASSERT_NE(text, nullptr);
        IniFile ini;
        ini.writeString(entry.key.section, entry.key.key, "31-12-2030");
        EXPECT_EQ(text->field.get(startFrom(ini.text())), "31-12-2030");

        IniFile written;
        writeAllSettings(written, startFrom(ini.text()), std::nullopt);
        EXPECT_FALSE(written.value(entry.key.section, entry.key.key).has_value()) << "the full save leaves it alone";
    }
}

// For each number entry, one value below the minimum and one above the maximum are stored. A Clamp
// entry must give the nearest bound, and any other must leave the value of a default-constructed
// model.
TEST(SettingsTable, NumbersOutsideTheirBoundsAreClampedOrLeftAlone)
{
    const SettingsModel designed; // what a number outside its bounds leaves as it is
    for (const SettingEntry &entry : settingsTable()) {
        const auto *number = std::get_if<NumberSetting>(&entry.value);
        if (!number)
            continue;
        for (const int stored : {number->bounds.minimum - 1, number->bounds.maximum + 1}) {
            SCOPED_TRACE(name(entry) + "=" + std::to_string(stored));
            IniFile ini;
            ini.writeInteger(entry.key.section, entry.key.key, stored);
            const int expected = number->outside == OutOfBounds::Clamp ? number->bounds.clamp(stored)
                                                                       : number->field.get(designed);
            EXPECT_EQ(number->field.get(startFrom(ini.text())), expected);
        }
    }
}

// The frequency's bounds depend on the unit: 5 to 59 minutes, 1 to 23 hours and 1 to 31 days. A
// value just outside either end lands on that end.
TEST(SettingsTable, FrequencyOutsideItsUnitsRangeIsClamped)
{
    const struct {
        int unit;
        int frequency;
        int SettingsModel::*upDown;
        int expected;
    } cases[] = {
        {1, 4, &SettingsModel::minutes, 5},   {1, 60, &SettingsModel::minutes, 59},
        {2, 0, &SettingsModel::hours, 1},     {2, 24, &SettingsModel::hours, 23},
        {3, -3, &SettingsModel::days, 1},     {3, 32, &SettingsModel::days, 31},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + ": " + std::to_string(c.frequency));
        const SettingsModel model = startFrom("[settings]\nwisseling=" + std::to_string(c.unit) +
                                              "\nfrequentie=" + std::to_string(c.frequency) + "\n");
        EXPECT_EQ(model.*c.upDown, c.expected);
    }
}

// Inserting into a set fails on a repeat, and the message names the repeated key, compared with
// its case as written.
TEST(SettingsTable, EachKeyHasOneEntry)
{
    std::set<std::string> seen;
    for (const SettingEntry &entry : settingsTable())
        EXPECT_TRUE(seen.insert(name(entry)).second) << name(entry);
}
