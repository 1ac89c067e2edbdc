// Whole-process start-up: the demo writing its screenshot, beside a bare SDL + cairo + pango
// program that opens the same window headless, draws one caption and writes a PNG. Reports
// the wall time per start and the peak resident memory, and, run in turn in one benchmark,
// the demo's time and memory as multiples of the bare program's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What one whole run of a program cost.
struct TRunCost {
    double WallMs = 0;
    double CpuMs = 0;  // user + system
    long PeakKiB = -1; // -1 when the program failed
};

// Runs Argv to its end and measures it.
TRunCost Measure(const std::vector<std::string>& Argv) {
    TRunCost Cost;
    std::vector<char*> Args;
    for (const std::string& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    const auto Start = std::chrono::steady_clock::now();
    pid_t Pid = 0;
    if (posix_spawn(&Pid, Args[0], nullptr, nullptr, Args.data(), environ) != 0)
        return Cost;
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return Cost;
    Cost.WallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    auto Ms = [](const timeval& T) { return T.tv_sec * 1e3 + T.tv_usec / 1e3; };
    Cost.CpuMs = Ms(Usage.ru_utime) + Ms(Usage.ru_stime);
    Cost.PeakKiB = Usage.ru_maxrss;
    return Cost;
}

double Median(std::vector<double> Values) {
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

// Runs Argv to its end; answers the child's peak resident set in KiB, or -1 on failure.
long RunOnce(const std::vector<std::string>& Argv) {
    return Measure(Argv).PeakKiB;
}

void Run(benchmark::State& State, const std::string& Program) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string Out = "/tmp/nimbtabs-startup-" + std::to_string(getpid()) + ".png";
    std::vector<std::string> Argv{Program};
    if (Program == NIMB_DEMO_PROGRAM)
        Argv.push_back("--screenshot");
    Argv.push_back(Out);
    long Peak = 0;
    for (auto _ : State) {
        long Rss = RunOnce(Argv);
        if (Rss < 0) {
            State.SkipWithError("the program failed");
            break;
        }
        Peak = std::max(Peak, Rss);
    }
    unlink(Out.c_str());
    State.counters["peak_rss_MiB"] = double(Peak) / 1024.0;
}

// The demo and the bare program in turn, so a drift in the machine's speed hits both alike.
// Reports medians of the pairs: each program's wall and processor time and peak memory, and
// the demo's figures divided by the bare program's (the ratios are taken pair by pair).
void BM_StartupDemoOverBare(benchmark::State& State) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string Out = "/tmp/nimbtabs-startup-" + std::to_string(getpid()) + ".png";
    const std::vector<std::string> Demo{NIMB_DEMO_PROGRAM, "--screenshot", Out};
    const std::vector<std::string> Bare{NIMB_BARE_PROGRAM, Out};
    std::vector<double> DemoWall, BareWall, DemoCpu, BareCpu, DemoPeak, BarePeak;
    std::vector<double> WallRatio, CpuRatio, PeakRatio;
    bool DemoFirst = true;
    for (auto _ : State) {
        TRunCost D, B;
        if (DemoFirst) {
            D = Measure(Demo);
            B = Measure(Bare);
        } else {
            B = Measure(Bare);
            D = Measure(Demo);
        }
        DemoFirst = !DemoFirst;
        if (D.PeakKiB < 0 || B.PeakKiB < 0) {
            State.SkipWithError("a program failed");
            break;
        }
        DemoWall.push_back(D.WallMs);
        BareWall.push_back(B.WallMs);
        DemoCpu.push_back(D.CpuMs);
        BareCpu.push_back(B.CpuMs);
        DemoPeak.push_back(D.PeakKiB / 1024.0);
        BarePeak.push_back(B.PeakKiB / 1024.0);
        WallRatio.push_back(D.WallMs / std::max(B.WallMs, 1e-3));
        CpuRatio.push_back(D.CpuMs / std::max(B.CpuMs, 1e-3));
        PeakRatio.push_back(double(D.PeakKiB) / double(std::max(B.PeakKiB, 1L)));
    }
    unlink(Out.c_str());
    State.counters["demo_ms"] = Median(DemoWall);
    State.counters["bare_ms"] = Median(BareWall);
    State.counters["wall_x"] = Median(WallRatio);
    State.counters["demo_cpu_ms"] = Median(DemoCpu);
    State.counters["bare_cpu_ms"] = Median(BareCpu);
    State.counters["cpu_x"] = Median(CpuRatio);
    State.counters["demo_MiB"] = Median(DemoPeak);
    State.counters["bare_MiB"] = Median(BarePeak);
    State.counters["peak_x"] = Median(PeakRatio);
}

void BM_StartupDemoScreenshot(benchmark::State& State) {
    Run(State, NIMB_DEMO_PROGRAM);
}
void BM_StartupBareSdlCairoPango(benchmark::State& State) {
    Run(State, NIMB_BARE_PROGRAM);
}

} // namespace

BENCHMARK(BM_StartupDemoScreenshot)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_StartupBareSdlCairoPango)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK(BM_StartupDemoOverBare)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();
