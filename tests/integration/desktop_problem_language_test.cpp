// The real program on an LXQt desktop whose tool is missing or refuses: the box that tells the
// user why the desktop shows no wallpaper speaks the language chosen on the settings page. The
// box's text also goes to the error output, where the test reads it.

#include "integration/started_program.h"

#include <fstream>

#include <sys/stat.h>

namespace tolvan {
namespace {

// The starter collection from its second picture, no update checks, no processor-load pause.
const std::string kConfig = "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nplaatsing=3\r\nwisseling=4\r\n"
                            "imgnum=2512140010003\r\nimage=2\r\nvolgorde=2\r\n[kalender]\r\ntoon=0\r\n";

// A program in `folder` that runs the shell line.
void addTool(const std::string &folder, const std::string &name, const std::string &line)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << line << "\n";
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

TEST(DesktopProblemLanguage, AMissingOrRefusingDesktopToolIsToldInTheChosenLanguage)
{
    struct Case {
        const char *language;
        bool refusing; // else missing
        const char *told;
    };
    const Case cases[] = {
        {"Nederlands", false,
         "Tolvan kan de achtergrond van LXQt niet instellen: het programma pcmanfm-qt ontbreekt. Installeer het "
         "pakket \"pcmanfm-qt\" (bijvoorbeeld met: sudo apt install pcmanfm-qt); de volgende wissel toont de "
         "achtergrond dan wel."},
        {"English", false,
         "Tolvan cannot set the wallpaper of LXQt: the program pcmanfm-qt is missing. Install the package "
         "\"pcmanfm-qt\" (for example with: sudo apt install pcmanfm-qt); the next change will then show the "
         "wallpaper."},
        {"Espa\xc3\xb1ol", false,
         "Tolvan no puede poner el fondo de pantalla de LXQt: falta el programa pcmanfm-qt. Instale el paquete "
         "\"pcmanfm-qt\" (por ejemplo con: sudo apt install pcmanfm-qt); el pr\xc3\xb3ximo cambio mostrar\xc3\xa1 "
         "entonces el fondo."},
        {"Nederlands", true,
         "Tolvan kan de achtergrond van LXQt niet instellen: pcmanfm-qt weigerde (no desktop to talk to). Draait "
         "LXQt wel in deze sessie, en is het bereikbaar over D-Bus? De volgende wissel probeert het opnieuw."},
        {"English", true,
         "Tolvan cannot set the wallpaper of LXQt: pcmanfm-qt refused (no desktop to talk to). Is LXQt running in "
         "this session, and can it be reached over D-Bus? The next change will try again."},
        {"Espa\xc3\xb1ol", true,
         "Tolvan no puede poner el fondo de pantalla de LXQt: pcmanfm-qt se neg\xc3\xb3 (no desktop to talk to). "
         "\xc2\xbfSe est\xc3\xa1 ejecutando LXQt en esta sesi\xc3\xb3n, y se puede acceder a \xc3\xa9l por D-Bus? "
         "El pr\xc3\xb3ximo cambio lo intentar\xc3\xa1 de nuevo."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.refusing ? ", refusing" : ", missing"));
        XvfbDisplay server("1024x768x24");
        ASSERT_TRUE(server.isRunning());
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        program.writeConfig(kConfig + "[taal]\r\ntaal=" + c.language + "\r\n");
        // The only programs Tolvan finds: the association's tools of the first start, which do
        // nothing, and no pcmanfm-qt or one that refuses.
        const std::string tools = program.file("tools");
        ASSERT_EQ(::mkdir(tools.c_str(), 0755), 0);
        addTool(tools, "update-mime-database", "exit 0");
        addTool(tools, "xdg-mime", "exit 0");
        if (c.refusing)
            addTool(tools, "pcmanfm-qt", "echo 'no desktop to talk to' >&2; exit 1");
        QProcessEnvironment desktop;
        desktop.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("LXQt"));
        desktop.insert(QStringLiteral("PATH"), QString::fromStdString(tools));
        ASSERT_TRUE(program.start(server.name(), desktop));

        const std::string told = std::string("Tolvan: ") + c.told + "\n";
        waitUntil([&] { return program.output().find(told) != std::string::npos || !program.isRunning(); });
        EXPECT_NE(program.output().find(told), std::string::npos) << program.output();
        EXPECT_TRUE(program.isRunning()) << program.output();
        program.stop();
        expectNoSanitizerReport(program);
    }
}

// The first start makes package files open with the importer before it reads its settings; with
// the association's tools missing, the box still speaks the language config.ini names.
TEST(DesktopProblemLanguage, AMissingToolOfTheFileAssociationIsToldInTheChosenLanguageAtTheFirstStart)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Nederlands", "Het programma \"update-mime-database\" kon niet worden gestart."},
        {"English", "The program \"update-mime-database\" could not be started."},
        {"Espa\xc3\xb1ol", "No se pudo iniciar el programa \"update-mime-database\"."},
    };
    for (const auto &[language, told] : cases) {
        SCOPED_TRACE(language);
        XvfbDisplay server("1024x768x24");
        ASSERT_TRUE(server.isRunning());
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(program.file("firstrun.ini")))) << "not a first start";
        program.writeConfig(kConfig + "[taal]\r\ntaal=" + language + "\r\n");
        const std::string noTools = program.file("no-tools");
        ASSERT_EQ(::mkdir(noTools.c_str(), 0755), 0);
        QProcessEnvironment withoutTools;
        withoutTools.insert(QStringLiteral("PATH"), QString::fromStdString(noTools));
        ASSERT_TRUE(program.start(server.name(), withoutTools));

        const std::string line = std::string("Tolvan: ") + told + "\n";
        waitUntil([&] { return program.output().find(line) != std::string::npos || !program.isRunning(); });
        EXPECT_NE(program.output().find(line), std::string::npos) << program.output();
        EXPECT_TRUE(program.isRunning()) << program.output();
        program.stop();
        expectNoSanitizerReport(program);
    }
}

} // namespace
} // namespace tolvan
