/*
 * Builds the own-collection dialog once and reshapes it for each of six modes. open calls setMode,
 * which takes the title, captions and button texts from the loaded language and shows the folder
 * field or the source field as the mode needs. setMode also sets the kind icon and fixes the size.
 * open then fills the fields, and showCentred places the dialog over its parent. placeFields moves
 * the fields' left edge past the widest caption, so that captions in any language fit.
 */
#include "ui/own_collection_dialog.h"

#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/built_in_text.h"
#include "ui/legend_icons.h"
#include "ui/own_collection_host.h"
#include "ui/plain_text.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tolvan {

namespace {

constexpr int kClientWidth = 315;
// The outer height each mode asks for counts a title bar and border of 34 pixels, as
// the window had where it was designed; here the window manager adds its own frame,
// so the client area gets the rest.
constexpr int kDesignedFrameHeight = 34;
// Distance of the buttons' top from the bottom edge: they stay at the bottom.
constexpr int kButtonsFromBottom = 29;
// The captions start at 32 and are 86 wide as designed; the fields end at 313, the folder
// field 3 pixels before its "..." button.
constexpr int kCaptionLeft = 32;
constexpr int kDesignedCaptionWidth = 86;
constexpr int kCaptionGap = 2;
constexpr int kFieldsRight = 313;
constexpr int kFolderGap = 3;

// Designed outer heights: 140 for folder modes, 130 for picture modes and 100 for the rest.
int outerHeight(OwnCollectionMode mode)
{
    switch (mode) {
    case OwnCollectionMode::NieuwMap:
    case OwnCollectionMode::EditMap:
        return 140;
    case OwnCollectionMode::ImageEdit:
    case OwnCollectionMode::ImageEditMap:
        return 130;
    case OwnCollectionMode::Nieuw:
    case OwnCollectionMode::Edit:
        break;
    }
    return 100;
}

bool isImageMode(OwnCollectionMode mode)
{
    return mode == OwnCollectionMode::ImageEdit || mode == OwnCollectionMode::ImageEditMap;
}

bool isFolderMode(OwnCollectionMode mode)
{
    return mode == OwnCollectionMode::NieuwMap || mode == OwnCollectionMode::EditMap;
}

} // namespace

// Spells out each enumerator's name; ImageEditMap falls through to the final return.
QString modeText(OwnCollectionMode mode)
{
    switch (mode) {
    case OwnCollectionMode::Nieuw:
        return QStringLiteral("Nieuw");
    case OwnCollectionMode::NieuwMap:
        return QStringLiteral("NieuwMap");
    case OwnCollectionMode::Edit:
        return QStringLiteral("Edit");
    case OwnCollectionMode::EditMap:
        return QStringLiteral("EditMap");
    case OwnCollectionMode::ImageEdit:
        return QStringLiteral("ImageEdit");
    case OwnCollectionMode::ImageEditMap:
        break;
    }
    return QStringLiteral("ImageEditMap");
}

TForm2::TForm2(OwnCollectionHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(builtInText(Text::SchermMaakCol_Titel1));
    setModal(false);
    setSizeGripEnabled(false);
    buildControls();
    // Set after the controls exist; a test can assign its own function afterwards.
    BrowseForFolder = [](QWidget *owner, const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    // Starting in Nieuw gives the controls texts, visibility and a size before the first open.
    setMode(OwnCollectionMode::Nieuw);
}

void TForm2::buildControls()
{
    const auto label = [this](const char *name, const QString &text, int x, int y) {
        auto *control = plainTextLabel(new QLabel(text, this));
        control->setObjectName(QLatin1String(name));
        // Captions start at the designed 86 pixels; placeFields may widen them.
        control->setGeometry(x, y, 86, 21);
        control->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return control;
    };
    const auto edit = [this](const char *name, int x, int y, int width) {
        auto *control = new QLineEdit(this);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(x, y, width, 21);
        return control;
    };
    const auto button = [this](const char *name, const QString &text) {
        auto *control = new QPushButton(text, this);
        control->setObjectName(QLatin1String(name));
        return control;
    };

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 14, 14);
    Label1 = label("Label1", builtInText(Text::SchermMaakCol_Label1), 32, 8);
    Edit1 = edit("Edit1", 120, 8, 193);
    Label2 = label("Label2", QString(), 8, 48);
    Label2->hide();
    // Label3 with Edit2 and Label4 with Edit3 share y 40; setMode shows at most one of the two
    // pairs.
    Label3 = label("Label3", builtInText(Text::SchermAfbeelding_Label2), 32, 40);
    Edit2 = edit("Edit2", 120, 40, 193);
    Label4 = label("Label4", builtInText(Text::SchermMaakCol_Label2), 32, 40);
    Edit3 = edit("Edit3", 120, 40, 169);

    Button3 = button("Button3", QStringLiteral("..."));
    Button3->setGeometry(292, 40, 20, 20);
    // Neither Button3 nor Button2 takes Enter; Button1 is the default, so Enter in a field saves.
    Button3->setAutoDefault(false);
    QFont bold = Button3->font();
    bold.setBold(true);
    Button3->setFont(bold);
    Button2 = button("Button2", builtInText(Text::SchermMaakCol_Knop1));
    Button2->setAutoDefault(false);
    Button1 = button("Button1", builtInText(Text::SchermMaakCol_Knop2));
    Button1->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
}

