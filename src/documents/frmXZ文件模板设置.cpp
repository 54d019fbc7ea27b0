#include "documents/frmXZ文件模板设置.h"

#include "common/EditedRecord.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "documents/HtmlPage.h"
#include "documents/ProtectedTextEdit.h"
#include "documents/RtfCodec.h"
#include "documents/TemplateCache.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

REGISTER_SCREEN(frmXZ文件模板设置, ScreenKind::Separate);

namespace {
using namespace BodyTemplateData;

const QString kBlankQuestion = QStringLiteral("是否建立空白模板？");
const QString kTemplateGone = QStringLiteral("该文件模板已不存在");
const QString kNoSelection = QStringLiteral("请选择源代码中的图片路径及文件名");
const QString kBadSource = QStringLiteral("所选图片路径及文件名有误");
const QString kNoName = QStringLiteral("请输入图片的名称") + QLatin1Char('\n') + QStringLiteral("【提醒】请修改源代码中的文件名");
const QString kNameTaken = QStringLiteral("文件名重复，请输入新的文件名");
const QString kDefaultFont = QStringLiteral("宋体");
constexpr double kDefaultSize = 10.5;

// Palette colours as red-green-blue, by swatch index (column × 6 + row).
constexpr QRgb kPalette[30] = {
    0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0xC0FFFF, 0x8080FF,  // column 0
    0xFFC0C0, 0xFF0000, 0xC00000, 0x800000, 0x80FFFF, 0x0000FF,  // column 1
    0xFFE0C0, 0xFFC080, 0xFF8000, 0xC04000, 0x00FFFF, 0x0000C0,  // column 2
    0xFFFFC0, 0xFFFF80, 0xFFFF00, 0xFFFF00, 0x00C0C0, 0xFFC0FF,  // column 3
    0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0xC0C0FF, 0xFF00FF,  // column 4
};

// Alignment of Option1(i): 0 left, 1 right, 2 centre.
Qt::Alignment AlignmentOf(int index) {
    return index == 1 ? Qt::AlignRight : index == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}
int IndexOf(Qt::Alignment a) {
    a &= Qt::AlignHorizontal_Mask;
    return a == Qt::AlignRight ? 1 : a == Qt::AlignHCenter ? 2 : 0;
}

// A small picture of three lines aligned left, centred or right.
QIcon AlignIcon(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    const int widths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = index == 0 ? 1 : index == 1 ? 15 - w : (16 - w) / 2;
        p.drawLine(x, 2 + i * 4, x + w - 1, 2 + i * 4);
    }
    return QIcon(pm);
}

// The format of the selection (or of the caret); a mixed attribute is nothing.
struct SelectionFormat {
    std::optional<bool> bold, italic, underline, protect;
    std::optional<QString> family;
    std::optional<double> size;
    std::optional<QColor> colour;
    std::optional<Qt::Alignment> align;
};

template <class T> void Merge(std::optional<T>& into, const T& value, bool& first, bool& mixed) {
    if (first) into = value;
    else if (!mixed && into && !(*into == value)) mixed = true;
    if (mixed) into.reset();
}

SelectionFormat FormatOf(const QTextCursor& cursor, const QTextDocument* doc) {
    const QFont base = doc->defaultFont();
    auto family = [&](const QTextCharFormat& f) {
        const QStringList fams = f.fontFamilies().toStringList();
        return fams.isEmpty() ? base.family() : fams.first();
    };
    auto size = [&](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
    };
    auto colour = [&](const QTextCharFormat& f) {
        return f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    };
    SelectionFormat out;
    QList<QTextCharFormat> formats;
    QList<Qt::Alignment> aligns;
    if (!cursor.hasSelection()) {
        formats << cursor.charFormat();
        aligns << cursor.blockFormat().alignment();
    } else {
        const int from = cursor.selectionStart(), to = cursor.selectionEnd();
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
            aligns << b.blockFormat().alignment();
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.isValid() || f.position() + f.length() <= from || f.position() >= to) continue;
                formats << f.charFormat();
            }
        }
        if (formats.isEmpty()) formats << cursor.charFormat();
    }
    bool mb = false, mi = false, mu = false, mp = false, mf = false, ms = false, mc = false, ma = false;
    for (int i = 0; i < formats.size(); ++i) {
        const QTextCharFormat& f = formats.at(i);
        bool first = i == 0;
        Merge(out.bold, f.fontWeight() >= QFont::DemiBold, first, mb);
        Merge(out.italic, f.fontItalic(), first, mi);
        Merge(out.underline, f.fontUnderline(), first, mu);
        Merge(out.protect, f.property(RtfCodec::ProtectedProperty).toBool(), first, mp);
        Merge(out.family, family(f), first, mf);
        Merge(out.size, size(f), first, ms);
        Merge(out.colour, colour(f), first, mc);
    }
    for (int i = 0; i < aligns.size(); ++i) {
        bool first = i == 0;
        Merge(out.align, aligns.at(i) & Qt::AlignHorizontal_Mask, first, ma);
    }
    return out;
}

