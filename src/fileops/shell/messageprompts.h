#pragma once

#include "prompts.h"

#include <functional>

namespace quenlo::shell {

// The shell layer's questions and error window as the program's message boxes (caption
// "Warning" for a question, "Error" for an error), always shown on the window thread.
class MessagePrompts : public Prompts {
public:
    ReplaceAnswer confirmReplace(const QString &destination) override;
    bool confirmDelete(const QStringList &paths, bool toTrash) override;
    void showError(const QString &text) override;

    static QString replaceQuestion(const QString &destination);
    static QString deleteQuestion(const QStringList &paths, bool toTrash);
};

// Runs `call` on the window thread and waits for it; directly when already there or when there
// is no application.
void onWindowThread(const std::function<void()> &call);

} // namespace quenlo::shell
