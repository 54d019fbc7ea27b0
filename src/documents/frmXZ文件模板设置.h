#pragma once
// The body template of one document kind: a web page with its pictures, or rich text
// edited with a formatting toolbar. Opened modally by the kinds screen ("文档模板"),
// which sets Tag to the kind's row ID and Label1 to the kind's name; the stored
// template is read before the dialog shows, and a dialog that cannot read it does not
// open. Closing it with a template typed and not saved asks first.
#include "common/Screens.h"
#include "documents/BodyTemplateData.h"

#include <QColor>
#include <QTextBrowser>
#include <optional>

class EditedRecord;
class ProtectedTextEdit;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Shows a template page: pictures only from the folder the page is shown from (the
// cache folder for a stored template, the page's own folder for an imported one), read
// as TemplateCache::ReadPicture allows; no network, no style sheets, links not
// followed, no scripts. A picture that is refused, or whose bytes are no picture,
// shows nothing.
class TemplateBrowser : public QTextBrowser {
public:
    explicit TemplateBrowser(QWidget* parent = nullptr);
    // Shows body markup; picture paths resolve against folder, and stay inside it.
    void ShowMarkup(const QString& markup, const QString& folder);
    void ShowBlank();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString folder_;
};

class frmXZ文件模板设置 : public Form {
public:
    frmXZ文件模板设置();
    void Form_Load() override;
    void Form_Open() override;

    // The markup of the body of the page on show (empty for a blank page).
    QString 获取网页内容() const;
    // Writes every stored picture of the template into the cache folder.
    void 下载模板图片(qint64 templateId);
    void 下载模板图片(const QList<BodyTemplateData::Picture>& pictures);

    // The palette's colours, swatch 0 to 29.
    static QColor SwatchColour(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Check3_Click(int index);
    void Option1_Click(int index);
    void Label19_Click(int index);
    void Label20_Click();
    void Command9_Click();
    void Text3_SelChange();
    void Form_Resize();
    void Picture1_Resize();
    void Picture2_Resize();
    void Picture3_Resize();

    qint64 KindId() const;
    bool WebMode() const;
    // Shows a page in the browser: a cached page (UTF-8 text) or any page file.
    void ShowCachedPage(const QString& path);
    void ShowPageFile(const QString& path);
    void ShowBlankPage();
    // Writes a stored web-page template and its pictures to the cache and shows it.
    void OpenHtml(const BodyTemplateData::Template& t, const QList<BodyTemplateData::Picture>& pictures, bool setPath);
    void OpenRtf(const BodyTemplateData::Template& t);
    void LoadRichText(const QString& rtf);
    QString RichTextContent() const;
    // The file name a page of this kind is cached under when it has none yet.
    QString PageName() const;
    void SetSwatch(QLabel* label, const QColor& colour);

    QLabel* label1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QFrame *picture1_ = nullptr, *picture2_ = nullptr, *picture3_ = nullptr, *picture5_ = nullptr;
    ProtectedTextEdit* text3_ = nullptr;
    TemplateBrowser* browser_ = nullptr;
    QPlainTextEdit* text1_ = nullptr;
    QLineEdit *text2_ = nullptr, *text8_ = nullptr, *text9_ = nullptr;
    QLabel* label20_ = nullptr;
    QLabel* label19_[30] = {};
    QPushButton* check3_[4] = {};
    QPushButton* option1_[3] = {};
    QButtonGroup* alignGroup_ = nullptr;

    QString pagePath_;       // the page file on show in the browser (empty: none yet)
    QString pageBody_;       // the body markup on show (empty: a blank page)
    QString pictureSuffix_;  // extension of the picture named in the last "提取图片"
    QColor colour_ = Qt::black;
    double lastFontSize_ = 10.5;
    // The template typed and not saved: the mode, the rich text with its format, the page
    // taken in (imported, cleared or its source saved) and the source being edited.
    EditedRecord* record_ = nullptr;
    int page_ = -1;  // the page's markup, as the record's value
    // The kind's template as the dialog read it (or last stored it): a save writes over
    // this one only. Nothing: the kind had none.
    std::optional<BodyTemplateData::Template> read_;
};
