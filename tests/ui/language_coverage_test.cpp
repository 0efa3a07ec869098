// After choosing English or Spanish no Dutch text may remain where the user looks: the
// window on every tab, the tray menu and the other menus, the own-collection dialog in
// each of its modes, and every held text of the dialogs and message boxes. Each language
// is loaded from its shipped file and every shown text is compared with the Dutch one.

#include "texts/language_keys.h"
#include "core/program_folder.h"
#include "texts/text_codec.h"
#include "ui/main_window.h"
#include "ui/collections_controller.h"
#include "ui/own_collection_dialog.h"
#include "unit/temp_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tolvan;

namespace {

using Texts = std::map<QString, QString>; // where it is shown -> text

// Words that Dutch shares with the other language: a name, a borrowed word, and the texts
// that the Dutch language has in English (the add-on and mail messages).
const std::map<std::string, std::set<QString>> kSameWords = {
    {"English",
     {"Tolvan", "Tolvan ", "Vorne-Software", "Dual screen", "Add-on", "Info", "Information", "Mail", "Monitor",
      "Layout", "Processor", "Site", "Contact", "Tolvan info", "Delete Add-on", "Download",
      "Program folder could not be deleted", "Tolvan Add-on Mail", "Error", "Error while trying to send email",
      "Mail via Tolvan", "Select a folder"}},
    {"Español", {"Tolvan", "Tolvan ", "Vorne-Software", "No", "Error"}},
};

bool hasLetters(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// A stable name for an object: the chain of object names (or class names and positions).
QString pathOf(const QObject *object, const QObject *top)
{
    QString path;
    for (const QObject *o = object; o && o != top; o = o->parent()) {
        QString name = o->objectName();
        if (name.isEmpty() && o->parent())
            name = QString::fromLatin1(o->metaObject()->className()) + "#"
                   + QString::number(o->parent()->children().indexOf(const_cast<QObject *>(o)));
        path = name + "/" + path;
    }
    return path;
}

void collect(QWidget *top, const QString &prefix, Texts &texts, const QWidget *skip = nullptr)
{
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(top) || (skip && (widget == skip || skip->isAncestorOf(widget))))
            continue;
        const QString where = prefix + pathOf(widget, top);
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts[where + ":text"] = label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts[where + ":text"] = button->text();
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            texts[where + ":title"] = box->title();
        if (auto *tabs = qobject_cast<QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts[where + ":tab" + QString::number(i)] = tabs->tabText(i);
        if (!widget->toolTip().isEmpty())
            texts[where + ":hint"] = widget->toolTip();
    }
    for (QAction *action : top->findChildren<QAction *>())
        if (!action->isSeparator())
            texts[prefix + pathOf(action, top) + ":action"] = action->text();
}

// Every text of the window on each tab and of the
// own-collection dialog in each mode, in `language`.
Texts shownTexts(const std::string &language)
{
    TempFolder folder;
    for (const char *file : {"Nederlands.lng", "English.lng", "Español.lng"})
        QFile::copy(QStringLiteral(TOLVAN_SOURCE_DIR "/assets/lang/") + QString::fromUtf8(file),
                    QString::fromStdString(folder.file(file)));
    folder.write("config.ini", "[taal]\r\ntaal=" + language + "\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    Texts texts;
    // The window keeps its designed size whatever the language.
    EXPECT_LE(window.minimumSizeHint().width(), 700) << language;
    for (int tab = 0; tab < window.PageControl1->count(); ++tab) {
        window.PageControl1->setCurrentIndex(tab);
        collect(&window, QString(), texts);
    }
    TForm2 dialog(window.collectionsPage(), &window);
    for (const OwnCollectionMode mode : {OwnCollectionMode::Nieuw, OwnCollectionMode::NieuwMap, OwnCollectionMode::Edit,
                                         OwnCollectionMode::EditMap, OwnCollectionMode::ImageEdit,
                                         OwnCollectionMode::ImageEditMap}) {
        dialog.open(mode);
        const QString prefix = "TForm2(" + modeText(mode) + ")/";
        texts[prefix + ":caption"] = dialog.windowTitle();
        collect(&dialog, prefix, texts, dialog.Label2); // Label2 holds the mode, never shown
        dialog.hide();
    }
    return texts;
}

} // namespace

TEST(LanguageCoverage, NoDutchTextRemainsOnTheWindowMenusOrDialogs)
{
    const Texts dutch = shownTexts("Nederlands");
    ASSERT_GT(dutch.size(), 150u);
    for (const std::string language : {"English", "Español"}) {
        SCOPED_TRACE(language);
        const Texts shown = shownTexts(language);
        EXPECT_EQ(shown.size(), dutch.size()) << "the same controls in every language";
        for (const auto &[where, text] : shown) {
            const auto inDutch = dutch.find(where);
            if (inDutch == dutch.end() || text != inDutch->second || !hasLetters(text))
                continue;
            if (kSameWords.at(language).count(text) || text.startsWith("http") || text.contains('@'))
                continue;
            ADD_FAILURE() << where.toStdString() << " still reads \"" << text.toStdString() << "\"";
        }
    }
}

TEST(LanguageCoverage, EveryHeldTextOfDialogsAndMessageBoxesIsTranslated)
{
    for (const std::string language : {"English", "Español"}) {
        SCOPED_TRACE(language);
        const std::string file = std::string(TOLVAN_SOURCE_DIR "/assets/lang/") + language + ".lng";
        const LanguageTexts texts = LanguageTexts::load(file);
        for (int i = 0; i < static_cast<int>(Text::Count); ++i) {
            const LanguageKey &key = languageKey(static_cast<Text>(i));
            const QString text = displayText(texts[static_cast<Text>(i)]);
            if (text != displayText(key.dutch) || !hasLetters(text) || kSameWords.at(language).count(text))
                continue;
            ADD_FAILURE() << key.section << "/" << key.key << " still reads \"" << key.dutch << "\"";
        }
    }
}
