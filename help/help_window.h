// The help window: the help text page by page, paged with Page Up, Page
// Down and Home, the "1" button and the page number (held down it keeps
// paging), closed with Esc; lines of the contents lead to their pages.
#pragma once

#include <QDialog>
#include <QTimer>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_lines.h"
#include "help/help_render.h"

class QLabel;
class QToolButton;

namespace sol::help {

inline constexpr int helpClientWidth = 816, helpClientHeight = 687;
inline constexpr int repeatIntervalMs = 500;

class HelpWindow : public QDialog {
    Q_OBJECT

public:
    // `lines` are the stored (scrambled) help lines, the built-in text
    // unless a test brings its own.
    explicit HelpWindow(QWidget* parent = nullptr, std::span<const std::string_view> lines = builtInHelpLines());

    // Shows the window modally on page 1; returns when it has closed.
    void openHelp();

    void pageStep(int direction);  // 1 forward, 2 back, 0 the last direction again
    void goToPage1();
    void highlightLine(int n);
    // Paints the whole drawing area: ground, frame and page.
    void helpboxPaint();

    void FormKeyDown(int key);
    void FormKeyPress(int character);
    void page1BtnClick();
    void pageNrdisplayMouseDown(Qt::MouseButton button);
    void pageNrdisplayMouseUp();
    void repeatTimerTick();
    void helpboxMouseMove(int x, int y);
    void helpboxMouseDown();

    [[nodiscard]] const HelpPages& pages() const { return state; }
    [[nodiscard]] HelpBox* helpbox() const { return box; }
    [[nodiscard]] QTimer& repeatTimer() { return timer; }
    [[nodiscard]] const HelpRenderer& renderer() const { return render; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void showPageNr();

    std::vector<std::string> stored;  // the list of stored lines
    HelpPages state;
    HelpBox* box = nullptr;
    QLabel* subtitle = nullptr;
    QLabel* pageNrdisplay = nullptr;
    QToolButton* page1Btn = nullptr;
    HelpRenderer render;
    QTimer timer;
};

}  // namespace sol::help
