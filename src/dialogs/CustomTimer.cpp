#include "dialogs/CustomTimer.h"

namespace vostrell {

void CCustomTimer::Notify() {
    if (m_callback && m_callbackData) m_callback(m_callbackData);
}

}  // namespace vostrell
