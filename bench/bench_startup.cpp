// Whole-process start-up: the demo writing its screenshot, beside a bare SDL + cairo + pango
// program that opens the same window headless, draws one caption and writes a PNG. Reports
// the wall time per start and the peak resident memory.
#include <benchmark/benchmark.h>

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

// Runs Argv to its end; answers the child's peak resident set in KiB, or -1 on failure.
long RunOnce(const std::vector<std::string>& Argv) {
    std::vector<char*> Args;
    for (const std::string& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    pid_t Pid = 0;
    if (posix_spawn(&Pid, Args[0], nullptr, nullptr, Args.data(), environ) != 0)
        return -1;
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return -1;
    return Usage.ru_maxrss;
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
