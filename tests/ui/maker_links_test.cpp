// The recommendation mail, the contact mail and the site links, against stand-ins for
// xdg-email and xdg-open placed first on PATH that record the arguments they get.

#include "core/program_folder.h"
#include "dialog_answer.h"
#include "platform/link_opener.h"
#include "platform/mail_sender.h"
#include "ui/info_page.h"
#include "ui/main_window.h"
#include "ui/tray_icon_controller.h"
#include "ui/tray_menu.h"
#include "unit/temp_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

using namespace tolvan;

namespace {

using Call = std::vector<std::string>;

// A folder put first on PATH with recording stand-ins for xdg-email and xdg-open.
// Each call appends its arguments, each ended by a NUL, and a record separator.
class DesktopStubs {
public:
    explicit DesktopStubs(int mailExitCode = 0, bool withMail = true) : oldPath_(qgetenv("PATH"))
    {
        // One file a call, written whole and then renamed: calls may run at the same time.
        const std::string script = "#!/bin/sh\ncall=\"" + bin_.path() + "$(basename \"$0\").$$\"\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$call.part\"\n"
                                   "mv \"$call.part\" \"$call.call\"\nexit ";
        // xdg-email exits with mailExitCode, letting a test make it fail; xdg-open always exits
        // with 0.
        if (withMail)
            install("xdg-email", script + std::to_string(mailExitCode) + "\n");
        install("xdg-open", script + "0\n");
        qputenv("PATH", QByteArray::fromStdString(bin_.path()) + ":" + oldPath_);
    }
    ~DesktopStubs() { qputenv("PATH", oldPath_); }

    // The recorded calls of a stand-in, in sorted order, once `count` of them have arrived
    // or the deadline has passed.
    std::vector<Call> calls(const std::string &program, std::size_t count = 1, int deadlineSeconds = 20) const
    {
        // Polls until at least `count` calls are recorded or the deadline passes. It returns
        // whatever it found, so callers check the size themselves. Pumping events and sleeping
        // between polls lets the program start its processes and handle their results.
        std::vector<Call> calls;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
        while (true) {
            calls = recorded(program);
            if (calls.size() >= count || std::chrono::steady_clock::now() > end)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        return calls;
    }

private:
    void install(const std::string &name, const std::string &script) const
    {
        bin_.write(name, script);
        ::chmod(bin_.file(name).c_str(), 0755);
    }
    // Only .call files are read, never .part files. Since every argument ends in a NUL, the loop
    // takes them all, e.g. "--utf8\0x\0" gives {"--utf8", "x"}. The calls are sorted, so the order
    // of the process-id file names does not matter.
    std::vector<Call> recorded(const std::string &program) const
    {
        std::vector<Call> calls;
        const QStringList files = QDir(QString::fromStdString(bin_.path()))
                                      .entryList({QString::fromStdString(program) + ".*.call"}, QDir::Files);
        for (const QString &file : files) {
            const std::string bytes = bin_.read(file.toStdString());
            Call call;
            for (std::size_t a = 0, z; (z = bytes.find('\0', a)) != std::string::npos; a = z + 1)
                call.push_back(bytes.substr(a, z - a));
            calls.push_back(call);
        }
        std::sort(calls.begin(), calls.end());
        return calls;
    }

    TempFolder bin_;
    QByteArray oldPath_;
};

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Writes the config first, then builds and creates the window, so FormCreate reads that config.
struct Started {
    TempFolder folder;
    std::unique_ptr<TForm1> window;
    explicit Started(const std::string &config)
    {
        folder.write("config.ini", config);
        window = std::make_unique<TForm1>(ProgramFolder(folder.path()));
        window->FormCreate();
    }
};

// The site and mail address that the link tests expect to see handed to the desktop.
const char *kMaker = "[maker]\r\nsite=http://127.0.0.1:9/\r\nmail=someone@example.org\r\n";

} // namespace

// Each language gives one xdg-email call with no recipient. The subject has two blanks before the
// version, and the body starts with "Tolvan" and a blank line. Spanish uses the English opening
// and the link with lang=en; only Dutch uses the plain link.
TEST(MakerLinks, RecommendationMailIsDutchOnlyForNederlandsWithTwoBlanksBeforeTheVersion)
{
    const struct {
        const char *language;
        const char *opening;
        const char *link;
    } cases[] = {{"Nederlands", "Bent u het ook zat", "http://127.0.0.1:9/tolvan/\r\n"},
                 {"English", "Are you tired", "http://127.0.0.1:9/tolvan/index.php?lang=en\r\n"},
                 {"Español", "Are you tired", "http://127.0.0.1:9/tolvan/index.php?lang=en\r\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        DesktopStubs stubs;
        Started program(std::string(kMaker) + "[taal]\r\ntaal=" + c.language + "\r\n");
        program.window->Button6->click();
        const std::vector<Call> calls = stubs.calls("xdg-email");
        ASSERT_EQ(calls.size(), 1u);
        const Call &call = calls[0];
        ASSERT_EQ(call.size(), 5u) << "no recipient, no attachment";
        EXPECT_EQ(call[0], "--utf8");
        EXPECT_EQ(call[1], "--subject");
        EXPECT_EQ(call[2], "Tolvan  1.0.0");
        EXPECT_EQ(call[3], "--body");
        const std::string &body = call[4];
        EXPECT_EQ(body.rfind("Tolvan\r\n\r\n", 0), 0u) << body;
        EXPECT_NE(body.find(c.opening), std::string::npos) << body;
        EXPECT_NE(body.find(c.link), std::string::npos) << body;
        // Without any "\n\n" in the body, no line is ended by a bare LF.
        EXPECT_EQ(body.find("\n\n"), std::string::npos) << "lines end in CR LF";
    }
}

TEST(MakerLinks, MailFieldsArriveAsSeparateArgumentsWithAttachmentsNumberedWithoutGaps)
{
    DesktopStubs stubs;
    MailSender sender;
    const std::string oddPath = "/tmp/my \"holiday\" $(id) picture's.jpg";
    sender.SendMapiMail({{"to", "friend@example.org"},
                         {"subject", "Hi; `rm -rf` & more"},
                         {"body", "line 1\r\nline 2 $HOME"},
                         {"attachment0", oddPath},
                         {"attachment2", "/tmp/never.jpg"}});
    const std::vector<Call> calls = stubs.calls("xdg-email");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{"--utf8", "--subject", "Hi; `rm -rf` & more", "--body", "line 1\r\nline 2 $HOME",
                              "--attach", oddPath, "friend@example.org"}));

