#include "app/mastervolumekeeper.h"

namespace zirbel {

MasterVolumeKeeper::MasterVolumeKeeper(Needs needs)
    : m_needs(std::move(needs))
{}

std::optional<int> MasterVolumeKeeper::readAtStart()
{
    m_found = m_needs.read();
    return m_found;
}

bool MasterVolumeKeeper::write(int value)
{
    if (!m_found)
        m_found = m_needs.read();
    // A write that failed may still have reached the server (a time-out), so it counts.
    m_changed = true;
    return m_needs.write(value);
}

void MasterVolumeKeeper::giveBack()
{
    if (m_changed && m_found)
        m_needs.write(*m_found);
}

} // namespace zirbel
