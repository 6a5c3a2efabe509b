#pragma once
// The MP3 information window: the six ID3v1 texts stored with a song. Hidden, not destroyed,
// when closed; its labels keep the last values shown.

#include <QDialog>

class QLabel;

namespace kartotex {

struct Mp3Texts;

class Form7 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form7)

  public:
    explicit Form7(QWidget* parent = nullptr);

    void ShowTag(const Mp3Texts& tag);

  private:
    QLabel* lblTitle_;
    QLabel* lblArtist_;
    QLabel* lblAlbum_;
    QLabel* lblComment_;
    QLabel* lblYear_;
    QLabel* lblGengre_;
};

} // namespace kartotex