void SetSize(QWidget* w, int widthTwips, int heightTwips) {
    w->resize(qMax(0, TwipsToPx(widthTwips)), qMax(0, TwipsToPx(heightTwips)));
}
}

// ---- browser ----

TemplateBrowser::TemplateBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void TemplateBrowser::ShowMarkup(const QString& markup, const QString& folder) {
    folder_ = folder;
    document()->setBaseUrl(QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/')));
    setHtml(markup);
}

void TemplateBrowser::ShowBlank() {
    folder_.clear();
    clear();
}

QVariant TemplateBrowser::loadResource(int type, const QUrl& name) {
    // Only pictures, and only files of the page's folder; nothing from the network, and
    // no style sheets. The page gets a decoded picture or a stand-in, never nothing and
    // never bytes: given nothing, the document would read the source itself, and given
    // an empty picture or bytes that are none, it would load the source as a file name
    // of the working folder; one transparent pixel shows nothing.
    static const QImage standIn = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::transparent);
        return pixel;
    }();
    if (type != QTextDocument::ImageResource) return QString();
    QUrl url = name;
    if (url.isRelative() && !folder_.isEmpty())
        url = QUrl::fromLocalFile(QDir(folder_).absolutePath() + QLatin1Char('/')).resolved(name);
    if (url.isLocalFile() && !folder_.isEmpty())
        if (const std::optional<QByteArray> bytes = TemplateCache::ReadPicture(folder_, url.toLocalFile()))
            if (QImage picture = QImage::fromData(*bytes); !picture.isNull()) return picture;
    return standIn;
}

// ---- dialog ----

