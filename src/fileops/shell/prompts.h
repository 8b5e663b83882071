#pragma once

#include <QString>
#include <QStringList>

namespace quenlo::shell {

enum class ReplaceAnswer { Replace, Skip, CancelAll };

// The questions and the error window of the shell layer. Engines may ask from any thread.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual ReplaceAnswer confirmReplace(const QString &destination) = 0;
    // True to go ahead.
    virtual bool confirmDelete(const QStringList &paths, bool toTrash) = 0;
    virtual void showError(const QString &text) = 0;
};

} // namespace quenlo::shell
