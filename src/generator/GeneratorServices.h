// How the program hands the generator's services to the core facade: the
// generator (WebManager), the network manager that owns the one transfer
// worker (CVLONetManager) and the XSLT transformer (CXSLTTransform), each
// the process-wide instance, created on first use. The application object
// calls it on its providers before CCore::Init; the facade then creates and
// initialises them in its order and deletes them at exit.
#pragma once

#include "model/CoreServices.h"

namespace vostrell {

void AddGeneratorServiceProviders(CoreServiceProviders& providers);

}  // namespace vostrell