frmXZ文件模板设置::frmXZ文件模板设置() {
    setWindowTitle(QStringLiteral("文件模板设置"));
    QList<ControlSpec> controls{
        {"Label1", Kind::Label, "文件名称", {6000, 90, 3000, 330},
         {.bold = true, .styleSheet = "color: blue; font-size: 12pt;"}},
        {"Picture1", Kind::Panel, "", {60, 540, 15675, 8160}},
        {"Label3(0)", Kind::Label, "文件内容", {30, 90, 850, 255}, {.parent = "Picture1"}},
        {"Label3(1)", Kind::Label, "字体", {930, 90, 400, 255}, {.parent = "Picture1"}},
        {"Text8", Kind::Text, "宋体", {1350, 30, 2115, 375}, {.parent = "Picture1"}},
        {"Command9", Kind::Button, "▾", {3180, 60, 255, 285}, {.parent = "Picture1"}},
        {"Text9", Kind::Text, "10.5", {3480, 30, 645, 375}, {.parent = "Picture1"}},
        {"Check3(0)", Kind::Button, "B", {4260, 60, 315, 315}, {.parent = "Picture1", .bold = true}},
        {"Check3(1)", Kind::Button, "I", {4560, 60, 315, 315}, {.parent = "Picture1", .styleSheet = "font-style: italic;"}},
        {"Check3(2)", Kind::Button, "U", {4860, 60, 315, 315}, {.parent = "Picture1", .styleSheet = "text-decoration: underline;"}},
        {"Label3(2)", Kind::Label, "颜色", {5310, 90, 400, 255}, {.parent = "Picture1"}},
        {"Label20", Kind::Label, "", {5730, 97, 450, 240}, {.parent = "Picture1", .border = true}},
        {"Label3(3)", Kind::Label, "对齐", {6300, 90, 400, 255}, {.parent = "Picture1"}},
        {"Option1(0)", Kind::Button, "", {6720, 45, 375, 345}, {.parent = "Picture1", .toolTip = "左对齐"}},
        {"Option1(2)", Kind::Button, "", {7080, 45, 375, 345}, {.parent = "Picture1", .toolTip = "居中"}},
        {"Option1(1)", Kind::Button, "", {7440, 45, 375, 345}, {.parent = "Picture1", .toolTip = "右对齐"}},
        {"Check3(3)", Kind::Button, "文字保护", {7950, 45, 975, 345}, {.parent = "Picture1"}},
        {"Picture2", Kind::Panel, "", {60, 540, 15675, 8160}, {.hidden = true}},
        {"Picture3", Kind::Panel, "", {60, 540, 15675, 8760}, {.hidden = true}},
        {"Text1", Kind::MultiText, "", {0, 0, 15675, 8295}, {.parent = "Picture3"}},
        {"Command8", Kind::Button, "提取图片", {120, 8355, 1200, 345}, {.parent = "Picture3"}},
        {"Label3(4)", Kind::Label, "图片文件名", {1440, 8437, 1000, 255}, {.parent = "Picture3"}},
        {"Text2", Kind::Text, "", {2500, 8377, 2400, 300}, {.parent = "Picture3"}},
        {"Command6", Kind::Button, "保存", {12960, 8355, 1200, 345}, {.parent = "Picture3"}},
        {"Command7", Kind::Button, "关闭", {14280, 8355, 1200, 345}, {.parent = "Picture3"}},
        {"Check1", Kind::Check, "采用HTML格式", {120, 8835, 1800, 255}},
        {"Command5", Kind::Button, "编辑模板文件", {8340, 8790, 1320, 345}, {.hidden = true}},
        {"Command2", Kind::Button, "导入模板", {9780, 8790, 1320, 345}},
        {"Command4", Kind::Button, "清空模板", {11220, 8790, 1320, 345}},
        {"Command1", Kind::Button, "保存模板", {12660, 8790, 1320, 345}},
        {"Command3", Kind::Button, "退出", {14100, 8790, 1320, 345}},
    };
    // The palette drops down over the text box, so it is built after it (below).
    Build(this, controls);

    label1_ = Find<QLabel>("Label1");
    label1_->setAlignment(Qt::AlignCenter);
    check1_ = Find<QCheckBox>("Check1");
    picture1_ = Find<QFrame>("Picture1");
    picture2_ = Find<QFrame>("Picture2");
    picture3_ = Find<QFrame>("Picture3");
    text1_ = Find<QPlainTextEdit>("Text1");
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text2_ = Find<QLineEdit>("Text2");
    text8_ = Find<QLineEdit>("Text8");
    text9_ = Find<QLineEdit>("Text9");
    label20_ = Find<QLabel>("Label20");

    text3_ = new ProtectedTextEdit(picture1_);
    text3_->setObjectName(QStringLiteral("Text3"));
    Place(text3_, {0, 450, 15630, 7665});
    QFont font(kDefaultFont);
    font.setPointSizeF(kDefaultSize);
    text3_->document()->setDefaultFont(font);

    browser_ = new TemplateBrowser(picture2_);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    Place(browser_, {60, 60, 15570, 8055});

    QList<ControlSpec> palette{{"Picture5", Kind::Panel, "", {5220, 450, 1455, 1575}, {.parent = "Picture1", .hidden = true, .border = true}}};
    for (int i = 0; i < 30; ++i) {
        const int col = i / 6, row = i % 6;
        palette.append({QStringLiteral("Label19(%1)").arg(i), Kind::Label, QString(),
                        {30 + col * 270, 30 + row * 240, 285, 255}, {.parent = "Picture5", .border = true}});
    }
    Build(this, palette);
    picture5_ = Find<QFrame>("Picture5");
    for (int i = 0; i < 30; ++i) {
        label19_[i] = Find<QLabel>(QStringLiteral("Label19(%1)").arg(i));
        SetSwatch(label19_[i], SwatchColour(i));
        label19_[i]->installEventFilter(this);
    }
    SetSwatch(label20_, colour_);
    label20_->installEventFilter(this);

    for (int i = 0; i < 4; ++i) {
        check3_[i] = Find<QPushButton>(QStringLiteral("Check3(%1)").arg(i));
        check3_[i]->setCheckable(true);
        // Only the administrator's click formats the selection; the sync only shows.
        OnEvent(check3_[i], &QPushButton::clicked, errorBox, [this, i] { record_->UserChanges(text3_, [&] { Check3_Click(i); }); });
    }
    alignGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        option1_[i] = Find<QPushButton>(QStringLiteral("Option1(%1)").arg(i));
        option1_[i]->setCheckable(true);
        option1_[i]->setIcon(AlignIcon(i));
        alignGroup_->addButton(option1_[i], i);
        OnEvent(option1_[i], &QPushButton::clicked, errorBox, [this, i] { record_->UserChanges(text3_, [&] { Option1_Click(i); }); });
    }
    option1_[0]->setChecked(true);

    for (QFrame* panel : {picture1_, picture2_, picture3_}) panel->installEventFilter(this);

    SetClientSize(this, 15780, 9300);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // What is typed: the mode, the rich text with its format, the source being edited, and
    // the page that the buttons take in (import, clear, the source saved).
    record_ = new EditedRecord(nullptr, true);
    record_->setParent(this);
    record_->Watch({check1_, text3_, text1_});
    page_ = record_->WatchValue([this] { return pageBody_; });

    errorBox = {ErrorStyle::Text, QString(), vbCritical};
    OnEvent(check1_, &QCheckBox::toggled, errorBox, [this] { Check1_Click(); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Unload(); });
    OnClick("Command4", [this] { Command4_Click(); });
    OnClick("Command5", [this] { Command5_Click(); });
    OnClick("Command6", [this] { Command6_Click(); });
    OnClick("Command7", [this] { picture3_->hide(); });
    OnClick("Command8", [this] { Command8_Click(); });
    OnClick("Command9", [this] { record_->UserChanges(text3_, [this] { Command9_Click(); }); });
    OnEvent(text3_, &QTextEdit::cursorPositionChanged, errorBox, [this] { Text3_SelChange(); });
    OnEvent(text3_, &QTextEdit::selectionChanged, errorBox, [this] { Text3_SelChange(); });
}

