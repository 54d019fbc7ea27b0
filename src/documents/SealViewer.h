#pragma once
// The picture frame "印章" of the seal register: a seal's picture at its own size,
// centred in a fixed viewport (Picture2) and scrolled there when it is larger. The
// canvas (Picture3) shows either the stored bytes of a seal or a picture file that
// the administrator chooses by clicking the prompt (Label2). Stored pictures are
// shown straight from their bytes; nothing is written to disk.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QScrollArea;
class QWidget;

class SealViewer : public QObject {
public:
    // Builds the viewport, the canvas and the prompt inside frame, the viewport at
    // (left, top) with the given height in twips.
    SealViewer(QWidget* frame, int leftTwips, int topTwips, int heightTwips);

    // Empties the canvas and shrinks it to size × size twips; no picture is chosen.
    void Clear(int sizeTwips);
    // Shows stored picture bytes. Missing, short or unreadable bytes give an empty canvas.
    void ShowPicture(const QByteArray& bytes);
    // Asks for a picture file and shows it; a cancelled dialog or a file that is not a
    // readable picture changes nothing.
    void ChooseFile();
    // The picture file chosen since the last Clear or ShowPicture ("" when none).
    QString ChosenPath() const { return chosenPath_; }
    void SetPromptVisible(bool on);
    // The administrator has chosen a picture file that shows: `show` puts it on the
    // canvas (the screen runs it as the administrator's change of its record). Without
    // it the picture is shown at once.
    std::function<void(const std::function<void()>& show)> onChoose;

    QScrollArea* Viewport() const { return viewport_; }
    QLabel* Canvas() const { return canvas_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCanvas(const QPixmap& picture, int emptySizeTwips);

    QScrollArea* viewport_ = nullptr;
    QLabel* canvas_ = nullptr;
    QLabel* prompt_ = nullptr;
    QString chosenPath_;
};
