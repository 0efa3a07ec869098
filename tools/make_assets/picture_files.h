#pragma once

#include <QImage>
#include <QString>

#include <string>
#include <vector>

// Writing the generated files: pictures by extension, and table files in the
// program's own text format (CR LF line ends).

namespace tolvan {

// Saves as JPEG (quality 88), PNG or BMP by the path's extension; throws on failure.
void savePicture(const QImage &image, const QString &path);

// Writes the lines, each ended by CR LF; throws on failure.
void writeLines(const QString &path, const std::vector<std::string> &lines);

// One table row: every field followed by ";". Throws when a field holds ";" or a line break.
std::string tableRow(const std::vector<std::string> &fields);

} // namespace tolvan