QColor frmXZ文件模板设置::SwatchColour(int index) {
    return index >= 0 && index < 30 ? QColor::fromRgb(kPalette[index]) : QColor(Qt::black);
}

void frmXZ文件模板设置::SetSwatch(QLabel* label, const QColor& colour) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
    label->setProperty("colour", colour);
}

void frmXZ文件模板设置::Form_Load() {
    // The cache folder and its picture folder; nothing else happens before the key is set.
    TemplateCache::Ensure();
    CentreOnDesktop(this);
}

qint64 frmXZ文件模板设置::KindId() const { return Tag.trimmed().toLongLong(); }
bool frmXZ文件模板设置::WebMode() const { return check1_->isChecked(); }

QString frmXZ文件模板设置::PageName() const { return QStringLiteral("模板%1.htm").arg(KindId()); }

// Reads the kind's stored template, with a web page's pictures, and only then shows it in
// its mode. A dialog that cannot read it does not open: a save from a blank dialog would
// write over the template it never showed.
void frmXZ文件模板设置::Form_Open() {
    const auto stored = LoadTemplate(KindId());
    const QList<Picture> pictures = stored && stored->type == kHtml ? LoadPictures(stored->id) : QList<Picture>{};
    read_ = stored;
    if (!stored) ShowBlankPage();
    else if (stored->type == kHtml) OpenHtml(*stored, pictures, true);
    else OpenRtf(*stored);
}

