#include "core/channel/ChannelEditSteps.h"

void ChannelEditSteps::add(Step &&step)
{
    // A node changed twice in a row: the older values already take both changes back.
    if (step.kind == Kind::SetValues && !m_steps.empty() && m_steps.back().kind == Kind::SetValues
        && m_steps.back().path == step.path)
        return;
    m_steps.push_back(std::move(step));
}
