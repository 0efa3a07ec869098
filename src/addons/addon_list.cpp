/*
 * Converts between the text of Addon.ini and the three-column add-on table: reading splits each
 * kept line into fields, saving writes complete rows with CRLF endings and replaces the file
 * atomically.
 */
#include "addons/addon_list.h"

#include "core/atomic_file.h"
#include "core/bounded_file.h"
#include "core/text_lines.h"

namespace tolvan {

namespace {

Table::Row addonFields(const std::string &line)
{
    Table::Row fields(AddonColumn::Count);
    std::size_t start = 0;
    // `start <= line.size()` stops early on a short line: "1;Clock" fills Flag "1" and Name
    // "Clock", then start is 8 past the 7 characters and Folder stays empty.
    for (int field = 0; field < AddonColumn::Count && start <= line.size(); ++field) {
        // The last field takes the rest of the line, so "1;Clock;a;b" gives folder "a;b".
        std::size_t end = field + 1 < AddonColumn::Count ? line.find(';', start) : std::string::npos;
        if (end == std::string::npos)
            end = line.size();
        fields[static_cast<std::size_t>(field)] = line.substr(start, end - start);
        start = end + 1;
    }
    return fields;
}

} // namespace

void readAddonList(const std::string &text, Table &list)
{
    int row = 0;
    for (const auto &line : splitLines(text)) {
        if (line.empty() || line == ";;")
            continue;
        // Row count follows the lines taken, so a longer table is cut to them.
        list.setRowCount(row + 1);
        list.row(row) = addonFields(line);
        ++row;
    }
}

bool loadAddonListFile(const std::string &path, Table &list)
{
    const auto bytes = readBoundedFile(path, FileCap::AddonList);
    // A missing file leaves the table untouched.
    if (!bytes)
        return false;
    readAddonList(*bytes, list);
    return true;
}

std::string addonListText(const Table &list)
{
    std::string text;
    for (const auto &row : list.rows()) {
        // A row with any empty cell is left out of the file.
        if (row[AddonColumn::Flag].empty() || row[AddonColumn::Name].empty() || row[AddonColumn::Folder].empty())
            continue;
        text += row[AddonColumn::Flag] + ';' + row[AddonColumn::Name] + ';' + row[AddonColumn::Folder] + "\r\n";
    }
    return text;
}

void saveAddonListFile(const std::string &path, const Table &list)
{
    writeFileAtomically(path, addonListText(list));
}

} // namespace tolvan
