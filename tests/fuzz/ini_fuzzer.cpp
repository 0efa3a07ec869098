// The INI reader and writer: any text is read, a value written into it, and the text
// written back reads as that value.

#include "core/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    tolvan::IniFile ini = tolvan::IniFile::fromText(text);
    // A name taken from the input's first line, beside the names the program uses.
    const std::string taken = text.substr(0, text.find_first_of("\r\n"));
    for (const std::string &section : {std::string("settings"), taken}) {
        for (const std::string &key : {std::string("wisseling"), taken}) {
            tolvan::IniFile::parseInteger(ini.readString(section, key, "x"));
            ini.readInteger(section, key, 7);
        }
    }
    ini.writeString("settings", "eigenaar", "Jan de Vries");
    ini.writeInteger("kalender", "toon", -5);
    const tolvan::IniFile reread = tolvan::IniFile::fromText(ini.text());
    if (reread.readString("settings", "eigenaar", "") != "Jan de Vries" || reread.readInteger("kalender", "toon", 0) != -5)
        __builtin_trap(); // a written value reads back
    return 0;
}
