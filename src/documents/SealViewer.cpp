/*
 * Shows a seal picture at its logical size on a QLabel canvas inside a fixed-height scroll area.
 * The area centres a small picture and scrolls a larger one. ShowPicture decodes stored bytes,
 * Clear empties the canvas, and ChooseFile loads a file that the user picks. All three go through
 * SetCanvas, which sizes the canvas, scrolls back to the top-left and keeps the prompt on top.
 * chosenPath_ holds the file shown since the last Clear or ShowPicture. A click on the prompt
 * reaches ChooseFile through the event filter installed on it.
 */
#include "documents/SealViewer.h"

#include "common/MsgBox.h"
#include "common/Twips.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// The smallest picture worth decoding; anything shorter counts as absent.
constexpr int kMinPictureBytes = 8;
constexpr int kEmptyCanvasTwips = 30;
}

SealViewer::SealViewer(QWidget* frame, int leftTwips, int topTwips, int heightTwips) : QObject(frame) {
    viewport_ = new QScrollArea(frame);
    viewport_->setObjectName(QStringLiteral("Picture2"));
    // A non-resizable widget keeps the canvas at its fixed size, so a larger picture scrolls
    // instead of being squeezed into the viewport.
    viewport_->setWidgetResizable(false);
    viewport_->setAlignment(Qt::AlignCenter);
    viewport_->setGeometry(TwipsToPx(leftTwips), TwipsToPx(topTwips), TwipsToPx(1000), TwipsToPx(heightTwips));
    viewport_->setFixedHeight(TwipsToPx(heightTwips));
    viewport_->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    viewport_->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));

    canvas_ = new QLabel;
    canvas_->setObjectName(QStringLiteral("Picture3"));
    canvas_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport_->setWidget(canvas_);

    // The prompt is a child of the inner viewport beside the canvas, so it sits at the top-left
    // over whatever the canvas shows.
    prompt_ = new QLabel(QStringLiteral("鼠标单击该处选择印章图片"), viewport_->viewport());
    prompt_->setObjectName(QStringLiteral("Label2"));
    prompt_->setCursor(Qt::PointingHandCursor);
    prompt_->move(0, 0);
    prompt_->adjustSize();
    prompt_->raise();
    prompt_->hide();
    // Clicks on the prompt are handled in eventFilter.
    prompt_->installEventFilter(this);

    // Starts with an empty 30-twip canvas and no chosen path.
    Clear(kEmptyCanvasTwips);
}

void SealViewer::SetCanvas(const QPixmap& picture, int emptySizeTwips) {
    if (picture.isNull()) {
        canvas_->clear();
        canvas_->setFixedSize(TwipsToPx(emptySizeTwips), TwipsToPx(emptySizeTwips));
    } else {
        canvas_->setPixmap(picture);
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so a 200×100 pixmap at
        // ratio 2 takes a 100×50 canvas.
        canvas_->setFixedSize(picture.deviceIndependentSize().toSize());
    }
    // A new picture starts at the left and top edges when it has to be scrolled.
    viewport_->horizontalScrollBar()->setValue(0);
    viewport_->verticalScrollBar()->setValue(0);
    prompt_->raise();
}

void SealViewer::Clear(int sizeTwips) {
    chosenPath_.clear();
    SetCanvas(QPixmap(), sizeTwips);
}

void SealViewer::ShowPicture(const QByteArray& bytes) {
    chosenPath_.clear();
    QPixmap picture;
    // Bytes shorter than kMinPictureBytes are not decoded; like undecodable bytes, they leave the
    // pixmap null and give the empty canvas.
    if (bytes.size() >= kMinPictureBytes) picture.loadFromData(bytes);
    SetCanvas(picture, kEmptyCanvasTwips);
}

void SealViewer::ChooseFile() {
    const QString path = FileDialogs::GetOpenFileName(viewport_->window(), QString(), QString(),
                                                      QStringLiteral("图片文件 (*.jpg *.bmp)"));
    if (path.isEmpty()) return;
    QPixmap picture;
    // An unreadable file returns before the canvas or chosenPath_ changes.
    if (!picture.load(path)) return;
    // show captures picture and path by reference, so onChoose may run it only during its own
    // call; if it never runs it, nothing changes.
    const auto show = [&] {
        SetCanvas(picture, kEmptyCanvasTwips);
        chosenPath_ = path;
    };
    if (onChoose) onChoose(show);
    else show();
}

void SealViewer::SetPromptVisible(bool on) {
    prompt_->setVisible(on);
    if (on) prompt_->raise();
}

bool SealViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == prompt_ && event->type() == QEvent::MouseButtonRelease) {
        ChooseFile();
        // Returning true consumes the release so nothing else handles the click.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
