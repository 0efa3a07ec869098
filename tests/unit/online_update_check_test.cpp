// The online check against a real HTTP server on 127.0.0.1: its steps, its files and
// what it hands the pop-up, for good, bad, slow and hostile answers.

#include "core/ini_file.h"
#include "online/update_check.h"
#include "unit/http_test_server.h"
#include "unit/popup_icons.h"
#include "unit/schedule_test_support.h"
#include "unit/shipped_language.h"
#include "unit/temp_folder.h"

#include <QImage>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

using Kind = HttpTestServer::Kind;

// A check file with Dutch and English lines in both sections and no datum key; its [wallpapers]
// section name is written in lower case.
const QByteArray kCheckFile = "[tolvan]\r\nNederlands1=Versie 2.0\r\nNederlands2=Nu te downloaden\r\n"
                              "NederlandsUrl=https://example.nl/nl/versie\r\n"
                              "English1=Version 2.0\r\nEnglish2=Download now\r\nEnglishUrl=https://example.nl/en/version\r\n"
                              "[wallpapers]\r\nNederlands1=Zomer\r\nNederlands2=Twaalf nieuwe\r\n"
                              "NederlandsUrl=https://example.nl/nl/zomer\r\n"
                              "English1=Summer\r\nEnglish2=Twelve new\r\nEnglishUrl=https://example.nl/en/summer\r\n";
// An older check.dat with only a first Dutch version line; failed downloads must leave it
// untouched, and the pop-up then shows Versie 1.9 with the fallback second line Download.
const std::string kEarlierFile = "[tolvan]\r\nNederlands1=Versie 1.9\r\n";
// The exact text the check sends through its message signal when a download fails.
const std::string kFailure = "Automatische update niet gelukt\nAls u deze melding vaker krijgt\n"
                             "kunt u updatecontrole uitscahakelen bij de instellingen";

class UpdateCheckTest : public ::testing::Test {
protected:
    // Each test starts from the same state: icons written, config.ini pointing the check at the
    // local server, Dutch as language and a check every 7 days, so the next date comes out
    // 17-06-2009 from the clock's 10 June.
    void SetUp() override
    {
        // Without the icons the check stops before the pop-up, as the missing-icon tests show.
        ASSERT_TRUE(writePopupIcons(folder));
        folder.write("config.ini", "[maker]\r\nsite=" + server.site().toStdString() + "\r\n");
        settings.language = "Nederlands";
        settings.updateDays = 7;
        QObject::connect(&check, &UpdateCheck::message, [this](const QString &text) { messages.push_back(text.toStdString()); });
        QObject::connect(&check, &UpdateCheck::showPopup, [this](const PopupContent &content) { popups.push_back(content); });
    }

    // Runs one check to its end.
    void runCheck()
    {
        check.BitBtn2Click();
        // BitBtn2Click returns while the check still runs on the event loop, so the test waits for
        // finished; 20 seconds bounds a check that hangs.
        ASSERT_TRUE(test::waitForSignal(&check, &UpdateCheck::finished, 20000));
    }

    std::string config(const char *section, const char *key) const
    {
        // Reads config.ini from disk each time, so it sees what the check wrote; a missing key
        // gives "(none)".
        return IniFile::load(folder.file("config.ini")).readString(section, key, "(none)");
    }

    // Members are built in declaration order: the application comes first, and check is declared
    // after the members it is built from.
    QCoreApplication &application = test::application(); // before any network object
    TempFolder folder;
    HttpTestServer server;
    SettingsModel settings;
    LanguageTexts texts;
    // A fixed now of 10 June 2009, 14:30: progdat and walldat become 10-06-2009 and datum that day
    // plus 7.
    ManualClock clock{QDateTime(QDate(2009, 6, 10), QTime(14, 30))};
    ProgramFolder programFolder{folder.path()};
    LoadedFiles loaded{true, true, true}; // as after a whole start
    UpdateCheck check{programFolder, settings, loaded, texts, clock};
    std::vector<std::string> messages;
    std::vector<PopupContent> popups;
};

