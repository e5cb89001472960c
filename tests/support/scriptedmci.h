#pragma once

#include "platform/mcidevice.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace zirbel::test {

// The media channel for tests of command sequences: records every command string as sent
// and answers from a script (exact command text -> code and reply), 0 and no reply text
// otherwise.
class ScriptedMci : public platform::MediaCommands
{
public:
    struct Answer
    {
        int code = 0;
        QString reply;
    };

    void answer(const QString &command, Answer answer) { m_answers.insert(command, answer); }
    // Answers that depend on the state of a test; asked before the fixed answers.
    void answerWith(std::function<std::optional<Answer>(const QString &)> script)
    {
        m_script = std::move(script);
    }

    const QStringList &sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    int mciSendString(const QString &command, QString *reply = nullptr) override
    {
        m_sent << command;
        std::optional<Answer> found = m_script ? m_script(command) : std::nullopt;
        if (!found && m_answers.contains(command))
            found = m_answers.value(command);
        const Answer result = found.value_or(Answer{});
        if (reply && result.code == 0)
            *reply = result.reply;
        return result.code;
    }

private:
    QStringList m_sent;
    QHash<QString, Answer> m_answers;
    std::function<std::optional<Answer>(const QString &)> m_script;
};

} // namespace zirbel::test
