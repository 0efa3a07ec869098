#include "core/settings_file.h"

#include "core/settings_keys.h"

namespace tolvan {

namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Not every compiler deduces an aggregate's arguments yet (clang 14 does not).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

std::string readText(const IniFile &ini, const SettingKey &key)
{
    return ini.readString(key.section, key.key, key.fallback);
}

void write(IniFile &ini, const SettingKey &key, const std::string &value)
{
    ini.writeString(key.section, key.key, value);
}

std::optional<bool> readFlag(const IniFile &ini, const SettingKey &key, const FlagSetting &flag)
{
    switch (flag.reading) {
    case FlagReading::AnythingButOff:
        return readText(ini, key) != flag.off;
    case FlagReading::OnlyOn:
        return readText(ini, key) == flag.on;
    case FlagReading::NumberIsOn:
        return readSettingNumber(ini, key) == IniFile::parseInteger(flag.on);
    case FlagReading::OnOrOffNumber: {
        const int number = readSettingNumber(ini, key);
        if (number == IniFile::parseInteger(flag.on))
            return true;
        if (number == IniFile::parseInteger(flag.off))
            return false;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Reads every setting of the start-up step into the model.
void readStep(const IniFile &ini, ReadStep step, SettingsModel &model)
{
    for (const SettingEntry &entry : settingsTable()) {
        if (entry.step != step)
            continue;
        const SettingKey &key = entry.key;
        std::visit(Overloaded{
                       [&](const TextSetting &text) { text.field.set(model, readText(ini, key)); },
                       [&](const NumberSetting &number) {
                           const int value = readSettingNumber(ini, key);
                           if (number.outside == OutOfBounds::Clamp)
                               number.field.set(model, number.bounds.clamp(value));
                           else if (number.bounds.clamp(value) == value)
                               number.field.set(model, value);
                       },
                       [&](const FlagSetting &flag) {
                           if (const std::optional<bool> on = readFlag(ini, key, flag))
                               flag.field.set(model, *on);
                       },
                       [&](const WindowSetting &window) {
                           if (window.readInto)
                               model.*window.readInto = readSettingNumber(ini, key);
                       },
                       [&](const CodecSetting &codec) {
                           if (codec.read)
                               codec.read(ini, key, model);
                       },
                   },
                   entry.value);
    }
}

} // namespace

void StartupSettings::applyFirst(const IniFile &ini, SettingsModel &model)
{
    readStep(ini, ReadStep::First, model);
}

std::string StartupSettings::languageName(const IniFile &ini)
{
    SettingsModel stored;
    readStep(ini, ReadStep::Language, stored);
    return stored.language;
}

void StartupSettings::applyRemaining(const IniFile &ini, SettingsModel &model)
{
    readStep(ini, ReadStep::Remaining, model);
}

void StartupSettings::readNextMoment(const IniFile &ini, SettingsModel &model)
{
    readStep(ini, ReadStep::NextMoment, model);
}

void writeAllSettings(IniFile &ini, const SettingsModel &model, const std::optional<WindowGeometry> &window)
{
    for (const SettingEntry &entry : settingsTable()) {
        if (!entry.saved)
            continue;
        const SettingKey &key = entry.key;
        std::visit(Overloaded{
                       [&](const TextSetting &text) { write(ini, key, text.field.get(model)); },
                       [&](const NumberSetting &number) { write(ini, key, std::to_string(number.field.get(model))); },
                       [&](const FlagSetting &flag) { write(ini, key, flag.field.get(model) ? flag.on : flag.off); },
                       [&](const WindowSetting &part) {
                           if (window)
                               write(ini, key, std::to_string((*window).*part.part));
                       },
                       [&](const CodecSetting &codec) { codec.write(ini, key, model); },
                   },
                   entry.value);
    }
}

bool writeSettingsNow(const LoadedFiles &loaded, const std::string &configPath,
                      std::initializer_list<std::pair<SettingKey, std::string>> values)
{
    if (!loaded.settings)
        return false;
    IniFile ini = IniFile::load(configPath);
    for (const auto &[key, value] : values)
        write(ini, key, value);
    ini.save(configPath);
    return true;
}

} // namespace tolvan
