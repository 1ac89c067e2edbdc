// The in-memory screen: deterministic, no display needed. Tests drive it by injecting pointer
// input in screen coordinates, keys, typed text and wheel turns, as a user's devices would
// produce them.
#pragma once

#include <nimbtabs/platform/Backend.h>
#include <nimbtabs/platform/Export.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace nimb {

class THeadlessWindow;

class NIMB_API THeadlessBackend : public TBackend {
  public:
    static constexpr int32_t DesktopWidth = 1920;
    static constexpr int32_t DesktopHeight = 1080;

    std::unique_ptr<TScreenWindow> CreateWindow(const TWindowSpec& Spec) override;
    bool NextEvent(TBackendEvent& Event, bool Wait) override;
    TRect Desktop() const override { return {0, 0, DesktopWidth, DesktopHeight}; }
    void ShowMessage(const std::string& Title, const std::string& Text) override;
    bool Interactive() const override { return false; }
    bool ConfinePointer(const TRect* Rect) override;

    // Input, queued as the events a real screen would deliver. Positions are screen
    // coordinates; while the pointer is confined they are held inside the confinement. While
    // a button is held, moves and releases over no window go to the window that had the
    // press, as X delivers them to the window its implicit grab names.
    void MovePointer(int32_t X, int32_t Y);
    void MovePointerBy(int32_t DX, int32_t DY);
    // Puts the pointer at (X, Y) past any confinement: X's pointer barriers hold relative
    // motion only, so an absolute device (a tablet, a touch screen) or a warp goes through.
    void WarpPointer(int32_t X, int32_t Y);
    void Press(TPointerButton Button = TPointerButton::Left, int Clicks = 1);
    void Release(TPointerButton Button = TPointerButton::Left);
    void LoseFocus();
    // Gives the keyboard focus back to the last window opened (pop-ups never take it).
    void GainFocus();
    // The user asks every application window (not the pop-ups) to close.
    void RequestClose();
    // Keys go to the window with the keyboard focus (the last one opened, unless it lost the
    // focus); Modifiers are kmShift, kmCtrl and kmAlt. PressKey is a press and a release.
    void KeyDown(uint16_t Key, uint8_t Modifiers = 0, bool Repeat = false);
    void KeyUp(uint16_t Key, uint8_t Modifiers = 0);
    void PressKey(uint16_t Key, uint8_t Modifiers = 0);
    void TypeText(const std::string& Text);
    // Turns the wheel over the window under the pointer by (DX, DY) notches: DY positive away
    // from the user, DX positive to the right.
    void Wheel(double DX, double DY);
    // The user resizes every application window (not the pop-ups).
    void ResizeClient(int32_t Width, int32_t Height);

    TPoint Pointer() const { return FPointer; }
    const std::optional<TRect>& Confinement() const { return FConfinement; }
    // Message boxes shown so far (title, then text).
    const std::vector<std::string>& Messages() const { return FMessages; }
    // The window the pointer is over, if any: the one opened last where windows overlap.
    THeadlessWindow* WindowAt(TPoint Screen) const;
    // What the screen shows at a point (0x00RRGGBB): the topmost window's pixel there, 0 over
    // the bare desktop.
    uint32_t ScreenPixel(TPoint Screen) const;
    // The windows open, in the order they opened.
    const std::vector<THeadlessWindow*>& Windows() const { return FWindows; }

  private:
    friend class THeadlessWindow;
    void Push(TBackendEvent Event);
    void PushButton(TBackendEventKind Kind, TPointerButton Button, int Clicks);
    TPoint Held(TPoint P) const;

    std::deque<TBackendEvent> FQueue;
    std::vector<THeadlessWindow*> FWindows;
    TPoint FPointer{-1000, -1000};
    THeadlessWindow* FPointerWindow = nullptr;
    THeadlessWindow* FFocusWindow = nullptr; // has the keyboard focus
    THeadlessWindow* FGrabWindow = nullptr;  // had the press of the buttons held
    int FButtonsHeld = 0;                    // one bit per TPointerButton
    std::optional<TRect> FConfinement;
    std::vector<std::string> FMessages;
};

class NIMB_API THeadlessWindow : public TScreenWindow {
  public:
    THeadlessWindow(THeadlessBackend* Owner, const TWindowSpec& Spec, TPoint Origin);
    ~THeadlessWindow() override;
    TPoint ClientOrigin() const override { return FOrigin; }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    void SetClientSize(int32_t Width, int32_t Height) override;
    void MoveTo(TPoint Origin) override { FOrigin = Origin; }
    void SetCaption(const std::string& Caption) override { FCaption = Caption; }
    std::string Caption() const override { return FCaption; }
    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override;

    // What the screen shows of the client area: 0x00RRGGBB per pixel.
    uint32_t Pixel(int32_t X, int32_t Y) const { return FPixels.at(size_t(Y) * FWidth + X); }
    int Presents() const { return FPresents; }
    const TWindowSpec& Spec() const { return FSpec; }
    bool IsPopup() const { return FSpec.Role != TWindowRole::Normal; }

  private:
    THeadlessBackend* FOwner;
    TWindowSpec FSpec;
    TPoint FOrigin;
    int32_t FWidth, FHeight;
    std::string FCaption;
    std::vector<uint32_t> FPixels;
    int FPresents = 0;
};

// The in-memory screen: a fixed 1920 x 1080 desktop, input injected by the caller.
NIMB_API std::unique_ptr<THeadlessBackend> CreateHeadlessBackend();

} // namespace nimb
