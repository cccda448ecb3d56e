#include "base/memory_policy.h"
#include "platform/widgets/application.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  return RunApplication(argc, argv);
}