void frmXZ文件模板设置::OpenHtml(const Template& t, const QList<Picture>& pictures, bool setPath) {
    check1_->setChecked(true);
    下载模板图片(pictures);
    // A page stored without a file name (an empty page) opens blank.
    const QString path = t.title.isEmpty() ? QString() : TemplateCache::WritePage(t.title, t.content);
    if (path.isEmpty()) {
        ShowBlankPage();
        return;
    }
    ShowCachedPage(path);
    if (setPath) pagePath_ = path;
}

void frmXZ文件模板设置::OpenRtf(const Template& t) {
    check1_->setChecked(false);
    picture1_->raise();
    ShowBlankPage();
    LoadRichText(t.content);
}

void frmXZ文件模板设置::LoadRichText(const QString& rtf) {
    // Text stored in another form (a page saved under "RTF" by an older save) is shown as it is.
    if (!RtfCodec::Read(rtf, *text3_->document())) text3_->setPlainText(rtf);
    text3_->moveCursor(QTextCursor::Start);
}

QString frmXZ文件模板设置::RichTextContent() const {
    // An empty box is the empty text, so that saving it asks about a blank template.
    if (text3_->document()->isEmpty()) return QString();
    return RtfCodec::Write(*text3_->document());
}

void frmXZ文件模板设置::下载模板图片(qint64 templateId) { 下载模板图片(LoadPictures(templateId)); }

void frmXZ文件模板设置::下载模板图片(const QList<Picture>& pictures) {
    for (const Picture& p : pictures) {
        const QString path = TemplateCache::Inside(TemplateCache::Root(), p.name);
        if (path.isEmpty()) continue;  // a name that would leave the cache folder
        QDir().mkpath(QFileInfo(path).absolutePath());
        SaveFieldToFile(p.bytes, path);
    }
}

QString frmXZ文件模板设置::获取网页内容() const { return pageBody_; }

void frmXZ文件模板设置::ShowCachedPage(const QString& path) {
    QFile f(path);
    QString text;
    if (f.open(QIODevice::ReadOnly)) text = QString::fromUtf8(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);  // the line break the cache adds
    pageBody_ = HtmlPage::BodyOfText(text);
    browser_->ShowMarkup(pageBody_, QFileInfo(path).absolutePath());
}

void frmXZ文件模板设置::ShowPageFile(const QString& path) {
    pageBody_ = HtmlPage::BodyOfFile(path);
    browser_->ShowMarkup(pageBody_, QFileInfo(path).absolutePath());
}

void frmXZ文件模板设置::ShowBlankPage() {
    pageBody_.clear();
    browser_->ShowBlank();
}

// Mode switch: the panel of the mode comes to the front; nothing is converted.
void frmXZ文件模板设置::Check1_Click() {
    if (WebMode()) {
        picture2_->show();
        picture2_->raise();
        Find<QPushButton>("Command5")->show();
    } else {
        picture1_->show();
        picture1_->raise();
        Find<QPushButton>("Command5")->hide();
    }
    if (picture3_->isVisible()) picture3_->raise();
}

