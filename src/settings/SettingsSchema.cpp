#include "settings/SettingsSchema.h"

#include "foundation/Platform.h"

namespace vostrell {
namespace schema {

wxFileName SharedSettingsFile() {
    return wxFileName(platform::MakerConfigDir(), kDatabaseFileName);
}

}  // namespace schema
}  // namespace vostrell
