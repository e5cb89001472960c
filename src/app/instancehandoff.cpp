#include "app/instancehandoff.h"

#include "platform/instancelink.h"

#include <QFileInfo>

namespace zirbel {

InstanceHandOff::InstanceHandOff(Needs needs, QString linkFolder)
    : anotherPlayerRuns([] { return platform::anotherProcessRuns(); })
    , m_needs(std::move(needs))
    , m_link(linkFolder.isEmpty() ? std::make_unique<platform::InstanceLink>()
                                  : std::make_unique<platform::InstanceLink>(linkFolder))
{
    connect(m_link.get(), &platform::InstanceLink::commandReceived, this,
            &InstanceHandOff::receive);
}

InstanceHandOff::~InstanceHandOff() = default;

bool InstanceHandOff::start(const QString &startFile, bool severalAllowed)
{
    // The running player has its own working folder: a path goes over in full.
    const QString command =
        startFile.isEmpty() ? QStringLiteral("show") : QFileInfo(startFile).absoluteFilePath();
    using Outcome = platform::InstanceLink::Outcome;
    const Outcome outcome = m_link->handOffOrServe(command);
    // Whether another player runs decides, not whether it heard the command: a link that
    // fails changes nothing of the decision.
    const bool anotherRuns =
        outcome == Outcome::HandedOver || outcome == Outcome::Unanswered ||
        (outcome == Outcome::Unavailable && anotherPlayerRuns && anotherPlayerRuns());
    if (!anotherRuns)
        return true;
    // Told "show", the running player comes up; a second one starts as well when allowed.
    if (startFile.isEmpty() && severalAllowed)
        return true;
    if (m_needs.removeOwnTrayIcons)
        m_needs.removeOwnTrayIcons();
    return false;
}

void InstanceHandOff::receive(const QString &command)
{
    m_needs.showMainWindow();
    if (command == QLatin1String("show"))
        return;
    m_needs.replaceListAndPlay(command);
}

} // namespace zirbel
