#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace tolvan {

// A private runtime folder (XDG_RUNTIME_DIR): the programs of a test meet only each other.
class RuntimeFolder {
public:
    RuntimeFolder() { ::chmod(folder_.path().toLocal8Bit().constData(), 0700); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert("XDG_RUNTIME_DIR", folder_.path());
        return environment;
    }
    // The names of the message sockets the main programs keep in it.
    std::vector<std::string> sockets() const
    {
        std::vector<std::string> names;
        for (const QString &name : QDir(folder_.path() + "/tolvan").entryList({"*.sock"}, QDir::System, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }

private:
    QTemporaryDir folder_;
};

} // namespace tolvan