TEST_F(UpdateCheckTest, CompleteCheckFileFillsThePopupAndWritesTheDates)
{
    server.answer("/tolvan/check.dat", {200, kCheckFile});
    runCheck();

    EXPECT_TRUE(messages.empty());
    // One request only, the answer stored byte for byte and no check.dat.part left over.
    EXPECT_EQ(server.paths(), std::vector<QByteArray>{"/tolvan/check.dat"});
    EXPECT_EQ(folder.read("check.dat"), kCheckFile.toStdString());
    EXPECT_FALSE(folder.exists("check.dat.part"));
    EXPECT_EQ(config("update", "datum"), "17-06-2009");
    EXPECT_EQ(config("update", "progdat"), "10-06-2009");
    EXPECT_EQ(config("update", "walldat"), "10-06-2009");
    ASSERT_EQ(popups.size(), 1u);
    const PopupContent &popup = popups[0];
    EXPECT_EQ(popup.versionIcon.size(), QSize(32, 32));
    EXPECT_EQ(popup.picturesIcon.size(), QSize(32, 32));
    EXPECT_EQ(popup.version, (CheckLines{"Versie 2.0", "Nu te downloaden", "https://example.nl/nl/versie"}));
    EXPECT_EQ(popup.pictures, (CheckLines{"Zomer", "Twaalf nieuwe", "https://example.nl/nl/zomer"}));
}

TEST_F(UpdateCheckTest, LanguageAndChoicesDecideTheLines)
{
    const QByteArray withoutPictures = kCheckFile.left(kCheckFile.indexOf("[wallpapers]"));
    server.answer("/tolvan/check.dat", {200, withoutPictures});

    // A language other than Nederlands gets the English version keys, and the missing pictures
    // section falls back to a link on the configured site.
    settings.language = "Deutsch";
    runCheck();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].version, (CheckLines{"Version 2.0", "Download now", "https://example.nl/en/version"}));
    EXPECT_EQ(popups[0].pictures,
              (CheckLines{"Nieuwe Afbeeldingen", "Ga naar site", server.site().toStdString() + "tolvan/"}));

    // Both choices off: still downloaded, dated and shown, with icons and no lines.
    settings.checkVersion = false;
    settings.checkPictures = false;
    // Thirty December plus 7 days crosses the year: datum becomes 06-01-2010.
    clock.set(QDateTime(QDate(2009, 12, 30), QTime(9, 0)));
    runCheck();
    EXPECT_EQ(server.requests(), 2);
    ASSERT_EQ(popups.size(), 2u);
    // With both choices off the pop-up carries no lines, yet the file was fetched again and the
    // icons still loaded.
    EXPECT_FALSE(popups[1].version);
    EXPECT_FALSE(popups[1].pictures);
    EXPECT_FALSE(popups[1].versionIcon.isNull());
    EXPECT_EQ(config("update", "datum"), "06-01-2010");
    EXPECT_EQ(config("update", "progdat"), "30-12-2009");
    EXPECT_TRUE(messages.empty());
}

TEST_F(UpdateCheckTest, FailedDownloadWithoutEarlierFileEndsAfterTheMessage)
{
    server.answer("/tolvan/check.dat", {404, "<html><body>Not Found</body></html>"});
    runCheck();
    EXPECT_EQ(messages, std::vector<std::string>{kFailure});
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(folder.exists("check.dat"));
    // datum is written though nothing arrived, while progdat stays unwritten.
    EXPECT_EQ(config("update", "datum"), "17-06-2009") << "a failed check postpones the next one too";
    EXPECT_EQ(config("update", "progdat"), "(none)");
}

// Every failing answer: the message, then the pop-up with the earlier file's texts,
// and the earlier file byte for byte as it was.
TEST_F(UpdateCheckTest, FailedDownloadsKeepTheEarlierFile)
{
    // Shortened so the silent server of the "never answers" case fails after 400 ms.
    check.setStallTimeout(std::chrono::milliseconds(400));
    const QByteArray tenMegabytes(10 * 1024 * 1024, 'a');
    struct Case {
        const char *name;
        HttpTestServer::Answer answer;
    };
    // Error statuses, answers over 64 KiB whether streamed or announced, a cut or silent
    // connection, and redirects to a non-web scheme or to nowhere all have to fail alike.
    const Case cases[] = {
        {"404", {404, "<html><body>Not Found</body></html>"}},
        {"server error page", {500, "<!DOCTYPE html><html><body>[tolvan]\nNederlands1=Kapot</body></html>"}},
        {"no content", {204, ""}},
        {"10 MB streamed", {200, tenMegabytes, Kind::WithoutLength}},
        {"10 MB announced", {200, tenMegabytes}},
        {"just over 64 KiB", {200, QByteArray(64 * 1024 + 1, '\n'), Kind::WithoutLength}},
        {"cut connection", {200, kCheckFile, Kind::Cut}},
        {"never answers", {200, kCheckFile, Kind::Silent}},
        {"redirect to a file", HttpTestServer::redirect("file:///etc/passwd")},
        {"redirect to ftp", HttpTestServer::redirect("ftp://127.0.0.1/check.dat", 301)},
        {"redirect without target", HttpTestServer::redirect("")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the earlier file and empty records, so no case passes on another's
        // leftovers.
        folder.write("check.dat", kEarlierFile);
        messages.clear();
        popups.clear();
        server.answer("/tolvan/check.dat", c.answer);
        runCheck();
        EXPECT_EQ(messages, std::vector<std::string>{kFailure});
        EXPECT_EQ(folder.read("check.dat"), kEarlierFile);
        EXPECT_FALSE(folder.exists("check.dat.part"));
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].version->first, "Versie 1.9");
        EXPECT_EQ(popups[0].version->second, "Download");
    }
}

