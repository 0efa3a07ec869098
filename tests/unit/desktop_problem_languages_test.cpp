// What the user is told when the desktop does not take the wallpaper, in each shipped language:
// the chosen language's text for each kind of problem, with the desktop, the program and the
// package in their places; and, through the real LXQt backend, a desktop tool that is missing
// and one that refuses.

#include "core/language_texts.h"
#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/wallpaper_values.h"
#include "texts/text_codec.h"
#include "unit/monitor_layouts.h"
#include "unit/scoped_env.h"
#include "unit/shipped_language.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <map>
#include <sys/stat.h>

namespace tolvan {
namespace {

// "Tolvan cannot set the wallpaper of <desktop>: <reason>" in the language.
QString cannotSet(const ShippedLanguage &t, const QString &desktop, const QString &reason)
{
    // fill puts the desktop and then the reason into the placeholders of the text looked up in
    // this language.
    return fill(t(Text::Bureaublad_KanNietInstellen), {desktop, reason});
}

// A tool that started but gave no answer within its time limit.
ToolResult timedOut()
{
    ToolResult result;
    result.started = true;
    result.timedOut = true;
    return result;
}

// A tool that started and ended in failure, leaving only what it wrote to its error stream as the
// reason.
ToolResult refused(const QByteArray &errorOutput)
{
    ToolResult result;
    result.started = true;
    result.errorOutput = errorOutput;
    return result;
}

// Each Message is built once and then rendered in every shipped language. The expected text is
// assembled from the same language's texts, so each case checks that the right text keys get the
// right values in the right order, whatever the wording.
TEST(DesktopProblemLanguages, EveryProblemIsToldInTheChosenLanguageWithItsValuesInPlace)
{
    const QString lxqt = QStringLiteral("LXQt");
    const ToolCommand pcmanfm{QStringLiteral("pcmanfm-qt"), {QStringLiteral("--set-wallpaper=/p/x.bmp")}};
    struct Case {
        const char *name;
        Message message;
        // Builds the expected text from the language under test, because each language has its own
        // wording.
        std::function<QString(const ShippedLanguage &)> expected;
    };
    const Case cases[] = {
        {"missing program", missingProgramText(lxqt, QStringLiteral("pcmanfm-qt"), QStringLiteral("pcmanfm-qt")),
         [&](const ShippedLanguage &t) {
             return cannotSet(t, lxqt, fill(t(Text::Bureaublad_ProgrammaOntbreekt), {"pcmanfm-qt", "pcmanfm-qt"}));
         }},
        {"no answer", toolProblemText(lxqt, pcmanfm, timedOut(), QStringLiteral("pcmanfm-qt")),
         [&](const ShippedLanguage &t) {
             return cannotSet(t, lxqt, fill(t(Text::Bureaublad_GeenAntwoord), {"pcmanfm-qt", lxqt}));
         }},
        {"refused, first error line",
         toolProblemText(lxqt, pcmanfm, refused("  no desktop here\nsecond line\n"), QStringLiteral("pcmanfm-qt")),
         [&](const ShippedLanguage &t) {
             return cannotSet(t, lxqt, fill(t(Text::Bureaublad_Weigerde), {"pcmanfm-qt", "no desktop here", lxqt}));
         }},
        {"refused without a word", toolProblemText(lxqt, pcmanfm, refused(""), QStringLiteral("pcmanfm-qt")),
         [&](const ShippedLanguage &t) {
             return cannotSet(t, lxqt, fill(t(Text::Bureaublad_WeigerdeZonderReden), {"pcmanfm-qt", lxqt}));
         }},
        {"missing schema",
         missingSettingsText(QStringLiteral("MATE"), QStringLiteral("org.mate.background"),
                             QStringLiteral("mate-desktop-common")),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "MATE",
                              fill(t(Text::Bureaublad_InstellingenOntbreken),
                                   {"org.mate.background", "mate-desktop-common"}));
         }},
        {"no settings store", missingSettingsStoreText(QStringLiteral("GNOME")),
         [](const ShippedLanguage &t) {
             // The package in this text comes from the builder itself, since
             // missingSettingsStoreText takes only the desktop.
             return cannotSet(t, "GNOME", fill(t(Text::Bureaublad_GeenOpslag), {"dconf-gsettings-backend"}));
         }},
        {"locked setting", lockedSettingText(QStringLiteral("GNOME"), QStringLiteral("picture-uri")),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "GNOME", fill(t(Text::Bureaublad_InstellingVergrendeld), {"picture-uri"}));
         }},
        {"store out of reach",
         unreachableSettingsStoreText(QStringLiteral("Cinnamon"), QStringLiteral("The name is not activatable")),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "Cinnamon",
                              fill(t(Text::Bureaublad_OpslagOnbereikbaar),
                                   {"The name is not activatable", "Cinnamon"}));
         }},
        {"store out of reach without a word", unreachableSettingsStoreText(QStringLiteral("Cinnamon"), QString()),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "Cinnamon", fill(t(Text::Bureaublad_OpslagOnbereikbaarZonderReden), {"Cinnamon"}));
         }},
        {"store without answer", unansweredSettingsText(QStringLiteral("GNOME")),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "GNOME", fill(t(Text::Bureaublad_OpslagGeenAntwoord), {"GNOME"}));
         }},
        {"settings service out of reach",
         settingsServiceProblemText(QStringLiteral("XFCE"), QStringLiteral("xfconfd"), QStringLiteral("No such name"),
                                    QStringLiteral("xfconf")),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "XFCE",
                              fill(t(Text::Bureaublad_DienstOnbereikbaar),
                                   {"xfconfd", "No such name", "XFCE", "xfconf"}));
         }},
        {"settings service out of reach without a word",
         settingsServiceProblemText(QStringLiteral("XFCE"), QStringLiteral("xfconfd"), QString(),
                                    QStringLiteral("xfconf")),
         [](const ShippedLanguage &t) {
             return cannotSet(t, "XFCE",
                              fill(t(Text::Bureaublad_DienstOnbereikbaarZonderReden), {"xfconfd", "XFCE", "xfconf"}));
         }},
        {"Plasma's widgets locked", plasmaWidgetsLockedText(),
         [](const ShippedLanguage &t) { return cannotSet(t, "KDE Plasma", t(Text::Bureaublad_WidgetsVergrendeld)); }},
        {"Plasma knows no screen there", plasmaScreensUnknownText(),
         [](const ShippedLanguage &t) { return cannotSet(t, "KDE Plasma", t(Text::Bureaublad_GeenSchermen)); }},
        {"unknown desktop", unknownDesktopText(QStringLiteral("niri"), QStringLiteral("/p/Tolvan.bmp")),
         [](const ShippedLanguage &t) { return fill(t(Text::Bureaublad_OnbekendBureaublad), {"niri", "/p/Tolvan.bmp"}); }},
        {"no swaybg", missingSwaybgText(),
         [](const ShippedLanguage &t) {
             return fill(t(Text::Bureaublad_KanNietTonenWayland),
                         {fill(t(Text::Bureaublad_ProgrammaOntbreekt), {"swaybg", "swaybg"})});
         }},
    };
    // A %1 to %9 still in the shown text means a translation has a placeholder that no value
    // filled.
    const QRegularExpression leftOver(QStringLiteral("%[1-9]"));
    for (const ShippedLanguage &language : shippedLanguages()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(language.name + ": " + c.name);
            // render picks this language's text for the Message; the Message itself carries no
            // language.
            const QString shown = language.texts.render(c.message);
            EXPECT_EQ(shown, c.expected(language));
            EXPECT_FALSE(shown.contains(leftOver)) << shown.toStdString();
            // The Dutch file must match dutchMessage exactly, and every other language must differ
            // from it, which catches a text left untranslated.
            if (language.name == "Nederlands")
                EXPECT_EQ(shown, dutchMessage(c.message)) << "the Dutch file holds the built-in texts";
            else
                EXPECT_NE(shown, dutchMessage(c.message)) << "not translated: " << shown.toStdString();
        }
    }
}

