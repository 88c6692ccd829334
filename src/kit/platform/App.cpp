#include "kit/platform/App.h"
namespace kit {
int runApplication(const AppConfig&, const std::function<void()>& onReady) { onReady(); return 0; }
}