TEST_F(UpdateCheckTest, AnAnswerThatIsNoCheckFileGivesTheFallbacks)
{
    const CheckLines version{"Nieuwe versie", "Download", server.site().toStdString() + "tolvan/"};
    // Answers that arrive whole but are no ini file: an HTML page mentioning [tolvan], and PNG
    // bytes given an explicit length of 36 so their zero bytes stay in.
    const QByteArray answers[] = {
        "<!DOCTYPE html><html><body><h1>Welkom</h1>[tolvan]</body></html>",
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[tolvan\n=\nNederlands1\0=x", 36),
    };
    for (const QByteArray &answer : answers) {
        popups.clear();
        server.answer("/tolvan/check.dat", {200, answer});
        runCheck();
        EXPECT_TRUE(messages.empty());
        // No failure is reported: the answer is stored as it came and the pop-up falls back to the
        // default lines.
        EXPECT_EQ(folder.read("check.dat"), answer.toStdString());
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].version, version);
        EXPECT_EQ(popups[0].pictures->first, "Nieuwe Afbeeldingen");
    }
}

TEST_F(UpdateCheckTest, AnAnswerOfExactly64KiBIsKept)
{
    QByteArray largest = kCheckFile;
    // Padded with newlines to exactly 65536 bytes, one fewer than the failing case above, so 64
    // KiB itself is within the limit.
    largest.append(64 * 1024 - largest.size(), '\n');
    server.answer("/tolvan/check.dat", {200, largest, Kind::WithoutLength});
    runCheck();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(folder.read("check.dat"), largest.toStdString());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].version->first, "Versie 2.0");
}

TEST_F(UpdateCheckTest, RedirectsAreFollowedFiveTimesAtMost)
{
    // check.dat leads through hop1, hop2, hop3 and hop4 to final: five redirects, the last one
    // absolute with status 307, six requests in all.
    server.answer("/tolvan/check.dat", HttpTestServer::redirect("/hop1"));
    for (int hop = 1; hop <= 3; ++hop)
        server.answer("/hop" + QByteArray::number(hop), HttpTestServer::redirect("/hop" + QByteArray::number(hop + 1)));
    server.answer("/hop4", HttpTestServer::redirect(server.site() + "final", 307));
    server.answer("/final", {200, kCheckFile});
    runCheck();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(server.requests(), 6);
    EXPECT_EQ(server.paths().back(), "/final");
    EXPECT_EQ(folder.read("check.dat"), kCheckFile.toStdString());

    // A sixth redirect is one too many: it is not followed.
    server.answer("/hop4", HttpTestServer::redirect("/hop5"));
    // hop4 now leads to hop5, which leads on to final, six redirects in all; the sixth is refused,
    // so /hop5 is the last path asked and the earlier file stays.
    server.answer("/hop5", HttpTestServer::redirect("/final"));
    folder.write("check.dat", kEarlierFile);
    runCheck();
    EXPECT_EQ(messages, std::vector<std::string>{kFailure});
    EXPECT_EQ(server.paths().back(), "/hop5");
    EXPECT_EQ(folder.read("check.dat"), kEarlierFile);
}

