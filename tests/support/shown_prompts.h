#pragma once
// What a test reads of the prompts the program showed: the last one, or the
// one at a place. When nothing stands there the test fails at the caller's
// line, saying what was shown, and goes on with an empty record, so that the
// checks after it fail too instead of reading past the end.

#include "common/platform/prompter_scripted.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The caller's place, as std::source_location gives it (which clang 14
// lacks over libstdc++ 12): here() as a default argument is taken where the
// call stands.
struct CallPlace {
    const char* file;
    int line;
    static constexpr CallPlace here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

// Element `place` of `list` (from 0; negative counts from the end, -1 the
// last); `what` names one element in the failure.
template <typename List>
typename List::value_type elementShown(const List& list, long long place, const char* what,
                                       const std::string& shownSoFar = {}, CallPlace where = CallPlace::here()) {
    const auto size = static_cast<long long>(list.size());
    const long long at = place < 0 ? size + place : place;
    if (at >= 0 && at < size) return list[static_cast<typename List::size_type>(at)];
    if (size == 0)
        ADD_FAILURE_AT(where.file, where.line) << "no " << what << " was shown";
    else
        ADD_FAILURE_AT(where.file, where.line)
            << size << " " << what << "(s) shown, none at place " << place << ": " << shownSoFar;
    return {};
}

inline std::string messagesShown(const plat::ScriptedPrompter& prompts) {
    return prompts.messages().join(QStringLiteral(" | ")).toStdString();
}

// The prompt of any kind shown at `place` (-1 the last).
inline plat::PromptRecord shownAt(const plat::ScriptedPrompter& prompts, long long place,
                                  CallPlace where = CallPlace::here()) {
    return elementShown(prompts.shown(), place, "prompt", messagesShown(prompts), where);
}
inline plat::PromptRecord lastShown(const plat::ScriptedPrompter& prompts, CallPlace where = CallPlace::here()) {
    return shownAt(prompts, -1, where);
}

// The text of the message box shown at `place` (-1 the last).
inline QString messageAt(const plat::ScriptedPrompter& prompts, long long place, CallPlace where = CallPlace::here()) {
    return elementShown(prompts.messages(), place, "message box", messagesShown(prompts), where);
}
inline QString lastMessage(const plat::ScriptedPrompter& prompts, CallPlace where = CallPlace::here()) {
    return messageAt(prompts, -1, where);
}

}  // namespace testing_support
