// The standard initial tables of the Blowfish key schedule.
#pragma once

#include <cstdint>

namespace vostrell {

extern const uint32_t kBlowFishInitP[18];
extern const uint32_t kBlowFishInitS[4][256];

}  // namespace vostrell