// Import a page or an RTF file; a file that does not load leaves the template as it was.
void frmXZ文件模板设置::Command2_Click() {
    const QString filter = WebMode() ? QStringLiteral("网页格式文件 (*.Html *.Htm *.html *.htm)")
                                     : QStringLiteral("Rtf格式文件 (*.rtf *.RTF)");
    const QString path = FileDialogs::GetOpenFileName(this, QString(), QString(), filter);
    if (path.isEmpty()) return;
    if (WebMode()) {
        record_->UserChanges(page_, [&] {
            pagePath_ = path;
            ShowPageFile(path);
        });
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    // RTF is 7-bit text; any other byte is kept as the character of that value.
    const QString rtf = QString::fromLatin1(f.readAll());
    if (RtfCodec::LooksLikeRtf(rtf)) record_->UserChanges(text3_, [&] { LoadRichText(rtf); });
}

void frmXZ文件模板设置::Command4_Click() {
    if (WebMode()) record_->UserChanges(page_, [this] { ShowBlankPage(); });
    else record_->UserChanges(text3_, [this] { text3_->clear(); });
}

void frmXZ文件模板设置::Command1_Click() {
    TemplateCache::Ensure();
    const qint64 kindId = KindId();
    // The template the dialog read is the one a save writes over (or deletes).
    const std::optional<Template>& stored = read_;
    const bool web = WebMode();
    const QString content = web ? 获取网页内容() : RichTextContent();
    if (content.isEmpty()) {
        if (MsgBox(kBlankQuestion, vbYesNo) != vbYes) {
            const auto shown = stored ? LoadTemplate(kindId) : std::nullopt;
            if (!shown) return;
            read_ = shown;
            const QList<Picture> pictures = shown->type == kHtml ? LoadPictures(shown->id) : QList<Picture>{};
            // Back to what is stored, in its own mode: nothing is typed any more.
            if (shown->type == kHtml) {
                OpenHtml(*shown, pictures, false);
            } else {
                check1_->setChecked(false);
                picture1_->raise();
                LoadRichText(shown->content);
            }
            record_->ClearTyped();
            return;
        }
        if (stored) {
            // The template as the dialog read it: one another saved meanwhile is not
            // deleted, and the editor keeps what is typed (nothing). One another deleted
            // already is said to be gone; the dialog is blank either way.
            const TemplateDelete deleted = DeleteTemplate(*stored);
            if (deleted == TemplateDelete::ChangedMeanwhile) {
                MsgBox(QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"), vbExclamation);
                // The template as stored now is the one a next blank save would delete; the
                // editor keeps what is typed.
                read_ = LoadTemplate(kindId);
                return;
            }
            if (deleted == TemplateDelete::Gone) MsgBox(kTemplateGone, vbInformation);
            read_.reset();
            text3_->clear();
            ShowBlankPage();
            record_->ClearTyped();
            return;
        }
        if (!web) return;
    }
    SaveRequest request;
    request.kindId = kindId;
    request.type = web ? kHtml : kRtf;
    request.content = content;
    if (web) {
        request.title = QFileInfo(pagePath_).fileName();
        // Every picture tag adds one picture, read from the cache folder before anything is written.
        for (const QString& src : HtmlPage::ImageSources(content)) {
            Picture p{src, {}};
            const QString path = TemplateCache::Inside(TemplateCache::Root(), src);
            if (path.isEmpty())
                MsgBox(QStringLiteral("图片不在模板文件夹内：") + src, vbInformation, QStringLiteral("写图像数据出错!"));
            else
                SaveFileToField(p.bytes, path);
            request.pictures.append(p);
        }
    }
    // Over the template as the dialog read it: nothing is written when the kind or the
    // template is gone, or another stored another template meanwhile; what is typed stays.
    const Saved saved = SaveTemplate(request, read_);
    switch (saved.result) {
    case TemplateSave::KindGone: MsgBox(QStringLiteral("该文件名称已不存在"), vbInformation); return;
    case TemplateSave::Gone:
        // What the kind holds now is what the next save writes over; the editor keeps what is typed.
        MsgBox(kTemplateGone, vbInformation);
        read_ = LoadTemplate(kindId);
        return;
    case TemplateSave::ChangedMeanwhile: SayChangedMeanwhile(); return;
    case TemplateSave::Saved: break;
    }
    // What is stored from now on: the next save or delete compares with it.
    Template written{saved.id, kindId, read_ ? read_->title : QString(), request.type, content, EncodeContent(content)};
    if (web && !request.title.isEmpty()) written.title = request.title;
    read_ = written;
    record_->ClearTyped();
}

void frmXZ文件模板设置::Command5_Click() {
    text1_->setPlainText(获取网页内容());
    picture3_->show();
    picture3_->raise();
}

// Saves the edited source as the cached page and shows it; the database waits for "保存模板".
void frmXZ文件模板设置::Command6_Click() {
    QString name = QFileInfo(pagePath_).fileName();
    if (name.isEmpty()) name = PageName();
    const QString path = TemplateCache::WritePage(name, text1_->toPlainText());
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("无法写入模板文件：") + name, vbInformation, QStringLiteral("下载文件出错!"));
        return;
    }
    record_->UserChanges(page_, [&] {
        ShowCachedPage(path);
        pagePath_ = path;
    });
}

