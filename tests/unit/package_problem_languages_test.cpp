// What the user is told about picture packages and the file association, in each shipped
// language: a system tool that is missing or refuses, a package that is refused, and the online
// check's lines where its file gives none.

#include "core/language_texts.h"
#include "core/program_folder.h"
#include "core/table.h"
#include "online/check_file.h"
#include "packages/association_files.h"
#include "packages/package_association.h"
#include "packages/package_import.h"
#include "packages/package_names.h"
#include "texts/text_codec.h"
#include "unit/package_test_support.h"
#include "unit/scoped_env.h"
#include "unit/shipped_language.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// A private home for the association, with PATH holding only `bin` of the folder.
struct AssociationHome {
    // The folder is declared before the ScopedEnv members, so it exists when they read its path
    // and is destroyed only after they have restored the environment.
    TempFolder folder;
    ScopedEnv home{"HOME", folder.path() + "home"};
    ScopedEnv data{"XDG_DATA_HOME", folder.path() + "home/data"};
    ScopedEnv config{"XDG_CONFIG_HOME", folder.path() + "home/config"};
    // Set to an empty value for as long as this object lives, like the four variables around it.
    ScopedEnv desktop{"XDG_CURRENT_DESKTOP", ""};
    // PATH names only the private `bin`, so any tool not written there by addTool cannot be found;
    // the missing-tool test depends on this.
    ScopedEnv path{"PATH", folder.path() + "bin"};

    AssociationHome()
    {
        // `home/config` and `bin` are made here; `bin` must exist before addTool writes into it.
        fs::create_directories(folder.file("home/config"));
        fs::create_directories(folder.file("bin"));
    }
    // A program in `bin` that runs the shell lines.
    void addTool(const std::string &name, const std::string &lines) const
    {
        // The `#!/bin/sh` line and the 0755 mode below make the file run as a shell script;
        // without the mode the program could not be started.
        folder.write("bin/" + name, "#!/bin/sh\n" + lines + "\n");
        ::chmod(folder.file("bin/" + name).c_str(), 0755);
    }
};

// The problems of one registration, in each language, against the expected sentences.
void expectProblems(const AssociationResult &result,
                    const std::map<std::string, std::vector<std::string>> &expected)
{
    // Every problem list checked here belongs to a failed registration.
    EXPECT_FALSE(result.ok);
    // Each shipped language renders the same Message objects, so only the language's texts differ
    // between the lists compared.
    for (const ShippedLanguage &language : shippedLanguages()) {
        SCOPED_TRACE(language.name);
        std::vector<std::string> shown;
        for (const Message &problem : result.problems)
            shown.push_back(language.texts.render(problem).toStdString());
        // Vector equality also checks the order and number of problems; `at` throws for a shipped
        // language missing from `expected`, so every language needs an entry.
        EXPECT_EQ(shown, expected.at(language.name));
    }
}

// update-mime-database and xdg-mime not installed: both steps fail, each naming its program.
TEST(PackageProblemLanguages, AMissingToolOfTheFileAssociationIsToldInEachLanguage)
{
    // Nothing is added to `bin`, so neither tool can be found and each step reports its own
    // program.
    AssociationHome home;
    const AssociationResult result = registerPackageAssociation("/opt/tolvan/importer");
    expectProblems(result,
                   {{"Nederlands",
                     {"Het programma \"update-mime-database\" kon niet worden gestart.",
                      "Het programma \"xdg-mime\" kon niet worden gestart."}},
                    {"English",
                     {"The program \"update-mime-database\" could not be started.",
                      "The program \"xdg-mime\" could not be started."}},
                    {"Espa\xc3\xb1ol",
                     {"No se pudo iniciar el programa \"update-mime-database\".",
                      "No se pudo iniciar el programa \"xdg-mime\"."}}});
}