void TForm2::setMode(OwnCollectionMode mode)
{
    mode_ = mode;
    Label2->setText(modeText(mode));

    // Texts come from the loaded language on every call, while the constructor used the built-in
    // texts.
    const LanguageTexts &texts = host_.context().texts;
    const bool image = isImageMode(mode);
    const auto text = [&texts](Text key) { return displayText(texts[key]); };
    setWindowTitle(text(image ? Text::SchermAfbeelding_Titel1 : Text::SchermMaakCol_Titel1));
    Label1->setText(text(image ? Text::SchermAfbeelding_Label1 : Text::SchermMaakCol_Label1));
    Label3->setText(text(Text::SchermAfbeelding_Label2));
    Label4->setText(text(Text::SchermMaakCol_Label2));
    Button2->setText(text(image ? Text::SchermAfbeelding_Knop1 : Text::SchermMaakCol_Knop1));
    Button1->setText(text(image ? Text::SchermAfbeelding_Knop2 : Text::SchermMaakCol_Knop2));

    const bool folder = isFolderMode(mode);
    // Only ImageEdit shows the source field; ImageEditMap shows neither the source nor the folder
    // field.
    const bool source = mode == OwnCollectionMode::ImageEdit;
    Label4->setVisible(folder);
    Edit3->setVisible(folder);
    Button3->setVisible(folder);
    Label3->setVisible(source);
    Edit2->setVisible(source);

    // Picture modes show no icon; collection modes show the linked or the drag-and-drop icon.
    if (image)
        Image1->clear();
    else
        Image1->setPixmap(legendIcon(folder ? LegendIcon::LinkedCollection : LegendIcon::DragDropCollection));

    // Runs after the texts are set, because the caption widths depend on them.
    placeFields();

    // For example, EditMap gives 140 - 34 = 106 pixels of client height, with the buttons' top at
    // 106 - 29 = 77.
    const int clientHeight = outerHeight(mode) - kDesignedFrameHeight;
    setFixedSize(kClientWidth, clientHeight);
    Button2->setGeometry(152, clientHeight - kButtonsFromBottom, 73, 25);
    Button1->setGeometry(240, clientHeight - kButtonsFromBottom, 73, 25);
}

void TForm2::placeFields()
{
    // The fields start where the widest caption ends (at the designed place when the captions
    // fit there), so that no language's caption runs under a field; their right edges stay.
    int captionWidth = kDesignedCaptionWidth;
    for (const QLabel *caption : {Label1, Label3, Label4})
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    // For example, a widest caption of 100 gives a left edge of 32 + 100 + 2 = 134, Edit1 a width
    // of 313 - 134 = 179 and Edit3 a width of 292 - 3 - 134 = 155.
    const int left = kCaptionLeft + captionWidth + kCaptionGap;
    // Every caption gets the same width, so the fields line up.
    for (QLabel *caption : {Label1, Label3, Label4})
        caption->resize(captionWidth, caption->height());
    for (QLineEdit *field : {Edit1, Edit2})
        field->setGeometry(left, field->y(), kFieldsRight - left, field->height());
    Edit3->setGeometry(left, Edit3->y(), Button3->x() - kFolderGap - left, Edit3->height());
}

void TForm2::open(OwnCollectionMode mode, const std::string &name, const std::string &second)
{
    setMode(mode);
    // Fields not named in a mode's case keep their earlier text; in Nieuw, for example, Edit3
    // keeps its text while hidden.
    switch (mode) {
    case OwnCollectionMode::Nieuw:
        Edit1->clear();
        break;
    case OwnCollectionMode::NieuwMap:
        Edit1->clear();
        Edit3->clear();
        break;
    case OwnCollectionMode::Edit:
    case OwnCollectionMode::ImageEditMap:
        Edit1->setText(displayText(name));
        break;
    case OwnCollectionMode::EditMap:
        Edit1->setText(displayText(name));
        Edit3->setText(displayText(second));
        break;
    case OwnCollectionMode::ImageEdit:
        Edit1->setText(displayText(name));
        Edit2->setText(displayText(second));
        break;
    }
    showCentred();
}

void TForm2::showCentred()
{
    // The window's frame is known once it has been shown the first time: centre it
    // before showing, and again when the frame turned out different.
    const auto centre = [this] {
        if (QWidget *owner = parentWidget()) {
            const QRect area = owner->frameGeometry();
            // expandedTo covers the first call, before showing, when the frame can still be
            // smaller than the client size.
            const QSize frame = frameGeometry().size().expandedTo(size());
            // For example, a parent frame at (100, 100) sized 600 x 400 and a dialog frame of 315
            // x 140 give the corner (242, 230).
            const QPoint corner(area.x() + (area.width() - frame.width()) / 2,
                                area.y() + (area.height() - frame.height()) / 2);
            // Moves only when the place differs, so the second call does nothing when the frame
            // did not change.
            if (frameGeometry().topLeft() != corner)
                move(corner);
        }
    };
    centre();
    show();
    centre();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void TForm2::Button2Click()
{
    // Hides without clearing; the next open resets the mode and sets the fields its mode names.
    hide();
}

void TForm2::Button3Click()
{
    const QString title = displayText(host_.context().texts[Text::Meldingen_MapKiezen]);
    // The browser starts in the folder typed so far; an empty result, as on cancel, leaves Edit3
    // unchanged.
    const QString picked = BrowseForFolder(this, title, Edit3->text());
    if (!picked.isEmpty())
        Edit3->setText(picked);
}

} // namespace tolvan