// A server that keeps sending a byte now and then never trips the stall limit; the
// deadline of the whole download ends it (shortened here from its 60 seconds).
TEST_F(UpdateCheckTest, ADrippingServerIsCutOffAtTheDeadline)
{
    // The real limits: 60 seconds for the whole download and 30 seconds without a byte.
    EXPECT_EQ(CheckDownload::kDeadline, std::chrono::seconds(60));
    EXPECT_EQ(CheckDownload::kStallTimeout, std::chrono::seconds(30));
    HttpTestServer::Answer drip{200, kCheckFile, Kind::Drip};
    // A byte every 200 ms keeps the stall limit from firing, so only the deadline can end this
    // download.
    drip.dripMs = 200; // the whole file would take over a minute and a half
    server.answer("/tolvan/check.dat", drip);
    folder.write("check.dat", kEarlierFile);
    check.setDeadline(std::chrono::milliseconds(1500));

    // This local timer hides the fixture's ManualClock, also named clock, for the rest of the
    // test; it measures real time.
    QElapsedTimer clock;
    clock.start();
    runCheck();
    // 15 seconds lies well above the 1.5-second deadline and far below what the whole drip would
    // take.
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(messages, std::vector<std::string>{kFailure});
    EXPECT_EQ(folder.read("check.dat"), kEarlierFile);
    EXPECT_FALSE(folder.exists("check.dat.part"));

    // The deadline counts each check anew: a prompt answer after it is kept.
    server.answer("/tolvan/check.dat", {200, kCheckFile});
    messages.clear();
    runCheck();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(folder.read("check.dat"), kCheckFile.toStdString());
}

// A certificate for 127.0.0.1 and its key, made by openssl for this test.
struct TestCertificate {
    QByteArray certificate;
    QByteArray key;
};

std::optional<TestCertificate> makeCertificate(const TempFolder &folder)
{
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                              "-keyout", QString::fromStdString(folder.file("key.pem")), "-out",
                              QString::fromStdString(folder.file("cert.pem"))});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return std::nullopt;
    return TestCertificate{QByteArray::fromStdString(folder.read("cert.pem")), QByteArray::fromStdString(folder.read("key.pem"))};
}

// The test's certificate is trusted while the object lives.
class TrustedCertificate {
public:
    // Keeps the current default SSL configuration, adds the test's certificate as a trusted
    // authority and makes that the default; the destructor restores the kept configuration, so
    // later tests see no change.
    explicit TrustedCertificate(const QByteArray &pem) : before_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = before_;
        trusting.addCaCertificates(QSslCertificate::fromData(pem, QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(before_); }

private:
    QSslConfiguration before_;
};

TEST_F(UpdateCheckTest, AnHttpsSiteIsNeverLeftForPlainHttp)
{
    TempFolder keys;
    const auto pem = makeCertificate(keys);
    ASSERT_TRUE(pem) << "openssl (scripts/install-deps) makes the test's certificate";
    // Declared before the secure server and the checks so the trust is in place when the check
    // connects, and it lasts to the end of the test.
    const TrustedCertificate trust(pem->certificate);
    HttpTestServer secure(pem->certificate, pem->key);
    folder.write("config.ini", "[maker]\r\nsite=" + secure.site().toStdString() + "\r\n");

    // https to https is followed, which shows the secure server works.
    secure.answer("/tolvan/check.dat", HttpTestServer::redirect(secure.site() + "final"));
    secure.answer("/final", {200, kCheckFile});
    runCheck();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(secure.paths(), (std::vector<QByteArray>{"/tolvan/check.dat", "/final"}));
    EXPECT_EQ(folder.read("check.dat"), kCheckFile.toStdString());

    // Down to plain http, directly or after a hop: refused, nothing asked there.
    server.answer("/tolvan/check.dat", {200, "[tolvan]\r\nNederlands1=Vervalst\r\n"});
    // Two ways down to plain http: a direct redirect, and a redirect to /hop on the secure server,
    // which then sends a 301 to the plain server's forged file.
    for (const QByteArray &target : {server.site() + "tolvan/check.dat", secure.site() + "hop"}) {
        SCOPED_TRACE(target.toStdString());
        secure.answer("/tolvan/check.dat", HttpTestServer::redirect(target));
        secure.answer("/hop", HttpTestServer::redirect(server.site() + "tolvan/check.dat", 301));
        messages.clear();
        popups.clear();
        runCheck();
        EXPECT_EQ(messages, std::vector<std::string>{kFailure});
        // No request on the plain server shows the refusal comes before any connection there, and
        // the check.dat from the first https check stays.
        EXPECT_EQ(server.requests(), 0);
        EXPECT_EQ(folder.read("check.dat"), kCheckFile.toStdString());
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].version->first, "Versie 2.0");
    }
}

