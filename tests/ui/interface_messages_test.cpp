// The window's own messages (section Meldingen) as a user of each shipped language reads them:
// each key's text in that language with its values in place, and the real places that show
// them (files dropped on the window, the own-collection dialog, the mail and contact links)
// showing exactly that text.

#include "collections_fixture.h"
#include "dialog_answer.h"
#include "texts/message.h"
#include "texts/text_codec.h"
#include "ui/collections_controller.h"
#include "ui/info_page.h"
#include "ui/own_collection_dialog.h"
#include "unit/scoped_env.h"
#include "unit/shipped_language.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include <sys/stat.h>

// Failures show the texts themselves.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace tolvan;
using namespace collections_test;

namespace {

// A key with sample values and what each language shows for it: Nederlands, English, Español.
struct Shown {
    // The message key whose text is rendered; languageKey gives its section and key name for the
    // trace and the coverage check.
    Text key;
    // Sample values put into the text's placeholders in order, e.g. 901 and 999 for the range of
    // used collection numbers; an empty list means a text without placeholders.
    std::vector<Message> values;
    // Indexed by the position in kShippedLanguages, so the test that loops over a language index
    // and this table must keep the same order.
    const char *texts[3]; // UTF-8
};

// Every key of section Meldingen must have a row here, or the first test fails for it. The first
// six keys read the same in the Dutch and English columns, so for them only the Spanish column can
// differ from the Dutch text.
const Shown kShown[] = {
    {Text::Meldingen_ProgrammamapNietVerwijderd,
     {},
     {"Program folder could not be deleted", "Program folder could not be deleted",
      "No se pudo eliminar la carpeta del programa"}},
    {Text::Meldingen_AddonMailOnderwerp,
     {},
     {"Tolvan Add-on Mail", "Tolvan Add-on Mail", "Correo sobre un complemento de Tolvan"}},
    {Text::Meldingen_MailFoutTitel, {}, {"Error", "Error", "Error"}},
    {Text::Meldingen_MailFout,
     {},
     {"Error while trying to send email", "Error while trying to send email",
      "Error al intentar enviar el correo electr\u00f3nico"}},
    {Text::Meldingen_ContactMailOnderwerp, {}, {"Mail via Tolvan", "Mail via Tolvan", "Correo desde Tolvan"}},
    {Text::Meldingen_MapKiezen, {}, {"Select a folder", "Select a folder", "Seleccione una carpeta"}},
    {Text::Meldingen_CollectienummersOp,
     {Message::number(901), Message::number(999)},
     {"Er kan geen nieuwe collectie worden gemaakt: alle collectienummers van 901 tot en met 999 zijn al in gebruik.",
      "No new collection can be made: all collection numbers from 901 to 999 are already in use.",
      "No se puede crear ninguna colecci\u00f3n nueva: todos los n\u00fameros de colecci\u00f3n del 901 al 999 ya "
      "est\u00e1n en uso."}},
    {Text::Meldingen_CollectienaamBestaatAl,
     {},
     {"Deze collectienaam bestaat al", "A collection with this name already exists",
      "Ya existe una colecci\u00f3n con este nombre"}},
    {Text::Meldingen_GeenGelinkteCollectie,
     {},
     {"De gekozen collectie is geen gelinkte collectie; kies eerst de collectie die u wilt wijzigen.",
      "The chosen collection is not a linked collection; first choose the collection you want to change.",
      "La colecci\u00f3n elegida no es una colecci\u00f3n vinculada; elija primero la colecci\u00f3n que desea "
      "modificar."}},
    {Text::Meldingen_MapnaamVeranderen,
     {},
     {"Weet u zeker dat u de mapnaam wilt veranderen", "Are you sure you want to change the folder name?",
      "\u00bfSeguro que desea cambiar el nombre de la carpeta?"}},
    {Text::Meldingen_GelinkteAfbeeldingenWeg,
     {},
     {"Alle gelinkte afbeeldingen worden verwijdert", "All linked pictures will be removed",
      "Se eliminar\u00e1n todas las im\u00e1genes vinculadas"}},
    {Text::Meldingen_DagVol,
     {Message::number(9997), Message::number(3)},
     {"Er zijn 9997 afbeeldingen toegevoegd; 3 andere zijn niet toegevoegd, omdat een collectie op \u00e9\u00e9n dag "
      "ten hoogste 9997 nieuwe afbeeldingen kan krijgen.",
      "9997 pictures were added; 3 others were not, because a collection can get at most 9997 new pictures in one "
      "day.",
      "Se han a\u00f1adido 9997 im\u00e1genes; otras 3 no se han a\u00f1adido, porque una colecci\u00f3n puede "
      "recibir como m\u00e1ximo 9997 im\u00e1genes nuevas en un mismo d\u00eda."}},
    {Text::Meldingen_MapOnleesbaar,
     {Message::plain("/media/foto's")},
     {"De map \"/media/foto's\" bestaat niet of kan niet worden gelezen; er zijn geen afbeeldingen uit toegevoegd.",
      "The folder \"/media/foto's\" does not exist or cannot be read; no pictures were added from it.",
      "La carpeta \"/media/foto's\" no existe o no se puede leer; no se ha a\u00f1adido ninguna imagen de ella."}},
    {Text::Meldingen_GeenBestanden,
     {Message::number(2)},
     {"2 item(s) met de naam van een afbeelding zijn geen bestand (een map, een named pipe, een apparaat of een link "
      "die naar zichzelf verwijst) en zijn niet toegevoegd.",
      "2 item(s) named like a picture are not files (a folder, a named pipe, a device or a link that points to "
      "itself) and were not added.",
      "2 elemento(s) con nombre de imagen no son archivos (una carpeta, una tuber\u00eda con nombre, un dispositivo "
      "o un enlace que apunta a s\u00ed mismo) y no se han a\u00f1adido."}},
    {Text::Meldingen_NamenMetPuntkomma,
     {Message::number(4)},
     {"4 bestand(en) met een puntkomma (;) in de naam zijn niet toegevoegd.",
      "4 file(s) with a semicolon (;) in the name were not added.",
      "No se han a\u00f1adido 4 archivo(s) con un punto y coma (;) en el nombre."}},
    {Text::Meldingen_NaamMetPuntkomma,
     {Message::plain("/tmp/a;b.png")},
     {"Het bestand \"/tmp/a;b.png\" is niet toegevoegd: een naam met \";\" kan niet worden opgeslagen.",
      "The file \"/tmp/a;b.png\" was not added: a name with \";\" cannot be stored.",
      "El archivo \"/tmp/a;b.png\" no se ha a\u00f1adido: un nombre con \";\" no se puede guardar."}},
    {Text::Meldingen_BestandOnleesbaar,
     {Message::plain("/tmp/weg.jpg")},
     {"Het bestand \"/tmp/weg.jpg\" is niet toegevoegd: het is geen leesbaar bestand.",
      "The file \"/tmp/weg.jpg\" was not added: it is not a readable file.",
      "El archivo \"/tmp/weg.jpg\" no se ha a\u00f1adido: no es un archivo legible."}},
    {Text::Meldingen_VoorbeeldOnleesbaar,
     {Message::plain("/opt/tolvan/Presentatie.bmp")},
     {"Het bestand \"/opt/tolvan/Presentatie.bmp\" kan niet worden gelezen.",
      "The file \"/opt/tolvan/Presentatie.bmp\" cannot be read.",
      "No se puede leer el archivo \"/opt/tolvan/Presentatie.bmp\"."}},
    {Text::Meldingen_WisselmomentNietOpgeslagen,
     {Message::plain("/home/jan/.tolvan/config.ini")},
     {"Het volgende wisselmoment kan niet worden opgeslagen in \"/home/jan/.tolvan/config.ini\".",
      "The time of the next change cannot be saved in \"/home/jan/.tolvan/config.ini\".",
      "No se puede guardar en \"/home/jan/.tolvan/config.ini\" el momento del pr\u00f3ximo cambio."}},
};

// Reads the whole file as it is on disk; a file that cannot be opened gives an empty string rather
// than an error.
std::string readBytes(const std::string &path)
{
    // Binary mode keeps the CR LF line ends of the language file byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program folder that speaks `language` (its language file copied in): the drag-and-drop
// collections 901 to 999, every number of their kind taken, the first one current.
class SpeakingFolder : public PageFolder {
public:
    // The config starts with CR LF and selects the language in [taal]; [maker] gives a local site
    // address and a mail address, used by the mail and contact links.
    explicit SpeakingFolder(const std::string &language)
        : PageFolder(collections(), {},
                     "\r\n[taal]\r\ntaal=" + language + "\r\n[maker]\r\nsite=http://127.0.0.1:9/\r\nmail=jan@example.org")
    {
        // The copy keeps the language file's name plus ".lng", so the program can find it from the
        // name in the config. The "source" folder holds the files that the drop test puts on the
        // window.
        folder.write(language + ".lng",
                     readBytes(std::string(TOLVAN_SOURCE_DIR) + "/assets/lang/" + language + ".lng"));
        ::mkdir(folder.file("source").c_str(), 0700);
    }

private:
    // Builds one row for each number from 901 to 999, 99 rows in all, e.g. "1;905;C905;;" followed
    // by CR LF. The names C901 to C999 are what the dialog checks test against.
    static std::string collections()
    {
        std::string rows;
        // Because every number in this range is used, asking for a new collection gives the
        // message with 901 and 999 as its range.
        for (int number = 901; number <= 999; ++number)
            rows += "1;" + std::to_string(number) + ";C" + std::to_string(number) + ";;\r\n";
        return rows;
    }
};

// Drops the files on the window, as a file manager does.
void drop(QWidget *window, const std::vector<std::string> &paths)
{
    // The file URLs travel in MIME data, the same form a file manager uses for a drag.
    QMimeData data;
    QList<QUrl> urls;
    for (const auto &path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    // The enter event and the drop event use the same point, so the drop lands where the drag was
    // accepted.
    const QPoint where(300, 200);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    // An ASSERT in a void helper returns only from drop(): if the window refuses the drag, no drop
    // is sent and the calling test goes on to fail on the missing messages.
    ASSERT_TRUE(enter.isAccepted());
    // QDropEvent takes a floating-point position, so the point is converted.
    QDropEvent event(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &event);
}

// Pumps the event loop in slices of at most 50 ms for up to 20 seconds. It then asks done() once
// more, so a condition met right at the deadline still counts; the result is false only if it
// never became true.
template <typename Done>
bool waitFor(Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

// The texts themselves are checked here, against the fixed strings in kShown. The second test
// checks only that the window shows the same rendering for the right key and values.
TEST(InterfaceMessages, EachKeyReadsInTheChosenLanguageWithItsValuesInPlace)
{
    // Filled again on each language pass; inserting the same key twice leaves the set unchanged.
    std::set<Text> listed;
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(kShippedLanguages[language]);
        const LanguageTexts texts = shippedLanguage(kShippedLanguages[language]);
        for (const Shown &shown : kShown) {
            SCOPED_TRACE(languageKey(shown.key).key);
            // The expected strings are UTF-8, so they are decoded as UTF-8 before the comparison
            // with the rendered message.
            EXPECT_EQ(texts.render(Message(shown.key, shown.values)), QString::fromUtf8(shown.texts[language]));
            listed.insert(shown.key);
        }
    }
    // Walks every key up to Text::Count and keeps those whose section is "Meldingen", so a newly
    // added message key without a row in kShown is reported by name.
    for (int i = 0; i < static_cast<int>(Text::Count); ++i)
        if (std::string(languageKey(static_cast<Text>(i)).section) == "Meldingen")
            EXPECT_TRUE(listed.count(static_cast<Text>(i))) << languageKey(static_cast<Text>(i)).key << " not shown here";
}

// For each shipped language, a fresh program folder and window are driven through drops, the
// own-collection dialog, the folder browser and the mail button. Each message seen is compared
// with the rendering from that language's file.
TEST(InterfaceMessages, TheWindowShowsThemInTheChosenLanguage)
{
    for (const char *language : kShippedLanguages) {
        SCOPED_TRACE(language);
        const LanguageTexts texts = shippedLanguage(language);
        // Expected texts come from the same language file the window loads, so a wrong key or
        // wrong values in the window shows up as a mismatch in every language.
        const auto shown = [&texts](Text key, std::vector<Message> values = {}) {
            return texts.render(Message(key, std::move(values)));
        };
        // Each language gets its own folder and window, so collections created in one pass do not
        // carry over into the next.
        SpeakingFolder setup(language);
        const auto window = setup.start();

        // Files dropped on the window: a name that the tables cannot hold, a file that is gone.
        setup.picture("source/a;b.png", 20, 20);
        // The name with ";" is refused for its name even though the 20 by 20 picture exists.
        const std::string semicolon = setup.folder.file("source/a;b.png");
        // This file is never written, so it gives the unreadable-file message.
        const std::string gone = setup.folder.file("source/weg.jpg");
        {
            // Collects the texts of the message boxes shown while it exists. The expected order
            // follows the order in which the files were dropped.
            MessageAnswers answers;
            drop(window.get(), {semicolon, gone});
            EXPECT_EQ(answers.texts, (std::vector<QString>{
                                         shown(Text::Meldingen_NaamMetPuntkomma, {Message::plain(semicolon)}),
                                         shown(Text::Meldingen_BestandOnleesbaar, {Message::plain(gone)})}));
        }

        // The own-collection dialog over the window's collections.
        TForm2 dialog(window->collectionsPage(), window.get());
        // Opens the dialog in the given mode, fills the name (Edit1) and folder (Edit3) fields and
        // clicks Button1. Any question is answered with `button`, and the texts of all messages
        // shown are returned in order.
        const auto save = [&dialog](OwnCollectionMode mode, const QString &name, const QString &folder = {},
                                    const QString &button = {}) {
            dialog.open(mode);
            dialog.Edit1->setText(name);
            dialog.Edit3->setText(folder);
            MessageAnswers answers(button);
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            return answers.texts;
        };
        // C905 is one of the names made by SpeakingFolder, so the name is refused before any
        // number is looked for.
        EXPECT_EQ(save(OwnCollectionMode::Nieuw, "C905"),
                  std::vector<QString>{shown(Text::Meldingen_CollectienaamBestaatAl)});
        // The name is new, but every number from 901 to 999 is taken, so the message reports that
        // whole range.
        EXPECT_EQ(save(OwnCollectionMode::Nieuw, "Nog een"),
                  std::vector<QString>{
                      shown(Text::Meldingen_CollectienummersOp, {Message::number(901), Message::number(999)})});
        // C901, the current collection in SpeakingFolder, is not linked to a folder, so changing a
        // folder on it is refused.
        EXPECT_EQ(save(OwnCollectionMode::EditMap, "C901", "/tmp"),
                  std::vector<QString>{shown(Text::Meldingen_GeenGelinkteCollectie)});

        // This path is never created, so it is the same missing folder for every use below.
        const QString missing = QString::fromStdString(setup.folder.file("bestaat-niet"));
        // The missing folder is named in the message exactly as it was typed.
        EXPECT_EQ(save(OwnCollectionMode::NieuwMap, "Weg", missing),
                  std::vector<QString>{shown(Text::Meldingen_MapOnleesbaar, {Message::plain(missing)})});

        // A linked folder with a sub-folder named like a picture and a name the tables cannot hold.
        ::mkdir(setup.folder.file("Map").c_str(), 0700);
        ::mkdir(setup.folder.file("Map/Album.png").c_str(), 0700);
        // Map holds a sub-folder named like a picture and a file with ";" in its name. Each is
        // counted once, giving two messages in this order, each with count 1.
        setup.folder.write("Map/a;b.jpg", "x");
        // The collection "Schijf" linked to this folder becomes current, and the next step relies
        // on that.
        const QString map = QString::fromStdString(setup.folder.file("Map"));
        EXPECT_EQ(save(OwnCollectionMode::NieuwMap, "Schijf", map),
                  (std::vector<QString>{shown(Text::Meldingen_GeenBestanden, {Message::number(1)}),
                                        shown(Text::Meldingen_NamenMetPuntkomma, {Message::number(1)})}));

        // The new linked collection is current: another folder is asked about first (and refused).
        const QString no = displayText(texts[Text::OverigeSchermen_Knop2]);
        // Changing the folder of the current linked collection asks one question made of two texts
        // joined by a newline. Answering with the refusing button ends the save, so no other
        // message follows.
        EXPECT_EQ(save(OwnCollectionMode::EditMap, "Schijf", missing, no),
                  std::vector<QString>{shown(Text::Meldingen_MapnaamVeranderen) + "\n"
                                       + shown(Text::Meldingen_GelinkteAfbeeldingenWeg)});

        // The folder browser is replaced, so the test records the title it is asked with and opens
        // no real dialog.
        QString browseTitle;
        dialog.BrowseForFolder = [&browseTitle](QWidget *, const QString &title, const QString &) {
            browseTitle = title;
            // An empty result acts as a cancelled choice, leaving the dialog's fields unchanged.
            return QString();
        };
        dialog.open(OwnCollectionMode::NieuwMap);
        QTest::mouseClick(dialog.Button3, Qt::LeftButton);
        EXPECT_EQ(browseTitle, shown(Text::Meldingen_MapKiezen));
        // Hiding the dialog keeps it out of the way of the message box that the mail button shows
        // next.
        dialog.hide();

        // The recommendation mail without a mail program.
        {
            // With PATH set to a folder that does not exist, no mail program can be started for
            // this block, so the mail error is shown.
            ScopedEnv path("PATH", "/nonexistent");
            DialogAnswer answer("OK");
            window->Button6->click();
            // The error can appear after the click has returned, so events are pumped until the
            // answer is recorded.
            EXPECT_TRUE(waitFor([&answer] { return answer.answered; }));
            EXPECT_EQ(answer.title, shown(Text::Meldingen_MailFoutTitel));
            EXPECT_EQ(answer.text, shown(Text::Meldingen_MailFout));
        }
    }
}

// The contact link opens a mail to the maker whose subject is in the chosen language.
TEST(InterfaceMessages, TheContactMailsSubjectIsInTheChosenLanguage)
{
    // The expected subjects are the contact-subject texts of kShown with each space
    // percent-encoded, in the order of kShippedLanguages.
    const char *subjects[] = {"Mail%20via%20Tolvan", "Mail%20via%20Tolvan", "Correo%20desde%20Tolvan"};
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(kShippedLanguages[language]);
        SpeakingFolder setup(kShippedLanguages[language]);
        // xdg-open, first on PATH, writes down the address it is given.
        TempFolder bin;
        bin.write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + bin.file("opened.part") + "\"\nmv \""
                                  + bin.file("opened.part") + "\" \"" + bin.file("opened") + "\"\n");
        ::chmod(bin.file("xdg-open").c_str(), 0755);
        ScopedEnv path("PATH", bin.path() + ":" + std::string(std::getenv("PATH")));
        const auto window = setup.start();

        // Label7 on TabSheet5 is the contact link; the click must pass the mail address with the
        // subject to xdg-open.
        QTest::mouseClick(window->TabSheet5->Label7, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&bin] { return bin.exists("opened"); }));
        // The address has no body, only the maker's mail from SpeakingFolder's config and the
        // encoded subject.
        EXPECT_EQ(bin.read("opened"), std::string("mailto:jan@example.org?subject=") + subjects[language]);
    }
}