// The tools are there but refuse: their exit code, and their own words when they say any.
TEST(PackageProblemLanguages, ARefusingToolOfTheFileAssociationIsToldInEachLanguage)
{
    AssociationHome home;
    // This tool writes nothing to stderr, so its sentence ends after the code; xdg-mime's stderr
    // line is appended after a colon.
    home.addTool("update-mime-database", "exit 3");
    home.addTool("xdg-mime", "echo 'xdg-mime: no writable mimeapps.list' >&2; exit 4");
    const AssociationResult result = registerPackageAssociation("/opt/tolvan/importer");
    expectProblems(result,
                   {{"Nederlands",
                     {"Het programma \"update-mime-database\" eindigde met code 3.",
                      "Het programma \"xdg-mime\" eindigde met code 4: xdg-mime: no writable mimeapps.list"}},
                    {"English",
                     {"The program \"update-mime-database\" ended with code 3.",
                      "The program \"xdg-mime\" ended with code 4: xdg-mime: no writable mimeapps.list"}},
                    {"Espa\xc3\xb1ol",
                     {"El programa \"update-mime-database\" termin\xc3\xb3 con el c\xc3\xb3" "digo 3.",
                      "El programa \"xdg-mime\" termin\xc3\xb3 con el c\xc3\xb3" "digo 4: xdg-mime: no writable "
                      "mimeapps.list"}}});
}

// Every other kind of package problem: the chosen language's text with its values in place.
TEST(PackageProblemLanguages, EveryPackageProblemIsToldInTheChosenLanguageWithItsValuesInPlace)
{
    // Packages refused by a real scan: no picture, and an id too short.
    TempFolder folder;
    // The two packages are refused for different reasons.
    fs::create_directories(folder.file("import"));
    // `empty.tvp` holds only the header and no picture bytes after offset 263.
    folder.write("import/empty.tvp", package_test::header("T", "S", "C", "0912140040001"));
    // `short.tvp` has a full picture but the id "0912", which is too short.
    folder.write("import/short.tvp", package_test::package("T", "S", "C", "0912", package_test::pictureBytes(1)));
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();
    const PackageImportResult scan = importPackages(ProgramFolder(folder.path()), collections, images);
    ASSERT_TRUE(scan.completed);
    ASSERT_EQ(scan.refusals.size(), 2u);
    // The refusals are keyed by file rather than taken by position, so the test does not rely on
    // the order the scan reports them in.
    std::map<QString, Message> refusals; // by the package's file
    for (const Message &refusal : scan.refusals) {
        const QString dutch = dutchMessage(refusal);
        const bool empty = dutch.contains(QStringLiteral("empty.tvp"));
        refusals.emplace(empty ? QStringLiteral("empty") : QStringLiteral("short"), refusal);
    }
    // If both refusals named `empty.tvp`, emplace would keep only one and this check would fail.
    ASSERT_EQ(refusals.size(), 2u);
    const QString emptyPackage = QString::fromStdString(folder.file("import/empty.tvp"));
    const QString shortPackage = QString::fromStdString(folder.file("import/short.tvp"));

    struct Case {
        const char *name;
        std::optional<Message> message;
        std::function<QString(const ShippedLanguage &)> expected;
    };
    // The first two cases come from the real scan; the rest are built directly by the problem
    // helpers or the Message constructor, and each expected text is built with the same `fill` on
    // that language's own texts.
    const Case cases[] = {
        {"package without picture", refusals.at(QStringLiteral("empty")),
         [&](const ShippedLanguage &t) {
             // The outer "refused" text takes the package path as its first value and the
             // already-translated reason as its second.
             return fill(t(Text::Pakketten_Geweigerd), {emptyPackage, t(Text::Pakketten_GeenAfbeelding)});
         }},
        {"id too short", refusals.at(QStringLiteral("short")),
         [&](const ShippedLanguage &t) {
             // The reason is itself a filled text, so two levels of values must be in place: the
             // path, and "0912" inside the reason.
             return fill(t(Text::Pakketten_Geweigerd),
                         {shortPackage, fill(t(Text::Pakketten_BeeldcodeTeKort), {"0912"})});
         }},
        {"id too long", imageIdProblem(std::string(32, '1')),
         [](const ShippedLanguage &t) { return fill(t(Text::Pakketten_BeeldcodeTeLang), {QString(32, QLatin1Char('1'))}); }},
        {"id with a slash", imageIdProblem("0912140/040001"),
         [](const ShippedLanguage &t) { return fill(t(Text::Pakketten_BeeldcodeTekens), {"0912140/040001"}); }},
        {"importer path not absolute", importerPathProblem("bin/importer"),
         [](const ShippedLanguage &t) { return fill(t(Text::Pakketten_ImporterPadNietVolledig), {"bin/importer"}); }},
        {"importer path with a control character", importerPathProblem("/opt/a\nb/importer"),
         [](const ShippedLanguage &t) { return t(Text::Pakketten_ImporterPadStuurteken); }},
        {"package not removed",
         Message(Text::Pakketten_VerwijderenMislukt, {Message::plain("/p/import/a.tvp"), Message::number(30)}),
         [](const ShippedLanguage &t) { return fill(t(Text::Pakketten_VerwijderenMislukt), {"/p/import/a.tvp", "30"}); }},
    };
    // Matches any %1 to %9 marker left in the rendered text, which would mean a value was not put
    // in its place.
    const QRegularExpression leftOver(QStringLiteral("%[1-9]"));
    for (const ShippedLanguage &language : shippedLanguages()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(language.name + ": " + c.name);
            // Each case must actually carry a problem before it is rendered.
            ASSERT_TRUE(c.message.has_value());
            const QString shown = language.texts.render(*c.message);
            EXPECT_EQ(shown, c.expected(language));
            EXPECT_FALSE(shown.contains(leftOver)) << shown.toStdString();
            // Dutch rendering must match `dutchMessage`; every other language must differ from it,
            // which catches an entry that was left in Dutch.
            if (language.name == "Nederlands")
                EXPECT_EQ(shown, dutchMessage(*c.message)) << "the Dutch file holds the built-in texts";
            else
                EXPECT_NE(shown, dutchMessage(*c.message)) << "not translated: " << shown.toStdString();
        }
    }
}

