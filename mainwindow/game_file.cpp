// The main window's game files: saving and loading through the file
// dialogs, and the game named on the command line.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <span>

#include "mainwindow/unit1.h"

namespace sol {

namespace {

// The mode bits only: WriteUser asks what the current user may do, which
// for root is everything.
constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// A file or folder marked read-only is left alone even when the user's
// rights would allow writing it anyway (as root).
bool markedReadOnly(const QString& fileName) {
    const QFileInfo target(fileName);
    if (target.exists() && !(target.permissions() & anyWrite)) return true;
    const QFileInfo folder(target.absolutePath());
    return folder.exists() && !(folder.permissions() & anyWrite);
}

// The bytes go to a temporary file beside the target, which replaces the
// target only once all of them are written: a failed save leaves an
// existing file as it was.
bool writeGameRecord(const QString& fileName, const TGameRecord& record) {
    if (markedReadOnly(fileName)) return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const TGameBytes bytes = encodeGameRecord(record);
    const auto size = qint64(bytes.size());
    // Without a commit the temporary file goes and the target stays.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) return false;
    return file.commit();
}

// Opened for reading only, and only a plain file: a pipe or a device could
// block or never end. At most the first 82 bytes are read; `record` changes
// only when the codec accepts them.
bool readGameRecord(const QString& fileName, TGameRecord& record) {
    if (!QFileInfo(fileName).isFile()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(qint64(gameRecordSize));
    if (file.error() != QFileDevice::NoError) return false;
    const std::span<const std::uint8_t> read(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             std::size_t(bytes.size()));
    return decodeGameRecord(read, record) == TRecordError::none;
}

}  // namespace

void TForm1::saveGame() {
    gameRecord = makeGameRecord(eng.state());
    const QString fileName = dialogs().saveGameFileName(this);
    if (fileName.isEmpty()) return;  // cancelled: the button stays pressed
    if (!writeGameRecord(fileName, gameRecord)) showMessage("cannot write file");
    group.setPressed(control<QToolButton>("saveBtn"), false);
}

void TForm1::loadGame() {
    const QString fileName = dialogs().loadGameFileName(this);
    if (fileName.isEmpty()) return;  // cancelled: the button stays pressed
    const bool read = readGameRecord(fileName, gameRecord);
    if (!read) showMessage("cannot read file");
    group.setPressed(control<QToolButton>("loadBtn"), false);
    if (read) applyGameRecord();
}

void TForm1::loadGameFromCommandLine(const QString& fileName) {
    if (readGameRecord(fileName, gameRecord))
        applyGameRecord();
    else
        showMessage("cannot open game");
}

// The record just read becomes the current game, at its first move, in
// replay mode. The message line keeps its text.
void TForm1::applyGameRecord() {
    // A slide still running or a ball held would be drawn over the new
    // board.
    controller->finishBoardMotion();
    eng.applyRecord(recordedGame(gameRecord));
    controller->setMode(modeReplay);
    group.setPressed(control<QToolButton>("replaybtn"), true);
    control<QPushButton>("goBtn")->setEnabled(true);
    control<QPushButton>("backBtn")->setEnabled(true);
    controller->setReplayCaptions();
}

}  // namespace sol
