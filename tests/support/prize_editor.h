#pragma once
// Whether a prize-rule editor stands open with the controls of every level
// a test goes on to read or type into: a failure naming what is missing, so
// that the test ends there instead of reading past a control list's end or
// through a null control. Call it as ASSERT_NO_FATAL_FAILURE(...).

#include "common/prize/prizeeditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace testing_support {

template <typename Control>
void expectLevelControls(const std::vector<Control*>& controls, int levels, const char* name) {
    ASSERT_EQ(controls.size(), static_cast<std::size_t>(levels))
        << "the editor holds " << controls.size() << " " << name << ", not one for each of its " << levels << " levels";
    for (std::size_t i = 0; i < controls.size(); ++i) ASSERT_TRUE(controls[i]) << name << " of level " << i + 1;
}

inline void expectPrizeEditorLevels(const common::PrizeEditor* editor, int levels) {
    ASSERT_TRUE(editor) << "no prize-rule editor is open";
    ASSERT_TRUE(editor->tbsOptions) << "the editor has no tabs";
    ASSERT_EQ(editor->tbsOptions->count(), levels) << "tabs of the editor";
    ASSERT_NO_FATAL_FAILURE(expectLevelControls(editor->Picture1, levels, "panels"));
    ASSERT_NO_FATAL_FAILURE(expectLevelControls(editor->Combo1, levels, "level name boxes"));
    ASSERT_NO_FATAL_FAILURE(expectLevelControls(editor->MaskEdBox1, levels, "amount boxes"));
}

}  // namespace testing_support
