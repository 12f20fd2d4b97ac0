/*
 * Keeps two hashes in step, name to output and output to name.
 */
#include "cxoutputclaims.h"

bool CxOutputClaims::isClaimedByOther(const QString& name, const CxVideoModelItem* output) const
{
    const auto claim = m_outputByName.constFind(name);
    return claim != m_outputByName.cend() && claim.value() != output;
}

void CxOutputClaims::claim(const QString& name, const CxVideoModelItem* output)
{
    const auto earlier = m_nameByOutput.constFind(output);
    // The old name is freed only if this output still holds it; another may have claimed it since,
    // and that claim must survive.
    if (earlier != m_nameByOutput.cend() && m_outputByName.value(earlier.value()) == output)
        m_outputByName.remove(earlier.value());
    m_outputByName.insert(name, output);
    m_nameByOutput.insert(output, name);
}

void CxOutputClaims::clear()
{
    m_outputByName.clear();
    m_nameByOutput.clear();
}
