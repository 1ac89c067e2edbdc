// The entry of a benchmark program that times Qt widgets: a QApplication on Qt's offscreen
// platform unless QT_QPA_PLATFORM names another, in the given style where one is named, and
// then Google Benchmark's own command line and run.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

inline int RunQtBenchmarks(int argc, char** argv, const char* Style = nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication App(argc, argv);
    if (Style)
        QApplication::setStyle(Style);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
