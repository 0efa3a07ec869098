/*
 * Writes the generator's output files. savePicture picks the image format from the path's
 * extension, writeLines writes text lines ended by CR LF, and tableRow builds the
 * semicolon-terminated rows that go into those lines. All three report failure by throwing.
 */
#include "picture_files.h"

#include <QFile>
#include <QImageWriter>

#include <stdexcept>

namespace tolvan {

void savePicture(const QImage &image, const QString &path)
{
    // Takes the text after the last dot, lowercased, so "a.JPG" gives "jpg". Qt names that format
    // "jpeg".
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    QImageWriter writer(path, suffix == QLatin1String("jpg") ? QByteArray("jpeg") : suffix.toLatin1());
    if (suffix == QLatin1String("jpg"))
        writer.setQuality(88);
    // Opaque pictures: the BMP writer then stores 24-bit pixels, PNG stores RGB.
    const QImage opaque = image.hasAlphaChannel() && suffix != QLatin1String("png")
                              ? image.convertToFormat(QImage::Format_RGB32)
                              : image;
    if (!writer.write(opaque))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + writer.errorString().toStdString());
}

void writeLines(const QString &path, const std::vector<std::string> &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    for (const std::string &line : lines) {
        file.write(line.data(), static_cast<qint64>(line.size()));
        // Each line gets CR LF on its own, so the file also ends with CR LF.
        file.write("\r\n", 2);
    }
    // flush pushes out buffered bytes, so a failed disk write surfaces here as an exception.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

std::string tableRow(const std::vector<std::string> &fields)
{
    std::string row;
    for (const std::string &field : fields) {
        // A separator or line break inside a field would split the row. For example, {"a", "b"}
        // gives "a;b;".
        if (field.find_first_of(";\r\n") != std::string::npos)
            throw std::invalid_argument("table value holds a separator: " + field);
        row += field;
        row += ';';
    }
    return row;
}

} // namespace tolvan
