// Timers on an injected clock, and the loop's idle turns: it sleeps in the backend until input
// or the next due timer, and an idle turn paints nothing.
#include "HeadlessScreen.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>
#include <nimbtabs/platform/TypInfo.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace nimb;

namespace {

// Timer time here is the number in Now, so a test steps to an exact due moment without sleeping.
// Timers take their start from the clock, so a test that sets an interval before moving Now can
// work out each due time by adding.
class Timers : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
    }
    // The clock lambda holds this fixture's address and Application outlives the fixture, so the
    // clock must be taken out before Now is gone.
    void TearDown() override { Application->SetClock(nullptr); }
    // Moves the clock to T and lets the loop fire what is due.
    void At(uint64_t T) {
        // The clock moves first, because the message pass compares due times with it.
        Now = T;
        Application->ProcessMessages();
    }

    THeadlessBackend* Screen = nullptr;
    uint64_t Now = 1000;
};

TEST_F(Timers, ATimerFiresEveryIntervalAndOnceWhenLate) {
    TTimer T(nullptr);
    std::vector<uint64_t> Fired;
    T.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &T);
        Fired.push_back(Now);
    };
    T.SetInterval(100);
    EXPECT_EQ(Application->NextTimerDelay(), 100);
    At(1099);
    EXPECT_TRUE(Fired.empty());
    At(1100);
    At(1150);
    // The timer fired at 1100 and is next due at 1200, so at 1150 half the period is left.
    EXPECT_EQ(Application->NextTimerDelay(), 50);
    At(1200);
    // A loop that fell far behind fires once, and the next period starts then.
    At(1750);
    At(1849);
    // The firing at 1750 stands for the missed 1300 to 1700 and sets the next due time to 1850,
    // which is why 1849 adds nothing.
    At(1850);
    EXPECT_EQ(Fired, (std::vector<uint64_t>{1100, 1200, 1750, 1850}));
}

TEST_F(Timers, StoppingOrFreeingATimerEndsItsEvents) {
    struct {
        const char* Name;
        // Takes the owning pointer by reference so that the "freed" row can destroy the timer
        // itself.
        void (*Stop)(std::unique_ptr<TTimer>&);
    } Rows[] = {
        {"disabled", [](std::unique_ptr<TTimer>& T) { T->SetEnabled(false); }},
        {"interval 0", [](std::unique_ptr<TTimer>& T) { T->SetInterval(0); }},
        {"freed", [](std::unique_ptr<TTimer>& T) { T.reset(); }},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        int Count = 0;
        auto T = std::make_unique<TTimer>(nullptr);
        T->SetInterval(10);
        T->OnTimer = [&](TObject*) { ++Count; };
        // Now carries over from row to row, so times are relative: the first row fires at 1010 and
        // ends at 1110, where the second begins.
        At(Now + 10);
        EXPECT_EQ(Count, 1);
        R.Stop(T);
        EXPECT_EQ(Application->NextTimerDelay(), -1) << "nothing left to wake for";
        At(Now + 100);
        EXPECT_EQ(Count, 1);
    }
}

TEST_F(Timers, HandlersMayFreeTimersAndTheirErrorsAreShown) {
    auto First = std::make_unique<TTimer>(nullptr);
    auto Second = std::make_unique<TTimer>(nullptr);
    First->SetInterval(10);
    Second->SetInterval(10);
    int SecondFired = 0;
    // Both are due at once; the first frees the second before it runs, then fails.
    First->OnTimer = [&](TObject*) {
        // Destroys a timer that is due in the same pass, so the loop must not touch it afterwards.
        // The exception that follows must not escape ProcessMessages, or At would throw into the
        // test.
        Second.reset();
        throw std::runtime_error("the handler failed");
    };
    Second->OnTimer = [&](TObject*) { ++SecondFired; };
    At(Now + 10);
    EXPECT_EQ(SecondFired, 0);
    ASSERT_EQ(Screen->Messages().size(), 2u);
    EXPECT_EQ(Screen->Messages()[1], "the handler failed.");
}

TEST_F(Timers, AReadTimerStartsWhenItsFormIsComplete) {
    TTimer T(nullptr);
    T.SetEnabled(false);
    T.SetComponentStateFlag(csReading, true);
    T.SetComponentStateFlag(csLoading, true);
    T.SetInterval(25);
    // While the reading and loading flags are set, enabling is only remembered. Loaded starts the
    // timer once both flags are cleared.
    T.SetEnabled(true);
    EXPECT_FALSE(T.Running());
    T.SetComponentStateFlag(csReading, false);
    T.SetComponentStateFlag(csLoading, false);
    T.Loaded();
    EXPECT_TRUE(T.Running());
    EXPECT_EQ(Application->NextTimerDelay(), 25);
}