// Copies the picture selected in the source into the picture folder under a new name.
void frmXZ文件模板设置::Command8_Click() {
    const QString selected = text1_->textCursor().selectedText();
    if (selected.isEmpty()) {
        MsgBox(kNoSelection);
        return;
    }
    const QString folder = pagePath_.isEmpty() ? TemplateCache::Root() : QFileInfo(pagePath_).absolutePath();
    const QString source = QDir(folder).filePath(QString(selected).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (selected.contains(QLatin1Char('"')) || !QFileInfo(source).isFile()) {
        MsgBox(kBadSource);
        return;
    }
    pictureSuffix_ = QFileInfo(source).suffix();
    const QString name = text2_->text().trimmed();
    // The new name is a plain file name: it cannot leave the picture folder.
    const bool plain = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                       !name.contains(QLatin1Char(':')) && name != QLatin1String("..") && name != QLatin1String(".");
    const QString target = plain && !name.isEmpty()
        ? TemplateCache::Inside(TemplateCache::PictureFolder(), name + QLatin1Char('.') + pictureSuffix_)
        : QString();
    if (target.isEmpty()) {
        MsgBox(kNoName);
        return;
    }
    if (QFileInfo::exists(target)) {
        MsgBox(kNameTaken);
        return;
    }
    TemplateCache::Ensure();
    QFile::copy(source, target);
}

// ---- toolbar ----

void frmXZ文件模板设置::Check3_Click(int index) {
    const bool on = check3_[index]->isChecked();
    QTextCharFormat f;
    switch (index) {
    case 0: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case 1: f.setFontItalic(on); break;
    case 2: f.setFontUnderline(on); break;
    default: f.setProperty(RtfCodec::ProtectedProperty, on); break;
    }
    text3_->mergeCurrentCharFormat(f);
}

void frmXZ文件模板设置::Option1_Click(int index) {
    const SelectionFormat s = FormatOf(text3_->textCursor(), text3_->document());
    if (!s.protect || *s.protect) {
        // Protected text keeps its alignment; the buttons show it again.
        if (s.align) option1_[IndexOf(*s.align)]->setChecked(true);
        return;
    }
    text3_->setAlignment(AlignmentOf(index));
}

void frmXZ文件模板设置::Label20_Click() {
    picture5_->setVisible(!picture5_->isVisible());
    if (picture5_->isVisible()) picture5_->raise();
}

void frmXZ文件模板设置::Label19_Click(int index) {
    colour_ = SwatchColour(index);
    SetSwatch(label20_, colour_);
    picture5_->hide();
    text3_->setTextColor(colour_);
}

void frmXZ文件模板设置::Command9_Click() {
    const SelectionFormat s = FormatOf(text3_->textCursor(), text3_->document());
    QFont preset(text8_->text());
    bool numeric = false;
    const double size = text9_->text().trimmed().toDouble(&numeric);
    if (numeric && size > 0) lastFontSize_ = size;
    preset.setPointSizeF(lastFontSize_);
    preset.setBold(s.bold.value_or(false));
    preset.setItalic(s.italic.value_or(false));
    preset.setUnderline(s.underline.value_or(false));
    bool ok = false;
    // A cancelled dialog hands back the preset, which is applied in the same way.
    const QFont chosen = FileDialogs::GetFont(this, preset, &ok);
    text8_->setText(chosen.family());
    lastFontSize_ = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : lastFontSize_;
    text9_->setText(QString::number(lastFontSize_));
    QTextCharFormat f;
    f.setFontFamilies({text8_->text()});
    f.setFontPointSize(lastFontSize_);
    f.setFontWeight(chosen.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chosen.italic());
    f.setFontUnderline(chosen.underline());
    check3_[0]->setChecked(chosen.bold());
    check3_[1]->setChecked(chosen.italic());
    check3_[2]->setChecked(chosen.underline());
    text3_->mergeCurrentCharFormat(f);
}

// Shows the format of the selection; a mixed attribute shows unticked or empty.
void frmXZ文件模板设置::Text3_SelChange() {
    const SelectionFormat s = FormatOf(text3_->textCursor(), text3_->document());
    if (s.colour) {
        colour_ = *s.colour;
        SetSwatch(label20_, colour_);
    }
    if (s.align) option1_[IndexOf(*s.align)]->setChecked(true);
    text8_->setText(s.family.value_or(QString()));
    text9_->setText(s.size ? QString::number(*s.size) : QString());
    check3_[0]->setChecked(s.bold.value_or(false));
    check3_[1]->setChecked(s.italic.value_or(false));
    check3_[2]->setChecked(s.underline.value_or(false));
    check3_[3]->setChecked(s.protect.value_or(false));
}

// ---- layout ----

bool frmXZ文件模板设置::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        if (watched == picture1_) Picture1_Resize();
        else if (watched == picture2_) Picture2_Resize();
        else if (watched == picture3_) Picture3_Resize();
    } else if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == label20_) {
            Guard([this] { Label20_Click(); });
            return true;
        }
        for (int i = 0; i < 30; ++i) {
            if (watched == label19_[i]) {
                Guard([this, i] { record_->UserChanges(text3_, [&] { Label19_Click(i); }); });
                return true;
            }
        }
    }
    return Form::eventFilter(watched, e);
}