TEST_F(UpdateCheckTest, HangingServerLeavesTheEventLoopTurningAndStartsNoSecondDownload)
{
    // The server never answers; a 1.5-second stall limit ends the wait.
    server.answer("/tolvan/check.dat", {200, kCheckFile, Kind::Silent});
    check.setStallTimeout(std::chrono::milliseconds(1500));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms ticker counts how often the event loop turns while the check waits; over about 1.5
    // seconds far more than 10 ticks are expected.
    ticker.start(20);

    check.BitBtn2Click();
    EXPECT_TRUE(check.isRunning());
    // datum is written as soon as the check starts, before the server has sent anything.
    EXPECT_EQ(config("update", "datum"), "17-06-2009") << "written before anything is downloaded";
    test::spin(300);
    // A second press and the start-up timer's slot both arrive while the first check runs;
    // server.requests() staying at 1 shows both are ignored.
    check.BitBtn2Click(); // a second press while the first check waits
    check.Timer3Timer();
    ASSERT_TRUE(test::waitForSignal(&check, &UpdateCheck::finished, 20000));

    EXPECT_GT(ticks, 10) << "the window's thread went on while the server kept silent";
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{kFailure});
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(check.isRunning());
    // A short spin after finished gives any late signal from the ignored calls a chance to show.
    test::spin(100);
    EXPECT_EQ(messages.size(), 1u) << "the ignored presses left nothing behind";
}

TEST_F(UpdateCheckTest, MissingIconEndsTheCheckBeforeThePopup)
{
    server.answer("/tolvan/check.dat", {200, kCheckFile});
    // Removing one icon that SetUp wrote makes the check stop after the download.
    std::filesystem::remove(folder.file("graph/Dog32.png"));
    runCheck();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("graph/Dog32.png"), std::string::npos) << messages[0];
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(config("update", "datum"), "17-06-2009");
    EXPECT_EQ(config("update", "progdat"), "(none)");
}

// The same in each shipped language: the window's language, with the file's path in place.
TEST_F(UpdateCheckTest, AMissingIconIsToldInTheChosenLanguage)
{
    server.answer("/tolvan/check.dat", {200, kCheckFile});
    const std::string icon = folder.file("graph/Dog32.png");
    std::filesystem::remove(icon);
    const std::pair<const char *, std::string> cases[] = {
        {"Nederlands", "Het bestand \"" + icon + "\" kan niet worden gelezen."},
        {"English", "The file \"" + icon + "\" cannot be read."},
        {"Espa\xc3\xb1ol", "No se puede leer el archivo \"" + icon + "\"."},
    };
    for (const auto &[language, expected] : cases) {
        SCOPED_TRACE(language);
        // Swaps the window's language texts before each run; the message is built from them with
        // the icon's full path in quotes.
        texts = shippedLanguage(language);
        messages.clear();
        runCheck();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], expected);
        EXPECT_TRUE(popups.empty());
    }
}

TEST_F(UpdateCheckTest, SiteSettingAndStartUpDecision)
{
    // Without the setting the maker's own site is asked; a site that is no web
    // address is never asked and fails like a download.
    folder.write("config.ini", "[maker]\r\nsite=file:///etc/\r\n");
    // config.ini now names a file: site, so the check asks nothing, stores nothing and reports the
    // usual failure.
    runCheck();
    EXPECT_EQ(messages, std::vector<std::string>{kFailure});
    EXPECT_FALSE(folder.exists("check.dat"));
    EXPECT_EQ(server.requests(), 0);

    // A site without its closing "/" still gets the path after one.
    folder.write("config.ini", "[maker]\r\nsite=" + server.site().chopped(1).toStdString() + "\r\n");
    // The site was written without its closing slash, chopped(1) having dropped it, yet the
    // request still goes to /tolvan/check.dat.
    server.answer("/tolvan/check.dat", {200, kCheckFile});
    runCheck();
    EXPECT_EQ(server.paths().back(), "/tolvan/check.dat");

    // The clock stays at 10 June 2009, 14:30: a stored date of 11 June is not yet past, so the
    // start-up timer is not armed.
    settings.updateDate = "11-06-2009";
    check.armAtStartUp();
    EXPECT_FALSE(check.Timer3->isActive());
    // Midnight of 10 June has passed, so armAtStartUp starts Timer3 with a 20000 ms interval.
    settings.updateDate = "10-06-2009";
    check.armAtStartUp();
    EXPECT_TRUE(check.Timer3->isActive());
    EXPECT_EQ(check.Timer3->interval(), 20000);

    // When it fires (its twenty seconds shortened here) the check runs once.
    const int before = server.requests();
    // Restarted at 10 ms the timer fires almost at once; afterwards it is inactive and 50 more ms
    // of spinning bring no second request.
    check.Timer3->start(10);
    ASSERT_TRUE(test::waitForSignal(&check, &UpdateCheck::finished, 20000));
    EXPECT_FALSE(check.Timer3->isActive());
    EXPECT_EQ(server.requests(), before + 1);
    test::spin(50);
    EXPECT_EQ(server.requests(), before + 1);
}

} // namespace
} // namespace tolvan
