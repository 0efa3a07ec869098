/*
 * Gives a test its own folder, which QTemporaryDir deletes with everything in it when the object
 * goes. Files in it are read, written and probed by name. Each file's path is the folder path, a
 * slash, then the name.
 */
#pragma once

#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    std::string path() const { return dir_.path().toStdString() + "/"; }
    std::string file(const std::string &name) const { return path() + name; }

    void write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream buffer;
        // A file that could not be opened yields an empty string here.
        buffer << in.rdbuf();
        return buffer.str();
    }
    bool exists(const std::string &name) const { return std::ifstream(file(name)).good(); }

private:
    QTemporaryDir dir_;
};