void frmXZ文件模板设置::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    Form_Resize();
}

// Sizes that would come out negative are not applied.
void frmXZ文件模板设置::Form_Resize() {
    const int W = PxToTwips(width()), H = PxToTwips(height());
    const int left = PxToTwips(picture1_->x()), top = PxToTwips(picture1_->y());
    const int w1 = W - left - 45, h1 = H - top - 600;
    if (w1 >= 0 && h1 >= 0) SetSize(picture1_, w1, h1);
    const int buttonsTop = H - 510;
    if (buttonsTop >= 0)
        for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"}) {
            QWidget* b = Find<QWidget>(name);
            b->move(b->x(), TwipsToPx(buttonsTop));
        }
    picture2_->setGeometry(picture1_->geometry());
    const int h3 = H - top;
    if (h3 >= 0) picture3_->setGeometry(picture1_->x(), picture1_->y(), picture1_->width(), TwipsToPx(h3));
    QWidget* command1 = Find<QWidget>("Command1");
    check1_->move(check1_->x(), command1->y() + (command1->height() - TwipsToPx(180)) / 2);
    label1_->adjustSize();
    const int labelLeft = (W - PxToTwips(label1_->width())) / 2;
    if (labelLeft >= 0) label1_->move(TwipsToPx(labelLeft), label1_->y());
}

void frmXZ文件模板设置::Picture1_Resize() {
    const int w = PxToTwips(picture1_->width()), h = PxToTwips(picture1_->height());
    const int tw = w - PxToTwips(text3_->x()) - 45, th = h - PxToTwips(text3_->y()) - 45;
    if (tw >= 0 && th >= 0) SetSize(text3_, tw, th);
}

void frmXZ文件模板设置::Picture2_Resize() {
    const int w = PxToTwips(picture2_->width()), h = PxToTwips(picture2_->height());
    const int bw = w - PxToTwips(browser_->x()) - 45, bh = h - PxToTwips(browser_->y()) - 45;
    if (bw >= 0 && bh >= 0) SetSize(browser_, bw, bh);
}

void frmXZ文件模板设置::Picture3_Resize() {
    const int w = PxToTwips(picture3_->width()), h = PxToTwips(picture3_->height());
    if (h - 465 < 0 || w - 1395 - 1320 < 0) return;
    auto* c6 = Find<QWidget>("Command6");
    auto* c7 = Find<QWidget>("Command7");
    auto* c8 = Find<QWidget>("Command8");
    const int top = TwipsToPx(h - 405);
    c6->move(TwipsToPx(w - 1395 - 1320), top);
    c7->move(TwipsToPx(w - 1395), top);
    c8->move(c8->x(), top);
    SetSize(text1_, w, h - 465);
    auto* label = Find<QWidget>("Label3(4)");
    label->move(label->x(), c8->y() + TwipsToPx(82));
    text2_->move(text2_->x(), c8->y() + TwipsToPx(22));
}
