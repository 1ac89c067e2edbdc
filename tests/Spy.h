// Records the strip's events with their arguments and the strip's state when each fires.
#pragma once

#include "Probe.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace nimb;

struct TEventSpy {
    std::vector<std::string> Log;
    bool Veto = false;

    void Attach(TProbeTabs& S) {
        S.OnTabChange = [this, &S](TObject* Sender) {
            Log.push_back("TabChange" + State(S, Sender));
        };
        S.OnDeleteTab = [this, &S](TObject* Sender, int Index) {
            Log.push_back("DeleteTab " + std::to_string(Index) + State(S, Sender));
        };
        S.OnCanAddTab = [this, &S](TObject* Sender, int Count, bool& CanAdd) {
            EXPECT_TRUE(CanAdd) << "CanAdd comes in true";
            Log.push_back("CanAddTab " + std::to_string(Count) + State(S, Sender));
            if (Veto)
                CanAdd = false;
        };
    }

    // " [selected S of N, first F end E]", and "!" when the sender is not the strip.
    static std::string State(TProbeTabs& S, TObject* Sender) {
        std::ostringstream O;
        O << " [selected " << S.SelectedTab() << " of " << S.Tabs()->Count() << ", first "
          << S.State().FFirstTab << " end " << S.State().FEndTab << "]"
          << (Sender == &S ? "" : "!");
        return O.str();
    }
};