// The LXQt backend with pcmanfm-qt missing from PATH, and with a pcmanfm-qt that refuses: what
// the user of each language reads, word for word.
TEST(DesktopProblemLanguages, AMissingAndARefusingToolAreToldInEachLanguage)
{
    // This test uses a real LXQt backend with a real bitmap on disk. PATH points first at a folder
    // with no pcmanfm-qt, then at one whose pcmanfm-qt prints an error and exits with 1.
    TempFolder folder;
    const std::string bitmap = folder.file("Tolvan.bmp");
    const std::vector<MonitorOutput> monitors = monitorLayouts()[2].monitors;
    // The bitmap is a canvas sized to the monitors of the third layout, so apply has an actual
    // file to pass to the tool.
    ASSERT_TRUE(placeCanvas(canvasSize(monitors)).save(QString::fromStdString(bitmap), "BMP"));
    ASSERT_EQ(::mkdir(folder.file("refusing").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.file("empty").c_str(), 0755), 0);
    // This pcmanfm-qt writes one line to stderr and exits 1, which the backend reports as a
    // refusal quoting that line.
    folder.write("refusing/pcmanfm-qt", "#!/bin/sh\necho 'cannot reach the desktop' >&2\nexit 1\n");
    // The script has to be executable to be found and run through PATH.
    ASSERT_EQ(::chmod(folder.file("refusing/pcmanfm-qt").c_str(), 0755), 0);

    // What the backend tells, once, with PATH holding only `bin`.
    const auto toldWith = [&](const std::string &bin) {
        // While the backend runs, PATH holds only the chosen folder, so just that folder's
        // pcmanfm-qt, if any, can be found.
        const ScopedEnv path("PATH", folder.file(bin));
        std::vector<Message> told;
        // The callback collects every message the backend tells, so the test can check that there
        // is exactly one.
        const auto backend = makeDesktopBackend(DesktopFamily::Lxqt, folder.file("wallpaper/"), 5000,
                                                [&](const Message &message) { told.push_back(message); });
        backend->setMonitors(monitors);
        // Either failure must make apply return false and tell exactly one message.
        EXPECT_FALSE(backend->apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
        EXPECT_EQ(told.size(), 1u);
        // If nothing was told, an empty plain message is returned, so the comparisons below fail
        // instead of reading past the vector.
        return told.empty() ? Message::plain(QString()) : told[0];
    };
    const Message missing = toldWith("empty");
    const Message refusing = toldWith("refusing");

    // These are the word-for-word texts for each shipped language name. expected.at throws for any
    // shipped language that is not listed, so a new language needs an entry here.
    const std::map<std::string, std::pair<const char *, const char *>> expected = {
        {"Nederlands",
         {"Tolvan kan de achtergrond van LXQt niet instellen: het programma pcmanfm-qt ontbreekt. Installeer het "
          "pakket \"pcmanfm-qt\" (bijvoorbeeld met: sudo apt install pcmanfm-qt); de volgende wissel toont de "
          "achtergrond dan wel.",
          "Tolvan kan de achtergrond van LXQt niet instellen: pcmanfm-qt weigerde (cannot reach the desktop). Draait "
          "LXQt wel in deze sessie, en is het bereikbaar over D-Bus? De volgende wissel probeert het opnieuw."}},
        {"English",
         {"Tolvan cannot set the wallpaper of LXQt: the program pcmanfm-qt is missing. Install the package "
          "\"pcmanfm-qt\" (for example with: sudo apt install pcmanfm-qt); the next change will then show the "
          "wallpaper.",
          "Tolvan cannot set the wallpaper of LXQt: pcmanfm-qt refused (cannot reach the desktop). Is LXQt running in "
          "this session, and can it be reached over D-Bus? The next change will try again."}},
        {"Espa\xc3\xb1ol",
         {"Tolvan no puede poner el fondo de pantalla de LXQt: falta el programa pcmanfm-qt. Instale el paquete "
          "\"pcmanfm-qt\" (por ejemplo con: sudo apt install pcmanfm-qt); el pr\xc3\xb3ximo cambio mostrar\xc3\xa1 "
          "entonces el fondo.",
          "Tolvan no puede poner el fondo de pantalla de LXQt: pcmanfm-qt se neg\xc3\xb3 (cannot reach the desktop). "
          "\xc2\xbfSe est\xc3\xa1 ejecutando LXQt en esta sesi\xc3\xb3n, y se puede acceder a \xc3\xa9l por D-Bus? "
          "El pr\xc3\xb3ximo cambio lo intentar\xc3\xa1 de nuevo."}},
    };
    for (const ShippedLanguage &language : shippedLanguages()) {
        SCOPED_TRACE(language.name);
        const auto &[missingText, refusingText] = expected.at(language.name);
        // The missing case names pcmanfm-qt as both program and package; the refusing case quotes
        // the script's stderr line in brackets.
        EXPECT_EQ(language.texts.render(missing).toStdString(), missingText);
        EXPECT_EQ(language.texts.render(refusing).toStdString(), refusingText);
    }
}

} // namespace
} // namespace tolvan