TEST_F(Timers, AFormResourceStoresATimerWithItsHandler) {
    RegisterStandardControls();
    TForm Form(nullptr);
    int Ticks = 0;
    ReadComponentRes(&Form,
                     "object Form: TForm\n"
                     "  object Timer1: TTimer\n"
                     "    Interval = 40\n"
                     "    OnTimer = Timer1Timer\n"
                     "  end\n"
                     "  object Timer2: TTimer\n"
                     "    Enabled = False\n"
                     "  end\n"
                     "end\n",
                     {{"Timer1Timer", TNotifyEvent([&](TObject*) { ++Ticks; })}});
    auto* T1 = dynamic_cast<TTimer*>(Form.FindComponent("Timer1"));
    auto* T2 = dynamic_cast<TTimer*>(Form.FindComponent("Timer2"));
    ASSERT_TRUE(T1 && T2);
    // Timer1's resource has no Enabled line, so this also checks that a timer is enabled by
    // default.
    EXPECT_TRUE(T1->Running());
    EXPECT_FALSE(T2->Running());
    At(Now + 40);
    EXPECT_EQ(Ticks, 1);
}

// An interactive screen whose waits are recorded: the loop must block, and for how long.
class TWaitRecorder : public THeadlessBackend {
  public:
    bool Interactive() const override { return true; }
    bool WaitEvent(TBackendEvent& Event, int TimeoutMs) override {
        Waits.push_back(TimeoutMs);
        // Gives -1 until a test has set Window. The count is taken before OnWait runs, so a hook
        // that sets Window affects the next entry first.
        PresentsAtWait.push_back(Window ? Window->Presents() : -1);
        // The hook gets the wait's number, counted from 1, and stands in for the time slept: it
        // can move the clock or end the loop before control returns.
        if (OnWait)
            OnWait(int(Waits.size()));
        return NextEvent(Event, false);
    }
    std::vector<int> Waits;
    std::vector<int> PresentsAtWait;
    THeadlessWindow* Window = nullptr;
    std::function<void(int)> OnWait;
};

TEST(IdleLoop, SleepsUntilInputOrTheNextTimerAndPaintsNothingWhileIdle) {
    auto Backend = std::make_unique<TWaitRecorder>();
    // Ownership moves to Application below, so this plain pointer is kept to reach the recorder.
    TWaitRecorder* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    uint64_t Now = 5000;
    Application->SetClock([&] { return Now; });
    TForm* Form = nullptr;
    Application->CreateForm(Form);
    Form->SetClientSize(100, 50);
    TTimer Timer(nullptr);
    // Disabled before it gets an interval, so the first two waits have no timer to wake for and
    // record -1.
    Timer.SetEnabled(false);
    Timer.SetInterval(250);
    int Ticks = 0;
    Timer.OnTimer = [&](TObject*) { ++Ticks; };

    Screen->OnWait = [&](int Turn) {
        Screen->Window = dynamic_cast<THeadlessWindow*>(Form->Window());
        if (Turn == 2) // idle with no timer: waits for ever
            Timer.SetEnabled(true);
        // Now goes from 5000 to 5250, so the timer fires once before turn 4. Its next due time is
        // 5500 and the clock stands still from then on, so turns 4 and 5 both record 250.
        if (Turn == 3) // the timer's whole period is left
            Now += 250;
        if (Turn == 5)
            Application->Terminate();
    };
    Application->Run();
    EXPECT_EQ(Screen->Waits, (std::vector<int>{-1, -1, 250, 250, 250}));
    EXPECT_EQ(Ticks, 1);
    // The first paint comes before the first wait; idle turns present nothing more.
    ASSERT_EQ(Screen->PresentsAtWait.size(), 5u);
    // Entry 0 is -1 because Window was not yet set, so the comparison starts at entry 1. It spans
    // the timer's firing, which must not cause a paint either.
    EXPECT_EQ(Screen->PresentsAtWait[1], Screen->PresentsAtWait[4]);
    // The clock lambda refers to the local Now, so it must go before this function returns.
    Application->SetClock(nullptr);
    delete Form;
}

} // namespace
