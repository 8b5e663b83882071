/*
 * Holds the parts of Walk that need no system calls of their own; descriptors, names and
 * identities are parallel lists indexed by level.
 */
#include "confinedwalk.h"

namespace quenlo::confined {

std::string Walk::path(size_t level) const
{
    std::string path = m_root;
    for (size_t i = 1; i <= level && i < m_names.size(); ++i)
        path = joined(path, m_names[i]);
    return path;
}

std::string Walk::stopPath() const
{
    if (m_fds.empty())
        return m_root;
    const std::string reached = path(levels() - 1);
    return m_stopName.empty() ? reached : joined(reached, m_stopName);
}

void Walk::release(size_t level)
{
    // The slot is emptied, not erased, so levels() and the indexes of the other levels stay valid.
    m_fds[level] = Fd();
}

void Walk::push(Fd folder, const std::string &name)
{
    m_ids.push_back(identityOf(folder.get()));
    m_fds.push_back(std::move(folder));
    m_names.push_back(name);
}

Identity Walk::identity(size_t level) const
{
    return m_ids[level];
}

} // namespace quenlo::confined
