// Shared by the tweak tests: putting every tweak of the catalogue into a known state.
#pragma once

#include "tweak_store.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tweaktest {

// Removes every value, key and System.ini entry that a catalogue row reads or writes, and the
// reboot marker, so every tweak starts absent.
void ClearAllTweaks();

// The group a tab's rows belong to, owned by the caller.
TweakStore& GroupFor(int tab);

// The value a test puts into a row for state A or state B: checkboxes 1 / 0, numbers 7 / 3, texts
// "alfa" / "beta"; the legal notice and auto logon carry their own texts.
CTweakValue StateValue(const CTweakRow& row, bool stateA);

// Applies state A or B to every row that has snapshot lines, and places what no apply can create
// in state B (a RunMRU history and a start-menu order).
void ApplyState(bool stateA, const std::vector<int>& skipLabels = {});

// Everything a read of the row gives, as text: "rc=1 n=7 t=[alfa||]".
std::string Describe(int rc, const CTweakValue& v);
std::string ReadRow(int tab, int row);

// Message boxes shown while an object lives.
class CMessageCapture {
public:
    CMessageCapture();
    ~CMessageCapture();
    struct Shown {
        std::string text;
        UINT type;
    };
    std::vector<Shown> shown;
};

}  // namespace tweaktest
