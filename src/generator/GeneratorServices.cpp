#include "generator/GeneratorServices.h"

#include "generator/NetManager.h"
#include "generator/WebManager.h"
#include "generator/XSLTTransform.h"

namespace vostrell {

void AddGeneratorServiceProviders(CoreServiceProviders& providers) {
    providers.webManager = [] { return WebManager::GetInstance(); };
    providers.netManager = [] { return CVLONetManager::GetInstance(); };
    providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
}

}  // namespace vostrell
