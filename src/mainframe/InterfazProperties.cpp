// The two pages of the product properties notebook.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CInterfaz::CreateBasicInfoPage() {}
void CInterfaz::CreateMoreOptionsPage() {}

}  // namespace vostrell