    // A recipient that starts with "-" is dropped, so it cannot be read as an option.
    EXPECT_EQ(MailSender::arguments({{"to", "--help"}, {"subject", "x"}}),
              (QStringList{"--utf8", "--subject", "x"}))
        << "a recipient that looks like an option is left out";
    // Without attachment0 no attachment is added at all.
    EXPECT_EQ(MailSender::arguments({{"attachment1", "/tmp/a.jpg"}}), QStringList{"--utf8"})
        << "the list starts at number 0";
}

TEST(MakerLinks, NoMailProgramShowsTheFixedError)
{
    const struct {
        const char *name;
        int exitCode;
        bool installed;
    } cases[] = {{"xdg-email fails", 3, true}, {"xdg-email missing", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesktopStubs stubs(c.exitCode, c.installed);
        if (!c.installed)
            qputenv("PATH", "/nonexistent");
        Started program(kMaker);
        DialogAnswer answer("OK");
        program.window->Button6->click();
        // The box may appear only after the mail program has ended, so events are pumped for up to
        // 20 seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer.answered && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(answer.title, "Error");
        EXPECT_EQ(answer.text, "Error while trying to send email");
    }
}

// Four links are clicked: mail, site label, site button and tray item. After sorting, the three
// http calls come before the mailto call, because 'h' sorts before 'm'.
TEST(MakerLinks, ContactAndSiteLinksOpenTheMakersAddresses)
{
    DesktopStubs stubs;
    Started program(kMaker);
    TForm1 &window = *program.window;
    EXPECT_EQ(window.TabSheet5->Label8->text(), "http://127.0.0.1:9/");
    EXPECT_EQ(window.TabSheet5->Label7->text(), "someone@example.org");

    click(window.TabSheet5->Label7);
    click(window.TabSheet5->Label8);
    window.Button4->click();
    window.tray().PopupMenu1->Kijkopdesitenaarnieuweafbeeldingen1->trigger();
    const std::vector<Call> calls = stubs.calls("xdg-open", 4);
    ASSERT_EQ(calls.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(calls[i], Call{"http://127.0.0.1:9/tolvan/"}) << "all site links open the same address";
    EXPECT_EQ(calls[3], Call{"mailto:someone@example.org?subject=Mail%20via%20Tolvan"});
}

// A site address with the file scheme must start nothing, while the mail link still works.
TEST(MakerLinks, OnlyWebAndMailAddressesAreHandedToTheDesktop)
{
    DesktopStubs stubs;
    Started program("[maker]\r\nsite=file:///etc/\r\nmail=someone@example.org\r\n");
    program.window->Button4->click(); // refused: not a web address
    click(program.window->TabSheet5->Label7);
    // A refused link starts nothing; had it started, its call would be here by now.
    const std::vector<Call> calls = stubs.calls("xdg-open", 2, 3);
    ASSERT_EQ(calls.size(), 1u) << "only the mail link was opened";
    EXPECT_EQ(calls[0][0].rfind("mailto:", 0), 0u);

    // Other schemes, a bare path, an option-like string, an address without a host and an empty
    // string are all refused.
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "-e", "smb://host/x",
                                "http://", ""})
        EXPECT_FALSE(LinkOpener::isOpenable(QString::fromLatin1(address))) << address;
    // The scheme is matched regardless of case, and mailto with a query is accepted.
    for (const char *address : {"http://example.org/tolvan/", "HTTPS://example.org/", "mailto:a@b.c?subject=x"})
        EXPECT_TRUE(LinkOpener::isOpenable(QString::fromLatin1(address))) << address;
}
