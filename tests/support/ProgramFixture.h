// Test support: the real program's windows on Qt's offscreen platform, and helpers
// to act inside modal windows while the code under test waits in their event loop.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class TForm;

// Creates the application object and the six windows as start-up does.
void CreateProgram();
// Destroys them again and clears the game state, so the next test starts anew.
void DestroyProgram();
// Shows the main window and lets start-up run to the open starting balance window,
// which is then confirmed with `balance`; returns once the main window has the focus.
void StartProgram(const QString& balance = QStringLiteral("100"));

// Types the text into the main window's entry field and presses Enter, as the player does.
void Confirm(const QString& text);

// Runs `action` from inside the nested event loop once `form` is shown modally.
void WhenShownModally(TForm* form, const std::function<void()>& action);
// Runs `action` from the event loop once no modal window is open and the main window's
// entry field has the focus, as when the player goes on with the game.
void WhenPlaying(const std::function<void()>& action);
// Runs `action` with the error box once one is open.
void WhenErrorBoxShown(const std::function<void(QMessageBox*)>& action);
// Processes events until `condition` holds (or a generous deadline passes); returns it.
bool PumpUntil(const std::function<bool()>& condition);
// Clicks a control the way the player's mouse does; QTest's widget overload would
// reach a control even behind a modal window.
void ClickAsPlayer(QWidget* widget);
// Lets a loop ended by the quit request be started again in the next test.
void ClearQuitRequest();