TEST(PackageProblemLanguages, NoUserFolderIsToldInEachLanguage)
{
    // With both variables empty there is no user data folder, and the single expected sentence
    // shows that registration reports only this problem.
    const ScopedEnv home("HOME", "");
    const ScopedEnv data("XDG_DATA_HOME", "");
    const AssociationResult result = registerPackageAssociation("/opt/tolvan/importer");
    expectProblems(result,
                   {{"Nederlands",
                     {"De map voor gebruikersgegevens is onbekend: HOME en XDG_DATA_HOME zijn niet gezet."}},
                    {"English", {"The folder for user data is unknown: neither HOME nor XDG_DATA_HOME is set."}},
                    {"Espa\xc3\xb1ol",
                     {"No se conoce la carpeta de datos del usuario: no est\xc3\xa1n definidas ni HOME ni "
                      "XDG_DATA_HOME."}}});
}

// A check file without the lines of the user's language word: the pop-up's lines come from the
// user's language file.
TEST(PackageProblemLanguages, TheOnlineCheckFallbacksAreInTheChosenLanguage)
{
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Nederlands", {"Nieuwe versie", "Download", "Nieuwe Afbeeldingen", "Ga naar site"}},
        {"English", {"New version", "Download", "New pictures", "Go to site"}},
        {"Espa\xc3\xb1ol", {"Nueva versi\xc3\xb3n", "Descargar", "Nuevas im\xc3\xa1genes", "Ir al sitio"}},
    };
    // A check file with a `[tolvan]` section holding only a date and none of the text lines, so
    // every line must come from the fallbacks.
    const IniFile withoutLines = IniFile::fromText("[tolvan]\r\ndatum=01-06-2009\r\n");
    for (const ShippedLanguage &language : shippedLanguages()) {
        SCOPED_TRACE(language.name);
        // The fallbacks are taken from this language's texts, which is why each language expects
        // its own four lines.
        const CheckFileTexts texts = readCheckFile(withoutLines, checkLanguageWord(language.name),
                                                   "https://example.nl/", checkFallbacks(language.texts));
        const std::vector<std::string> shown = {
            displayText(texts.version.first).toStdString(), displayText(texts.version.second).toStdString(),
            displayText(texts.pictures.first).toStdString(), displayText(texts.pictures.second).toStdString()};
        EXPECT_EQ(shown, expected.at(language.name));
        // The link is the given base URL with "tolvan/" appended.
        EXPECT_EQ(texts.version.link, "https://example.nl/tolvan/");
    }
}

} // namespace
} // namespace tolvan
